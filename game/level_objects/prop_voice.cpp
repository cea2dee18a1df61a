#include "game/level_objects/prop_voice.h"

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "game/audio/music_manager.h"

void PropVoice::Awake() {
  auto* source = GetComponent<engine::AudioSource>();
  if (!source) source = gameObject().AddComponent<engine::AudioSource>();
  if (!source) return;
  source->SetVolume(volume);
  if (const MusicManager* m = MusicManager::instance.Get(); m && !clipName.empty()) source->SetClip(m->FindClip(clipName));
  source->SetPlayOnAwake(playOnAwake);
  // A voice that plays when switched on waits switched off until its moment.
  if (playOnAwake) source->SetEnabled(false);
}
