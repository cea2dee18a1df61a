#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/physics_types.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

#include <vector>

namespace engine {
class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;
}  // namespace engine

class Bike;

// A lifting platform that throws the bike at the top. The player rolling into its
// trigger starts the rise (once per run): every physics step the rider, the bike and the
// platform move 0.6 up their own up axes, as a direct move of the transforms; once the
// platform's local height reaches yTargetPoint the bike is thrown by (x, y) ×
// forceMagnitude, its rotation locked for a moment, and with isFall the platform drops.
class Lift : public engine::Component {
 public:
  Lift();

  /// How far everything rises per physics step, world units.
  static constexpr float kStep = 0.6f;
  static constexpr const char* kClip = "SFX_LiftUP";

  engine::Ref<engine::GameObject> platform;  ///< the moving platform (setting)
  engine::Ref<engine::GameObject> Bike;       ///< the player's "Bike", looked up
  engine::Ref<engine::GameObject> Character;  ///< the player's "Character", looked up
  float volume = 0.6f;                        ///< of the lift sound
  bool startLift = false;                     ///< rising
  float yTargetPoint = 0.0f;                  ///< platform local height where the rise ends
  float x = 1.0f;                             ///< throw direction
  float y = 1.0f;
  float forceMagnitude = 3000.0f;
  engine::ForceMode2D forceMode = engine::ForceMode2D::Impulse;
  engine::Ref<engine::Rigidbody2D> bikeBodyRd;
  bool isPass = false;  ///< used this run
  bool isFall = false;  ///< the platform falls (a new dynamic body) after the throw

  /// Starts the rise.
  void StarUp();
  /// The throw and the lock pulse.
  void AddXYForwardForce();
  /// The rotation lock off.
  void MeltBieBody();

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void Start() override;
  void FixedUpdate() override;
};

// A rising step: the player touching it raises it 0.1 s later, 0.6 up its own up axis
// every frame until its local height reaches Ydistance, where it stays.
class Pedal : public engine::Component {
 public:
  Pedal();

  static constexpr float kStep = 0.6f;
  static constexpr float kDelay = 0.1f;

  bool startLift = false;
  float Ydistance = 0.0f;  ///< local height where the rise stops (setting)

  void StarUp();

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void Update() override;
};

// A platform that moves when the player arrives on it (once per run): it presses the bike
// down onto itself with a small impulse and glides to YTargetPoint over `duration`,
// turning its gear wheels as it goes.
class LiftUpOrDown : public engine::Component {
 public:
  /// Downward impulse that keeps the bike on the platform as it starts, newton-seconds.
  static constexpr float kPressImpulse = 100.0f;
  /// Gear turn per second of the move, degrees (clockwise).
  static constexpr float kGearDegreesPerSecond = 720.0f;

  float YTargetPoint = 0.0f;  ///< target local height (setting)
  float duration = 2.0f;      ///< seconds
  engine::Ease ease = engine::Ease::OutQuad;
  std::vector<engine::Ref<engine::GameObject>> gears;  ///< turned during the move (setting)
  engine::Ref<engine::GameObject> bikeObj;
  engine::Ref<engine::Rigidbody2D> bikeRb2d;
  bool isPass = false;
  bool TestMode = false;
  /// Carried, not used.
  engine::Ref<engine::GameObject> collisionParent;

  /// The platform's move with its gears.
  void Move();

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::TweenPtr move_;
  std::vector<engine::TweenPtr> gearTurns_;
};
