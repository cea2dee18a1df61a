#pragma once

#include "engine/core/object.h"
#include "game/level_objects/head_lookup.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

/// A spiked ball: kills like a saw blade, any part of the player's bike or rider touching
/// its solid collider. Needs a solid collider on the same object.
class Acanthosphere : public LethalHazard {
 public:
  static constexpr float kFindHeadRetry = 1.0f;  ///< seconds

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 protected:
  float RetryDelay() const override { return kFindHeadRetry; }
};

/// A spiked ball that shoots up out of its hiding place while a barrel's explosion shows:
/// it kills like Acanthosphere and climbs `kRisePerFrame` along its own up axis every
/// frame `BarrelBlowExplosion` is active.
class AcanthosphereMove : public LethalHazard {
 public:
  static constexpr float kFindHeadRetry = 1.0f;  ///< seconds
  static constexpr float kRisePerFrame = 0.3f;   ///< world units per frame

  /// The explosion whose showing drives the ball; set by the level.
  engine::Ref<engine::GameObject> BarrelBlowExplosion;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 protected:
  void Update() override;
  float RetryDelay() const override { return kFindHeadRetry; }
};

/// "Acanthosphere", "AcanthosphereMove" for level documents.
void RegisterAcanthosphereComponents(engine::ComponentRegistry& registry);
