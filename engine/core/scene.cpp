/*
 * Lists a scene's live roots as non-owning pointers.
 */
#include "engine/core/scene.h"

#include "engine/core/game_object.h"

namespace engine {

// Defaulted here because deleting `roots_` needs the complete GameObject type.
Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(roots_.size());
  for (auto& r : roots_) {
    if (r->IsAlive()) out.push_back(r.get());
  }
  return out;
}

}  // namespace engine
