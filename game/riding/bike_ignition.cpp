// The bike's ignition: a start-up clip when the bike becomes active, faded out once the
// rider opens the throttle, then handed over to the sound manager's engine loop.

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "game/audio/audio_clip_data.h"
#include "game/audio/music_manager.h"
#include "game/riding/bike.h"
#include "game/state/global_values_manager.h"

namespace {

constexpr float kFirstIgnitionVolume = 0.4f;
constexpr float kIgnitionVolume = 1.0f;
constexpr float kIgnitionFadeSeconds = 2.0f;

}  // namespace

void Bike::OnEnable() { StartIgnition(); }

void Bike::OnDisable() {
  // The fade routine ends with the component; a later activation may fade again.
  fadingIgnition_ = false;
}

void Bike::OnDestroy() {
  if (engine::GameObject* obj = ignitionObj.Get()) engine::Destroy(obj);
}

engine::GameObject* Bike::CreateIgnitionSource() {
  // Its own scene object, so it keeps playing through the bike's own deactivation and
  // reactivation; the bike takes it along when it is destroyed.
  engine::GameObject* obj = engine::GameObject::Create("ignitionObj");
  obj->SetLayer(gameObject().layer());
  auto* source = obj->AddComponent<engine::AudioSource>();
  source->SetPlayOnAwake(false);
  MusicManager* music = MusicManager::instance.Get();
  source->SetClip(music && music->_AudioClipData ? music->_AudioClipData->Get_EngineUP() : nullptr);
  source->SetLoop(false);
  source->SetVolume(kFirstIgnitionVolume);
  ignitionSource = source;
  return obj;
}

void Bike::StartIgnition() {
  if (!ignitionObj) ignitionObj = CreateIgnitionSource();
  if (engine::AudioSource* source = ignitionSource.Get()) {
    if (GlobalValuesManager::soundOn) {
      if (isIgnition) {
        isIgnition = false;
      } else {
        source->SetVolume(kIgnitionVolume);
      }
      source->Play();
    } else {
      source->Pause();
    }
  }
  // Clears any brake left latched on the HUD from before the bike appeared.
  GlobalValuesManager::IsBraking = true;
  GlobalValuesManager::IsBraking = false;
}

void Bike::IgnitionStep() {
  if (!GlobalValuesManager::soundOn) return;
  engine::AudioSource* source = ignitionSource.Get();
  const bool playing = source && source->isPlaying();
  if (GlobalValuesManager::isSpeedUp) {
    if (playing && !fadingIgnition_) StartCoroutine(FadeIgnition());
  } else if (!playing) {
    if (MusicManager* music = MusicManager::instance.Get()) music->PlayEngineSound();
  }
}

engine::Routine Bike::FadeIgnition() {
  fadingIgnition_ = true;
  engine::AudioSource* source = ignitionSource.Get();
  const float startVolume = source ? source->volume() : 0.0f;
  while (true) {
    source = ignitionSource.Get();
    if (!source) break;
    const float next = source->volume() - startVolume * engine::Time::deltaTime() / kIgnitionFadeSeconds;
    if (next <= 0.0f) {
      source->Stop();
      source->SetVolume(startVolume);
      break;
    }
    source->SetVolume(next);
    co_await engine::NextFrame{};
  }
  fadingIgnition_ = false;
}
