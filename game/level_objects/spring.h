#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/level_objects/level_object_lookup.h"
#include "game/level_objects/player_zone.h"

namespace engine {
class AudioSource;
class Collider2D;
class Collision2D;
class Rigidbody2D;
}  // namespace engine

// A spring that throws the player's bike straight up.
//
// As a solid object it throws at every touch and stays silent; as a trigger it throws
// once per level run and switches on its own sound. A touch is the bike arriving: the
// second wheel and the frame landing on it behind the first do not throw again.
class SpringCar : public engine::Component {
 public:
  /// Upward impulse a spring of this kind gives unless its level sets another, newton-seconds.
  static constexpr float kImpulse = 7500.0f;

  bool hasHit = false;
  /// The upward impulse of this spring. The kinds' own impulses throw the bike a hundred
  /// metres and more, so a level sets the throw its ledges need.
  float impulse = kImpulse;
  engine::Ref<engine::Rigidbody2D> bikeBodyRd;
  /// The spring's own sound, switched on by the first trigger throw. Left empty, the spring
  /// makes one ("SelfSound": "SFX_Spring", played as it is switched on, silent while sound
  /// is off).
  engine::Ref<engine::AudioSource> selfSound;

  /// The upward impulse on the bike body.
  void AddYForwardForce();
  /// Throws given so far, for the spring's art.
  int throws() const { return throws_; }
  float UpwardImpulse() const { return impulse; }

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void MakeOwnSound();

  PlayerZone touching_;
  int throws_ = 0;
};

// The stronger spring.
class SpringCar1 : public SpringCar {
 public:
  static constexpr float kImpulse = 10500.0f;
  SpringCar1() { impulse = kImpulse; }
};
