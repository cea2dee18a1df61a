#pragma once

#include "engine/audio/audio_clip.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace engine {

enum class AudioBackendKind { Null, OpenAl };

/// "null" or "openal".
const char* AudioBackendName(AudioBackendKind kind);

enum class VoiceState { Stopped, Playing, Paused };

/// One playing sound as the engine sees it. The engine's clock owns `position`; a device
/// only mirrors it, so playback follows the runtime's unscaled time on every backend.
struct Voice {
  std::shared_ptr<const AudioClip> clip;
  double position = 0.0;  ///< seconds into the clip
  float gain = 1.0f;      ///< linear, listener volume not included
  float pitch = 1.0f;     ///< playback rate; 0 holds the sound where it is
  bool loop = false;
  VoiceState state = VoiceState::Stopped;
  bool held = false;             ///< paused by the application, not by the game
  std::uint32_t seekSerial = 0;  ///< changes whenever `position` jumps rather than flows
};

/// Where the engine's voices become sound. Implementations mirror each voice's wanted
/// state; they never decide when a sound ends, except when the device itself ran dry.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  virtual AudioBackendKind kind() const = 0;
  /// Brings the device's copy of voice `index` in line with `voice`. `running` says whether
  /// it should be audible and advancing now (playing, not held, not stalled by pitch 0).
  virtual void Sync(std::size_t index, const Voice& voice, bool running) = 0;
  /// The voice at `index` is gone; free whatever the device kept for it.
  virtual void Release(std::size_t index) = 0;
  /// Overall gain, 0–1.
  virtual void SetListenerGain(float gain) = 0;
  /// Once a frame, after the engine's clock moved. Appends to `ranDry` the voices the device
  /// finished although the engine still plays them (the frame clock fell behind real time).
  /// False when the device is gone.
  virtual bool Poll(std::span<const Voice> voices, std::vector<std::size_t>& ranDry) = 0;

  /// The device's own view of a voice, for diagnostics and tests.
  virtual VoiceState DeviceState(std::size_t index) const = 0;
  /// The device's own playback position in seconds.
  virtual double DevicePosition(std::size_t index) const = 0;
};

}  // namespace engine
