#pragma once

#include "engine/audio/audio_backend.h"

namespace engine {

/// No device: sounds are silent but keep their timing, which the engine's clock provides.
/// Used headless, in tests, and whenever no audio device can be had.
class NullAudioBackend final : public AudioBackend {
 public:
  AudioBackendKind kind() const override { return AudioBackendKind::Null; }
  void Sync(std::size_t, const Voice&, bool) override {}
  void Release(std::size_t) override {}
  void SetListenerGain(float) override {}
  bool Poll(std::span<const Voice>, std::vector<std::size_t>&) override { return true; }
  VoiceState DeviceState(std::size_t) const override { return VoiceState::Stopped; }
  double DevicePosition(std::size_t) const override { return 0.0; }
};

}  // namespace engine
