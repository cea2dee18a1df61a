#pragma once

#include "engine/core/asset.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// A decoded sound: interleaved 16-bit PCM, mono or stereo, kept in memory.
/// Immutable once made, so every source and every device buffer may share it.
class AudioClip final : public Asset {
  struct Key {};

 public:
  static constexpr int kMinFrequency = 1000;    ///< Hz
  static constexpr int kMaxFrequency = 384000;  ///< Hz

  /// Wraps interleaved samples (frame after frame, `channels` samples each).
  /// Null and an error log when the layout is not something the game can play.
  static std::shared_ptr<AudioClip> FromPcm(std::string name, std::vector<std::int16_t> interleaved, int channels,
                                            int frequency);

  AudioClip(Key, std::vector<std::int16_t> interleaved, int channels, int frequency);
  AudioClip(const AudioClip&) = delete;
  AudioClip& operator=(const AudioClip&) = delete;

  /// Duration in seconds.
  float length() const { return static_cast<float>(lengthSeconds()); }
  /// Duration in seconds, at full precision for the playback clock.
  double lengthSeconds() const { return static_cast<double>(samples_) / frequency_; }
  /// Sample frames per channel.
  int samples() const { return samples_; }
  /// 1 (mono) or 2 (stereo).
  int channels() const { return channels_; }
  /// Sample rate in Hz.
  int frequency() const { return frequency_; }
  /// The interleaved samples.
  std::span<const std::int16_t> pcm() const { return pcm_; }
  /// Unique for the whole run, never reused; device caches key on it.
  std::uint64_t id() const { return id_; }

 private:
  std::vector<std::int16_t> pcm_;
  int channels_;
  int frequency_;
  int samples_;
  std::uint64_t id_;
};

using AudioClipPtr = std::shared_ptr<AudioClip>;

}  // namespace engine
