#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"

class Bike;
class BikeAndCharacter;
class Character;
class UIManager;

// The crash sensor on the rider's head. A head that touches solid ground or a solid track
// piece throws the rider off: for the player that is the end of the run (vibration, the
// death voice, the game-over sound and the revive offer); an AI rider is put back on its
// bike a second later. Hazards kill through PlayerDie and AiDie as well.
class HeadCollisonEven : public engine::Component {
 public:
  // Found from the head's parents and their children when the template leaves them unset.
  engine::Ref<BikeAndCharacter> bikeAndCharacter;
  engine::Ref<::Bike> Bike;
  engine::Ref<::Character> Character;
  // The level UI hub on "Canvas", looked up when the sensor becomes active.
  engine::Ref<UIManager> uiManager;
  // Head hits are ignored (for trying levels out).
  bool TestMode = false;
  // "Default", "wood", "metal" and "Ground", built when the sensor becomes active.
  engine::LayerMask CollisionLayers;
  // The head's crash collider (the rider's headCollider).
  engine::Ref<engine::Collider2D> selfCollider;

  static constexpr float kAiReviveDelay = 1.0f;
  static constexpr float kFailSoundDelay = 1.0f;
  static constexpr long kDeathVibrationMs = 1000;
  // The view's jolt at the player's crash: units off the framing, and game seconds.
  static constexpr float kCrashShake = 0.35f;
  static constexpr float kCrashShakeSeconds = 0.45f;

  HeadCollisonEven();

  // The player's death. Hazards set GlobalValuesManager::isGameOver before calling it.
  void PlayerDie(bool addImpulse);
  // Throws an AI rider off without an impulse and puts it back after a second.
  void AiDie();
  void PlayFailSound();

  // True while an AI rider's put-back is pending.
  bool IsReviving() const;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  void FindAssembly();
  void StartAiRevive();
  engine::Routine ReviveAi();

  engine::RoutineHandle revive_ = 0;
};
