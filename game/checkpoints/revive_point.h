#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class ComponentRegistry;
class Collider2D;
class GameObject;
class Transform;
}  // namespace engine

// A checkpoint trigger of a level: the player passing it makes it the place a revive
// continues from, and AI riders passing it keep it for their own respawns. Needs a
// trigger collider on the same object.
class RevivePoint : public engine::Component {
 public:
  // The rider root's uniform scale in every level; its placement at the world origin is
  // what the plain division assumes.
  static constexpr float kRiderRootScale = 1.5f;

  bool hasPass = false;
  engine::Ref<engine::GameObject> GreenLight;
  engine::Ref<engine::GameObject> YellowLight;
  // Respawn point in the local space of a rider root at the origin, scaled 1.5.
  glm::vec3 revivePoint{0.0f};
  // Lifts AI riders clear of the track when they respawn here.
  glm::vec3 offsetY{0.0f, 0.3f, 0.0f};

  void OnTriggerEnter2D(engine::Collider2D& other) override;

  // The checkpoint's position in the local space of `riderRoot`. A root that is not at the
  // origin would put the bike off the checkpoint with the plain division, so the root's
  // real transform is used when there is one.
  glm::vec3 PointFor(const engine::Transform* riderRoot) const;

 protected:
  void Start() override;
};

// Lets level documents place checkpoints ("RevivePoint" with its two lamps).
void RegisterCheckpointComponents(engine::ComponentRegistry& registry);
