#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/level_objects/level_object_lookup.h"
#include "game/level_objects/player_zone.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

// A forward blast: a trigger that shoves the player's bike along x as it arrives, its
// rotation locked for a moment so the shove does not flip it.
class ForwardBomb : public engine::Component {
 public:
  ForwardBomb();

  float xForwardforceMagnitude = 2000.0f;  ///< newton-seconds
  float xForwardforceDirection = 1.0f;     ///< 1 forward, -1 back
  /// The body blasted. Left empty (a level cannot name the rider it spawns), the player's
  /// bike body is taken.
  engine::Ref<engine::Rigidbody2D> bikeBodyRd;

  /// The impulse (xForwardforceMagnitude × xForwardforceDirection, 0), then the lock pulse.
  void AddXForwardForce();
  /// The rotation lock off.
  void MeltBieBody();
  /// Blasts given so far, for the art.
  int blasts() const { return blasts_; }

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 protected:
  void Start() override;

 private:
  PlayerZone inside_;
  int blasts_ = 0;
};
