#pragma once

#include "engine/audio/audio_backend.h"

#include <AL/alc.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

/// Sound through OpenAL Soft: one AL source per voice, one AL buffer per clip, uploaded on
/// first use and shared by every source that plays the clip. Sources are head-relative
/// at the origin, so nothing is panned or attenuated: the game is 2D in sound.
class OpenAlBackend final : public AudioBackend {
 public:
  /// Opens `deviceName`, or the system's default device when empty. Null when no device
  /// can be opened; `why` then says what failed.
  static std::unique_ptr<OpenAlBackend> Open(const std::string& deviceName, std::string* why = nullptr);

  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  /// The name the driver gives the open device.
  const std::string& deviceName() const { return deviceName_; }
  /// Clips with a device buffer right now.
  std::size_t bufferCount() const { return buffers_.size(); }

  AudioBackendKind kind() const override { return AudioBackendKind::OpenAl; }
  void Sync(std::size_t index, const Voice& voice, bool running) override;
  void Release(std::size_t index) override;
  void SetListenerGain(float gain) override;
  bool Poll(std::span<const Voice> voices, std::vector<std::size_t>& ranDry) override;
  VoiceState DeviceState(std::size_t index) const override;
  double DevicePosition(std::size_t index) const override;

 private:
  struct Slot {
    unsigned source = 0;
    bool sourceFailed = false;
    bool bound = false;
    std::uint64_t clipId = 0;
    float gain = -1.0f;
    float pitch = -1.0f;
    int loop = -1;
    bool running = false;
    std::uint32_t seekSerial = 0;
  };
  struct Buffer {
    unsigned id = 0;
    std::weak_ptr<const AudioClip> clip;
  };

  OpenAlBackend(ALCdevice* device, ALCcontext* context);
  void Bind() const;
  bool EnsureSource(Slot& slot);
  unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
  void Unbind(Slot& slot);
  void SweepBuffers();

  ALCdevice* device_;
  ALCcontext* context_;
  std::string deviceName_;
  bool canDetectDisconnect_ = false;
  bool warnedNoSource_ = false;
  int pollsSinceSweep_ = 0;
  std::vector<Slot> slots_;
  std::unordered_map<std::uint64_t, Buffer> buffers_;
};

}  // namespace engine
