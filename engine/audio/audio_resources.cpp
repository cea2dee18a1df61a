#include "engine/audio/audio_resources.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav.h"
#include "engine/platform/resources.h"

namespace engine {

void RegisterAudioClipLoader() {
  Resources::RegisterLoader<AudioClip>([](const std::string& path) -> std::shared_ptr<Asset> {
    const std::string file = Resources::FindFile(path, {".wav"});
    if (file.empty()) return nullptr;
    return LoadWavFile(file);
  });
}

}  // namespace engine
