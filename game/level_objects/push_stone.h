#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Collider2D;
class Collision2D;
class Rigidbody2D;
}  // namespace engine

class RotateIcon;

// A pushing stone: a touch of the player starts a push window in which the bike gets
// the impulse (x, y) × forceMagnitude every frame, its rotation locked for a moment
// after each push. Each push also schedules the window's end 0.5 s later, so the window
// closes 0.5 s after its first push; touching the stone again while ends scheduled by an
// earlier window are still pending gives a shorter window.
class Stone : public engine::Component {
 public:
  Stone();

  static constexpr float kWindowSeconds = 0.5f;

  float forceMagnitude = 0.0f;  ///< setting
  float x = 1.0f;               ///< setting
  float y = 1.0f;
  bool flag = false;    ///< pushing
  bool isTest = false;  ///< not read
  engine::Ref<engine::Rigidbody2D> bikeBodyRd;
  /// The stone's own turning sign (a RotateIcon on the same object), taken when created.
  engine::Ref<RotateIcon> rotateIcon;

  /// One push and the lock pulse; schedules the end of the window.
  void AddForwardForce();
  /// The end of the push window.
  void test();
  /// The rotation lock off.
  void MeltBieBody();
  /// The retrying lookup of the bike body.
  void FindBikeRd();

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 protected:
  void Start() override;
  void Update() override;
};
