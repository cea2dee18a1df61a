#pragma once

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

// Sits next to an audio source placed in a scene (a machine hum, a waterfall) and keeps it
// silent while sound is switched off, without stopping it, so it is in step when sound
// comes back.
class selfAudioCheck : public engine::Component {
 public:
  engine::Ref<engine::AudioSource> selfAudio;

 protected:
  void Awake() override;
  void Update() override;
};
