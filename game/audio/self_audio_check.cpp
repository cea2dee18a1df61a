#include "game/audio/self_audio_check.h"

#include "game/state/global_values_manager.h"

void selfAudioCheck::Awake() { selfAudio = GetComponent<engine::AudioSource>(); }

void selfAudioCheck::Update() {
  // Code-built objects may get their source after this component.
  if (!selfAudio) selfAudio = GetComponent<engine::AudioSource>();
  if (engine::AudioSource* source = selfAudio.Get()) source->SetVolume(GlobalValuesManager::soundOn ? 1.0f : 0.0f);
}
