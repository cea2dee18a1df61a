#pragma once

#include "engine/audio/audio_clip.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

/// Decodes a RIFF/WAVE image held in memory: PCM 8/16/24/32-bit or float 32/64-bit, mono or
/// stereo, chunks in any order. `source` (a path or resource path) names the clip after its
/// stem and is quoted in the error log; a file that is not playable gives null.
std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, const std::string& source);

/// Reads and decodes a WAV file; null and an error naming the file when it is missing,
/// truncated or malformed.
std::shared_ptr<AudioClip> LoadWavFile(const std::string& path);

/// A 16-bit PCM WAV image of interleaved samples (`channels` per frame, 1 or 2; `rate` in
/// Hz, within AudioClip's range). Empty and an error log for no samples or another layout.
std::vector<std::uint8_t> EncodeWav16(std::span<const std::int16_t> samples, int channels, int rate);

/// Writes a 16-bit PCM WAV file; false and an error log when it cannot.
bool WriteWav16(const std::string& path, std::span<const std::int16_t> samples, int channels, int rate);

}  // namespace engine
