#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class ParticleSystem;
}

// The dirt thrown up at one wheel: a spray backwards while the bike rolls forwards, a spray
// forwards while it rolls back. The bike plays one of them (or neither) each frame and sets
// its start speed from the bike's speed, never above what the spray was made with.
class BikeWheelParticles final : public engine::Component {
 public:
  engine::Ref<engine::ParticleSystem> ForwardParticleSystem;
  engine::Ref<engine::ParticleSystem> BackwardParticleSystem;

  // The start-speed multipliers the sprays were made with (read when created).
  float forwardMaxSpeedMultiplier = 1.0f;
  float backwardMaxSpeedMultiplier = 1.0f;

  // Plays one spray with `speedMultiplier` (clamped to 0.2 .. its maximum) and stops the other.
  void PlayForward(float speedMultiplier);
  void PlayBackward(float speedMultiplier);
  void StopAll();

 protected:
  void Awake() override;

 private:
  static void Play(engine::ParticleSystem* spray, float multiplier, float maximum);
  static void StopEmitting(engine::ParticleSystem* spray);
};
