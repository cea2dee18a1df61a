#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
class Rigidbody2D;
}  // namespace engine

// A lift zone: while the player is inside the trigger, every physics step pushes the
// bike body up with the force (0, yUpforceMagnitude) newtons.
class TestBridge : public engine::Component {
 public:
  engine::Ref<engine::Rigidbody2D> bikeBodyRd;
  float yUpforceMagnitude = 0.0f;    ///< newtons (setting)
  float yDownforceMagnitude = 0.0f;  ///< newtons (setting)

  /// The force (0, yUpforceMagnitude) on the bike body for the next step.
  void AddYUpLastForce();
  /// The force (0, -yDownforceMagnitude).
  void AddYDownLastForce();
  /// Physics steps it has lifted in, for the art.
  int liftedSteps() const { return liftedSteps_; }

  void OnTriggerStay2D(engine::Collider2D& other) override;

 protected:
  void Start() override;

 private:
  // Every part of the bike inside reports its stay; the zone lifts once per step.
  double lastStep_ = -1.0;
  int liftedSteps_ = 0;
};
