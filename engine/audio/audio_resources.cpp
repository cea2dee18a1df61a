#include "engine/audio/audio_resources.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/wav.h"
#include "engine/platform/resources.h"

#include <cstdint>
#include <span>
#include <string>

namespace engine {

void RegisterAudioClipLoader() {
  Resources::RegisterLoader<AudioClip>([](const std::string& path) -> std::shared_ptr<Asset> {
    std::string bytes;
    if (!Resources::ReadFile(path, {".wav"}, bytes)) return nullptr;
    // The decoder's messages name the file on disk, or the entry when it came from a bundle.
    const std::string file = Resources::FindFile(path, {".wav"});
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
    return DecodeWav(std::span<const std::uint8_t>(data, bytes.size()), file.empty() ? path + ".wav" : file);
  });
}

}  // namespace engine
