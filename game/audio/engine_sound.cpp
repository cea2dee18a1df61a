// The engine sound of MusicManager: a looping drive clip on "engineObj" whose volume and
// pitch glide towards targets taken from the player's bike while the throttle is held.

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "game/audio/engine_sound_source.h"
#include "game/audio/music_manager.h"
#include "game/state/global_values_manager.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kEngineVolume = 0.2f;
constexpr float kEngineStartTime = 0.01f;
// The motor's top speed; it alone gets the full octave.
constexpr float kFullPitchMotorSpeed = 700000.0f;
constexpr float kPitchPerMotorSpeed = 0.0000017f;
constexpr float kPitchAtRest = 0.8f;

float Lerp(float from, float to, float t) { return from + (to - from) * std::clamp(t, 0.0f, 1.0f); }

// A critically damped spring towards `target` that never overshoots it.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime) {
  // A stopped clock moves nothing (and must not divide the state by zero).
  if (!(deltaTime > 0.0f)) return current;
  smoothTime = std::max(0.0001f, smoothTime);
  const float omega = 2.0f / smoothTime;
  const float x = omega * deltaTime;
  const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  const float change = current - target;
  const float temp = (velocity + omega * change) * deltaTime;
  velocity = (velocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  if ((target - current > 0.0f) == (output > target)) {
    output = target;
    velocity = 0.0f;
  }
  return output;
}

}  // namespace

EngineSoundSource* MusicManager::FindBike(std::string* problem) {
  if (auto* cached = dynamic_cast<EngineSoundSource*>(bike.Get())) return cached;
  engine::GameObject* root = engine::GameObject::Find("BikeAndCharacter");
  if (!root) {
    *problem = "no object named \"BikeAndCharacter\"";
    return nullptr;
  }
  engine::Transform* bikeNode = root->transform().Find("Bike");
  if (!bikeNode) {
    *problem = "\"BikeAndCharacter\" has no child \"Bike\"";
    return nullptr;
  }
  auto* found = bikeNode->gameObject().GetComponent<EngineSoundSource>();
  if (!found) {
    *problem = "\"Bike\" carries no bike";
    return nullptr;
  }
  bike = dynamic_cast<engine::Component*>(found);
  return found;
}

void MusicManager::PlayEngineSound() {
  if (!GlobalValuesManager::soundOn) return;
  std::string ignored;
  if (EngineSoundSource* found = FindBike(&ignored)) motorSpeed = found->EngineMotorSpeed();
  if (!engineObj) {
    engine::AudioSource* source = CreateSourceObject("engineObj", false);
    engineObj = &source->gameObject();
    engineSource = source;
    source->SetClip(_AudioClipData ? _AudioClipData->Get_Drive() : nullptr);
    source->SetLoop(true);
    // A muted engine that starts (say, in the next level before anything restores it) must
    // start silent rather than at full volume and fade from there.
    source->SetVolume(isMuteEngineSound ? 0.0f : kEngineVolume * EffectsGain());
    if (source->clip()) {
      source->SetTime(kEngineStartTime);
      source->Play();
    }
  }
  hasPlayEngineSound = true;
}

void MusicManager::UpdateEngineSoundVolume() {
  if (!GlobalValuesManager::soundOn || !engineObj) return;
  std::string problem;
  if (EngineSoundSource* found = FindBike(&problem)) {
    motorSpeed = found->EngineMotorSpeed();
    motorSpeedJudge = std::trunc(motorSpeed);
    loggedEngineProblem.clear();
  } else if (problem != loggedEngineProblem) {
    // Asked every frame the boost is held: one line per cause, not one per frame.
    engine::Log::Error("Error in UpdateEngineSoundVolume: " + problem);
    loggedEngineProblem = problem;
  }
  targetVolume = isMuteEngineSound ? 0.0f : kEngineVolume;
  targetPitch = motorSpeedJudge == kFullPitchMotorSpeed ? 2.0f : motorSpeedJudge * kPitchPerMotorSpeed + kPitchAtRest;
}

void MusicManager::UpdateEngineSound() {
  const float dt = engine::Time::deltaTime();
  motorSpeedJudge = SmoothDamp(motorSpeedJudge, motorSpeed, velocity, smoothTime, dt);
  if (GlobalValuesManager::isSpeedUp) {
    UpdateEngineSoundVolume();
  } else {
    targetVolume = isMuteEngineSound ? 0.0f : kEngineVolume;
    targetPitch = 1.0f;
  }

  if (!engineObj) return;
  if (!engineSource || &engineSource->gameObject() != engineObj.Get()) {
    engineSource = engineObj->GetComponent<engine::AudioSource>();
  }
  engine::AudioSource* source = engineSource.Get();
  if (!source) return;
  if (source->pitch() < 1.0f) source->SetPitch(1.0f);
  // Sound switched off in the pause panel while the engine runs: it fades out and stays out.
  const float volumeGoal = GlobalValuesManager::soundOn ? targetVolume * EffectsGain() : 0.0f;
  source->SetVolume(Lerp(source->volume(), volumeGoal, dt * volumeChangeSpeed));
  source->SetPitch(Lerp(source->pitch(), targetPitch, dt * pitchChangeSpeed));
}

void MusicManager::MuteEngineSound() {
  if (!GlobalValuesManager::soundOn || !engineObj) return;
  if (engine::AudioSource* source = engineObj->GetComponent<engine::AudioSource>()) source->SetVolume(0.0f);
  hasPlayEngineSound = false;
  isMuteEngineSound = true;
}

void MusicManager::RecoverEngineSoundVolume(bool destroy) {
  if (destroy && engineObj) {
    // Destruction waits for the end of the frame; forget the object now so a start later in
    // this frame makes a fresh one (with a freshly drawn clip) instead of reviving this one.
    if (engine::AudioSource* source = engineObj->GetComponent<engine::AudioSource>()) source->Stop();
    engine::Destroy(engineObj.Get());
    engineObj.Reset();
    engineSource.Reset();
  }
  isMuteEngineSound = false;
}
