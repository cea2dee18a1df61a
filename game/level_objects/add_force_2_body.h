#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_types.h"
#include "game/level_objects/level_object_lookup.h"
#include "game/level_objects/player_zone.h"

namespace engine {
class Collision2D;
class GameObject;
class Rigidbody2D;
}  // namespace engine

// A force point: when the player's bike lands on this object, another body (a plank, a
// seesaw, a hanging box) is pushed by (xDirection, yDirection) × forceMagnitude at the
// world position of addForcePoint, so it turns as well as moves.
class AddForce2Body : public engine::Component {
 public:
  float forceMagnitude = 100.0f;
  float xDirection = 0.0f;  ///< setting
  float yDirection = 0.0f;  ///< setting
  engine::ForceMode2D forceMode = engine::ForceMode2D::Impulse;
  engine::Ref<engine::Rigidbody2D> BodyRd;         ///< receives the push (setting)
  engine::Ref<engine::GameObject> addForcePoint;   ///< where it is applied (setting)
  bool TestMode = false;                           ///< developer switch: one push next frame

  /// The push at addForcePoint (at the centre of mass when there is no point).
  void AddForceAtPosToBody();
  /// The same push at the body's centre of mass.
  void AddForceToBody();
  /// Pushes given so far, for the art.
  int pushes() const { return pushes_; }

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::Collision2D& collision) override;

 protected:
  void Update() override;

 private:
  PlayerZone touching_;
  int pushes_ = 0;
};
