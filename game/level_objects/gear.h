#pragma once

#include "game/level_objects/head_lookup.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

/// A gear wheel, and the deadly area of an explosion: kills the player on any collision or
/// trigger contact, and throws AI riders off (they come back a second later). Often placed
/// switched off and switched on by an exploding Barrel; switched on, it also kills a rider
/// that is already inside its area, since contacts are checked while they last.
class Gear : public LethalHazard {
 public:
  static constexpr float kFindHeadRetry = 0.1f;  ///< seconds

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerStay2D(engine::Collider2D& other) override;

 protected:
  float RetryDelay() const override { return kFindHeadRetry; }
  // The lookup's failure is of no interest to a gear: it kills through whoever touches.
  bool ReportsMissingRider() const override { return false; }

 private:
  void Collided(const engine::Collision2D& collision);
  void Triggered(engine::Collider2D& other);
};

/// "Gear" for level documents.
void RegisterGearComponents(engine::ComponentRegistry& registry);
