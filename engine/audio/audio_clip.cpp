/*
 * Checks raw PCM and wraps it in a shared clip with its own id, or logs the first problem found
 * and returns null.
 */
#include "engine/audio/audio_clip.h"

#include "engine/core/log.h"

#include <atomic>
#include <limits>

namespace engine {
namespace {
// Atomic, so clips made on different threads still get different ids. Counting starts at 1.
std::atomic<std::uint64_t> nextClipId{1};
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, std::vector<std::int16_t> interleaved, int channels,
                                              int frequency) {
  // Has to come first: the checks below and the constructor divide by `channels`, which from here
  // on is 1 or 2.
  if (channels != 1 && channels != 2) {
    Log::Errorf("AudioClip '{}': {} channels; only mono and stereo are supported", name, channels);
    return nullptr;
  }
  if (frequency < kMinFrequency || frequency > kMaxFrequency) {
    Log::Errorf("AudioClip '{}': sample rate {} Hz is outside {}..{} Hz", name, frequency, kMinFrequency,
                kMaxFrequency);
    return nullptr;
  }
  if (interleaved.empty()) {
    Log::Errorf("AudioClip '{}': no samples", name);
    return nullptr;
  }
  // Five samples in stereo would leave half a frame, which the constructor's integer division
  // would silently drop from the count.
  if (interleaved.size() % static_cast<size_t>(channels) != 0) {
    Log::Errorf("AudioClip '{}': {} samples do not make whole {}-channel frames", name, interleaved.size(), channels);
    return nullptr;
  }
  // The device APIs count in int; a clip that long (hours) is a data error anyway.
  if (interleaved.size() / static_cast<size_t>(channels) > static_cast<size_t>(std::numeric_limits<int>::max() / 4)) {
    Log::Errorf("AudioClip '{}': too long", name);
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>(Key{}, std::move(interleaved), channels, frequency);
  clip->name = std::move(name);
  return clip;
}

// The frame count is taken from pcm_, not from the moved-from parameter. That relies on pcm_ being
// declared before samples_, since members initialise in declaration order.
AudioClip::AudioClip(Key, std::vector<std::int16_t> interleaved, int channels, int frequency)
    : pcm_(std::move(interleaved)),
      channels_(channels),
      frequency_(frequency),
      samples_(static_cast<int>(pcm_.size() / static_cast<size_t>(channels))),
      id_(nextClipId.fetch_add(1)) {}

}  // namespace engine
