#pragma once

#include "engine/audio/audio_clip.h"

#include <string>

// A name/clip pair as the editor shows it. The sound manager does not read these: it keys
// its table on each clip's own asset name, so a clip cannot be listed under a wrong name.
struct AudioClipInfo {
  std::string clipName;
  engine::AudioClipPtr audioClip;
};
