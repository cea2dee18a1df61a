#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <vector>

namespace engine {
class GameObject;
class Rigidbody2D;
}  // namespace engine

class Bike;

// The developer harness of a test scene: buttons (or CallNamed with the method's name)
// that push, lift, hold and free the player's bike, reload the scene and switch a light.
// References a level leaves empty are taken from the player's assembly when it starts.
class AddForceTest : public engine::Component {
 public:
  AddForceTest();

  /// The force of AddXForwardLastForce, newtons.
  static constexpr float kLastForce = 1000.0f;

  float xForwardforceMagnitude = 1000.0f;
  float xForwardforceDirection = 1.0f;
  float yForwardforceMagnitude = 1000.0f;
  float yForwardforceDirection = 1.0f;
  float xyForwardforceMagnitude = 1000.0f;
  engine::Ref<engine::Rigidbody2D> bikeBodyRd;
  engine::Ref<engine::Rigidbody2D> frontWheelRd;
  engine::Ref<engine::Rigidbody2D> backWheelRd;
  std::vector<engine::Ref<engine::Rigidbody2D>> characterRdList;
  engine::Ref<Bike> bikeScript;
  engine::Ref<engine::GameObject> Sun;
  bool istest = false;  ///< not read

  /// The force (1000, 0) on the bike body for one step.
  void AddXForwardLastForce();
  /// Impulse (xForwardforceMagnitude × xForwardforceDirection, 0), then the lock pulse.
  void AddXForwardForce();
  /// Impulse xyForwardforceMagnitude × (xForwardforceDirection, yForwardforceDirection), then the lock pulse.
  void AddXYForwardForce();
  /// Impulse (0, yForwardforceMagnitude × yForwardforceDirection).
  void AddYForwardForce();
  /// Switches the bike off and freezes every axis of its bodies and the rider's.
  void LockBike();
  /// Switches the bike on and frees all those bodies.
  void RecoverBike();
  /// Reloads the active scene and clears isGameOver.
  void TestReload();
  /// Switches Sun on or off.
  void CloseSun();
  /// The rotation lock off.
  void MeltBieBody();

 protected:
  void Start() override;

 private:
  void SetConstraints(bool frozen);
};
