#pragma once

#include "engine/audio/audio_backend.h"
#include "engine/core/runtime.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

/// Names one voice of an AudioService; reads as gone once the voice is released or its
/// one-shot slot is taken by a newer sound.
struct VoiceHandle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;  ///< 0: no voice
  explicit operator bool() const { return generation != 0; }
};

/// The runtime's sound system: every voice, its clock, the listener, and the device.
///
/// The clock is the engine's: at the start of each frame every playing voice moves on by
/// unscaledDeltaTime × pitch, loops wrap and one-shots end, on any backend. The backend
/// (OpenAL, or the silent null one) mirrors that state. OpenAL is used unless the
/// environment says RAMPLINE_AUDIO=null or no device opens; RAMPLINE_AUDIO_DEVICE picks
/// a device by name. A device that disappears is replaced by the null backend.
class AudioService final : public Service {
 public:
  /// One-shot sounds share this many voices; a new one takes the oldest when all are busy.
  static constexpr int kOneShotVoices = 16;

  explicit AudioService(Runtime& rt);
  ~AudioService() override;
  AudioService(const AudioService&) = delete;
  AudioService& operator=(const AudioService&) = delete;

  /// Which device the voices go to now.
  AudioBackendKind backendKind() const { return backend_->kind(); }
  /// "openal" or "null".
  const char* backendName() const { return AudioBackendName(backend_->kind()); }
  /// The device itself, for diagnostics and tests.
  AudioBackend& backend() { return *backend_; }
  /// Replaces the device; every voice carries on where it is on the new one.
  void UseBackend(std::unique_ptr<AudioBackend> backend);

  /// Overall volume, 0–1.
  float listenerVolume() const { return listenerVolume_; }
  void SetListenerVolume(float volume);
  /// While paused every voice holds where it is; sources still count as playing.
  bool listenerPaused() const { return listenerPaused_; }
  void SetListenerPaused(bool paused);
  /// Enabled AudioListener components; more than one is a scene setup mistake.
  void ListenerEnabled(bool enabled);

  // --- Voices (used by AudioSource) ------------------------------------------------------
  /// A stopped voice of its own, kept until released.
  VoiceHandle CreateVoice();
  void ReleaseVoice(VoiceHandle handle);
  /// Plays `clip` on a shared one-shot voice from the start.
  VoiceHandle StartOneShot(std::shared_ptr<const AudioClip> clip, float gain, float pitch, bool held);
  /// The voice, or null once the handle is gone.
  const Voice* Find(VoiceHandle handle) const;

  /// Plays `clip` from `position` seconds; restarts a voice that is already playing.
  void Start(VoiceHandle handle, std::shared_ptr<const AudioClip> clip, double position, bool loop, float gain,
             float pitch, bool held);
  /// Stops and rewinds to 0.
  void Stop(VoiceHandle handle);
  /// Playing ↔ Paused; a stopped voice stays stopped.
  void SetPaused(VoiceHandle handle, bool paused);
  /// Frozen by an application pause: silent and still, yet not paused in the game's eyes.
  void SetHeld(VoiceHandle handle, bool held);
  /// Linear gain, listener volume not included.
  void SetGain(VoiceHandle handle, float gain);
  /// Playback rate, >= 0.
  void SetPitch(VoiceHandle handle, float pitch);
  void SetLoop(VoiceHandle handle, bool loop);
  /// Jumps to `position` seconds (already wrapped or clamped by the caller).
  void Seek(VoiceHandle handle, double position);

  /// Voices playing now (not stopped, not paused), one-shots included.
  int playingVoiceCount() const;

 private:
  struct Meta {
    std::uint32_t generation = 1;
    bool inUse = false;
    bool oneShot = false;
    std::uint64_t startOrder = 0;
  };

  Voice* Get(VoiceHandle handle);
  bool Running(const Voice& v) const;
  void Sync(std::size_t index);
  void Advance();
  std::size_t NewEntry();

  Runtime& rt_;
  Runtime::HookId hook_ = 0;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Voice> voices_;  // contiguous so a backend can scan them in one pass
  std::vector<Meta> meta_;
  std::vector<std::size_t> freeEntries_;
  std::vector<std::size_t> ranDry_;
  std::uint64_t nextStartOrder_ = 1;
  int oneShotCount_ = 0;
  float listenerVolume_ = 1.0f;
  bool listenerPaused_ = false;
  int enabledListeners_ = 0;
};

}  // namespace engine
