#include "app/runners.h"

#include "engine/core/runtime.h"

namespace app {

void RegisterScenes(engine::Runtime& rt, const AppOptions&) {
  // The start-up scene. Game systems attach to it as they are built.
  rt.RegisterScene("Boot", [](engine::Scene&) { engine::GameObject::Create("Boot"); });
}

}  // namespace app
