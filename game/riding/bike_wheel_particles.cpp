/*
 * Switches a wheel's dirt between two opposed sprays and scales the start speed of the one that
 * plays. Starting one stops the other, so a change of rolling direction needs no separate stop
 * call.
 */
#include "game/riding/bike_wheel_particles.h"

#include "engine/render/particle_system.h"

#include <algorithm>

// The ceilings must be read before the first Play, which overwrites the same multiplier.
void BikeWheelParticles::Awake() {
  if (auto* f = ForwardParticleSystem.Get()) forwardMaxSpeedMultiplier = f->main.startSpeedMultiplier;
  if (auto* b = BackwardParticleSystem.Get()) backwardMaxSpeedMultiplier = b->main.startSpeedMultiplier;
}

void BikeWheelParticles::PlayForward(float speedMultiplier) {
  Play(ForwardParticleSystem.Get(), speedMultiplier, forwardMaxSpeedMultiplier);
  StopEmitting(BackwardParticleSystem.Get());
}

void BikeWheelParticles::PlayBackward(float speedMultiplier) {
  Play(BackwardParticleSystem.Get(), speedMultiplier, backwardMaxSpeedMultiplier);
  StopEmitting(ForwardParticleSystem.Get());
}

void BikeWheelParticles::StopAll() {
  StopEmitting(ForwardParticleSystem.Get());
  StopEmitting(BackwardParticleSystem.Get());
}

// With a maximum of 1.5, a request of 0.05 becomes 0.2 and one of 3 becomes 1.5. With a maximum of
// 0.1 both bounds are 0.1, which keeps the clamp's range valid.
void BikeWheelParticles::Play(engine::ParticleSystem* spray, float multiplier, float maximum) {
  if (!spray) return;
  // A spray made with a multiplier below the floor keeps its own value as the ceiling.
  spray->main.startSpeedMultiplier = std::clamp(multiplier, std::min(0.2f, maximum), maximum);
  if (!spray->isPlaying()) spray->Play();
}

void BikeWheelParticles::StopEmitting(engine::ParticleSystem* spray) {
  // Ends emission only, so dirt already in the air finishes its flight.
  if (spray && spray->isPlaying()) spray->Stop(engine::ParticleSystemStopBehavior::StopEmitting);
}
