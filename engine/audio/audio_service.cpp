/*
 * Keeps the engine's own state for each voice and pushes changes to a swappable device. Voice
 * setters change an entry in voices_ and then call Sync, which hands the backend the voice and
 * whether it should be sounding now. Advance runs from a frame-start hook: it moves positions on,
 * wraps or ends them, then polls the device for sounds that finished early or for its loss.
 * voices_ and meta_ run in parallel, and a handle is an index into both plus a generation that
 * must match, so calls through an outdated handle do nothing.
 */
#include "engine/audio/audio_service.h"

#include "engine/audio/null_audio_backend.h"
#include "engine/audio/openal_backend.h"
#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace engine {
namespace {

// Float frame times summed in double land a hair short of round numbers.
constexpr double kEndTolerance = 1e-9;

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}

// Tries an explicit null request first, then OpenAL, then falls back to the silent backend if no
// device opens. The result is never null, so the rest of the class uses backend_ without a check.
std::unique_ptr<AudioBackend> OpenBackend() {
  const std::string mode = Env("RAMPLINE_AUDIO");
  if (mode == "null") {
    Log::Info("audio: null backend (RAMPLINE_AUDIO=null)");
    return std::make_unique<NullAudioBackend>();
  }
  if (!mode.empty() && mode != "openal") {
    Log::Warningf("audio: RAMPLINE_AUDIO='{}' is neither 'openal' nor 'null'; trying OpenAL", mode);
  }
  std::string why;
  if (auto al = OpenAlBackend::Open(Env("RAMPLINE_AUDIO_DEVICE"), &why)) {
    Log::Infof("audio: OpenAL on '{}'", al->deviceName());
    return al;
  }
  Log::Warningf("audio: {}; sound is off (null backend)", why);
  return std::make_unique<NullAudioBackend>();
}

}  // namespace

// The backend opens in the initializer list, so it is in place before the hook can call Advance.
AudioService::AudioService(Runtime& rt) : rt_(rt), backend_(OpenBackend()) {
  hook_ = rt_.AddHook(Phase::FrameStart, [this] { Advance(); });
}

// The hook goes first because its lambda captures this. Free entries are skipped: ReleaseVoice
// already released them on the device.
AudioService::~AudioService() {
  rt_.RemoveHook(hook_);
  for (std::size_t i = 0; i < meta_.size(); ++i) {
    if (meta_[i].inUse) backend_->Release(i);
  }
}

void AudioService::UseBackend(std::unique_ptr<AudioBackend> backend) {
  if (!backend) backend = std::make_unique<NullAudioBackend>();
  // The old device goes once the new one has every voice, so nothing is left unmirrored.
  std::unique_ptr<AudioBackend> old = std::move(backend_);
  backend_ = std::move(backend);
  // The new device knows nothing of earlier calls, so the listener gain and each voice in use are
  // sent again.
  backend_->SetListenerGain(listenerVolume_);
  for (std::size_t i = 0; i < meta_.size(); ++i) {
    if (meta_[i].inUse) Sync(i);
  }
  if (old) {
    for (std::size_t i = 0; i < meta_.size(); ++i) {
      if (meta_[i].inUse) old->Release(i);
    }
  }
}

void AudioService::SetListenerVolume(float volume) {
  if (!(volume >= 0.0f)) volume = 0.0f;  // also catches NaN
  listenerVolume_ = std::min(volume, 1.0f);
  backend_->SetListenerGain(listenerVolume_);
}

void AudioService::SetListenerPaused(bool paused) {
  // The pause is not stored per voice; Running reads it, so a change must be synced to each voice
  // in use. Voice states stay as they were, and lifting the pause resumes just those still
  // Playing.
  if (paused == listenerPaused_) return;
  listenerPaused_ = paused;
  for (std::size_t i = 0; i < meta_.size(); ++i) {
    if (meta_[i].inUse) Sync(i);
  }
}

void AudioService::ListenerEnabled(bool enabled) {
  enabledListeners_ += enabled ? 1 : -1;
  if (enabled && enabledListeners_ > 1) {
    Log::Warningf("audio: {} AudioListeners are enabled; there should be exactly one", enabledListeners_);
  }
}

// --- Voices -----------------------------------------------------------------------------

std::size_t AudioService::NewEntry() {
  if (!freeEntries_.empty()) {
    const std::size_t i = freeEntries_.back();
    freeEntries_.pop_back();
    return i;
  }
  voices_.emplace_back();
  meta_.emplace_back();
  return voices_.size() - 1;
}

// The entry may be a recycled one, so the voice is reset. Its generation is left alone because
// ReleaseVoice already raised it.
VoiceHandle AudioService::CreateVoice() {
  const std::size_t i = NewEntry();
  voices_[i] = Voice{};
  meta_[i].inUse = true;
  meta_[i].oneShot = false;
  return {static_cast<std::uint32_t>(i), meta_[i].generation};
}

void AudioService::ReleaseVoice(VoiceHandle handle) {
  if (!Get(handle)) return;
  Meta& m = meta_[handle.index];
  // One-shot entries never go on freeEntries_, which keeps oneShotCount_ equal to the number that
  // exist.
  if (m.oneShot) {
    // One-shot voices stay in the pool; the handle just stops naming this one.
    Stop(handle);
    ++m.generation;
    return;
  }
  backend_->Release(handle.index);
  voices_[handle.index] = Voice{};
  m.inUse = false;
  // Raised before the entry can be reused, so leftover copies of this handle fail in Find.
  ++m.generation;
  freeEntries_.push_back(handle.index);
}

// Picks a stopped one-shot voice, else a new entry while fewer than kOneShotVoices exist, else the
// busy one with the lowest startOrder. With all 16 playing or paused, the 17th sound cuts off the
// one started longest ago. meta_.size() stands for "none found" in both indexes.
VoiceHandle AudioService::StartOneShot(std::shared_ptr<const AudioClip> clip, float gain, float pitch, bool held) {
  std::size_t chosen = meta_.size();
  std::size_t oldest = meta_.size();
  for (std::size_t i = 0; i < meta_.size(); ++i) {
    if (!meta_[i].inUse || !meta_[i].oneShot) continue;
    if (voices_[i].state == VoiceState::Stopped) {
      chosen = i;
      break;
    }
    if (oldest == meta_.size() || meta_[i].startOrder < meta_[oldest].startOrder) oldest = i;
  }
  if (chosen == meta_.size()) {
    if (oneShotCount_ < kOneShotVoices) {
      chosen = NewEntry();
      voices_[chosen] = Voice{};
      meta_[chosen].inUse = true;
      meta_[chosen].oneShot = true;
      ++oneShotCount_;
    } else {
      // oldest is a real index here: the limit is reached and the scan met no stopped voice, so it
      // passed busy ones.
      chosen = oldest;
    }
  }
  // A fresh generation, so whoever held the slot before no longer controls it.
  ++meta_[chosen].generation;
  const VoiceHandle handle{static_cast<std::uint32_t>(chosen), meta_[chosen].generation};
  Start(handle, std::move(clip), 0.0, false, gain, pitch, held);
  return handle;
}

const Voice* AudioService::Find(VoiceHandle handle) const {
  if (!handle || handle.index >= meta_.size()) return nullptr;
  const Meta& m = meta_[handle.index];
  return m.inUse && m.generation == handle.generation ? &voices_[handle.index] : nullptr;
}

Voice* AudioService::Get(VoiceHandle handle) { return const_cast<Voice*>(Find(handle)); }

bool AudioService::Running(const Voice& v) const {
  // The clip test also protects Advance, which dereferences v.clip once this returns true.
  return v.state == VoiceState::Playing && !v.held && !listenerPaused_ && v.pitch > 0.0f && v.clip;
}

void AudioService::Sync(std::size_t index) { backend_->Sync(index, voices_[index], Running(voices_[index])); }

void AudioService::Start(VoiceHandle handle, std::shared_ptr<const AudioClip> clip, double position, bool loop,
                         float gain, float pitch, bool held) {
  Voice* v = Get(handle);
  if (!v) return;
  if (!clip) {
    Stop(handle);
    return;
  }
  v->clip = std::move(clip);
  v->position = position;
  v->loop = loop;
  v->gain = gain;
  v->pitch = pitch;
  v->held = held;
  v->state = VoiceState::Playing;
  // Tells the backend to reposition even when the same clip is already playing.
  ++v->seekSerial;
  // Stamped on each start, so startOrder gives the age of the current sound, not of the entry.
  meta_[handle.index].startOrder = nextStartOrder_++;
  Sync(handle.index);
}

void AudioService::Stop(VoiceHandle handle) {
  Voice* v = Get(handle);
  if (!v) return;
  // Stopping a voice already at rest leaves seekSerial alone, so repeated stops don't read as
  // seeks.
  const bool moved = v->state != VoiceState::Stopped || v->position != 0.0;
  v->state = VoiceState::Stopped;
  v->position = 0.0;
  if (moved) ++v->seekSerial;
  Sync(handle.index);
}

// A paused voice keeps its position because Advance skips voices that aren't Running.
void AudioService::SetPaused(VoiceHandle handle, bool paused) {
  Voice* v = Get(handle);
  if (!v || v->state == VoiceState::Stopped) return;
  const VoiceState next = paused ? VoiceState::Paused : VoiceState::Playing;
  if (v->state == next) return;
  v->state = next;
  Sync(handle.index);
}

void AudioService::SetHeld(VoiceHandle handle, bool held) {
  Voice* v = Get(handle);
  if (!v || v->held == held) return;
  v->held = held;
  Sync(handle.index);
}

void AudioService::SetGain(VoiceHandle handle, float gain) {
  Voice* v = Get(handle);
  if (!v || v->gain == gain) return;
  v->gain = gain;
  Sync(handle.index);
}

void AudioService::SetPitch(VoiceHandle handle, float pitch) {
  Voice* v = Get(handle);
  if (!v || v->pitch == pitch) return;
  v->pitch = pitch;
  Sync(handle.index);
}

void AudioService::SetLoop(VoiceHandle handle, bool loop) {
  Voice* v = Get(handle);
  if (!v || v->loop == loop) return;
  v->loop = loop;
  Sync(handle.index);
}

void AudioService::Seek(VoiceHandle handle, double position) {
  Voice* v = Get(handle);
  if (!v) return;
  v->position = position;
  ++v->seekSerial;
  Sync(handle.index);
}

// Looks at state alone, so voices frozen by a hold, a listener pause or pitch 0 still count.
int AudioService::playingVoiceCount() const {
  int n = 0;
  for (std::size_t i = 0; i < meta_.size(); ++i) {
    if (meta_[i].inUse && voices_[i].state == VoiceState::Playing) ++n;
  }
  return n;
}

// --- Clock ------------------------------------------------------------------------------

void AudioService::Advance() {
  // Unscaled: a time scale of 0 (the pause menu, slow motion) must not stop the music.
  const double dt = rt_.time().unscaledDeltaTime;
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    if (!meta_[i].inUse || !Running(v)) continue;
    const double length = v.clip->lengthSeconds();
    v.position += dt * v.pitch;
    // Ends a sound that is short of its length by rounding alone: with length 1.0, a position of
    // 0.9999999995 counts as finished instead of lasting another frame.
    if (v.position + kEndTolerance < length) continue;
    if (v.loop) {
      // fmod keeps the overshoot: length 2.0 and position 2.5 give 0.5. A position let through by
      // the tolerance, such as 1.9999999995, comes back unchanged, and the next line turns it into
      // 0. seekSerial stays put because the device loops by itself.
      v.position = std::fmod(v.position, length);
      if (v.position + kEndTolerance >= length) v.position = 0.0;
    } else {
      v.state = VoiceState::Stopped;
      v.position = 0.0;
      ++v.seekSerial;
      Sync(i);
    }
  }

  ranDry_.clear();
  // Polled after the clock has moved, so voices that ended above are already Stopped when the
  // backend looks at them.
  if (!backend_->Poll(voices_, ranDry_)) {
    Log::Warning("audio: the audio device was lost; sound is off (null backend)");
    UseBackend(std::make_unique<NullAudioBackend>());
    return;
  }
  // The device finished a sound the frame clock still had going: it fell behind real
  // time (a long frame is capped at maximumDeltaTime). The device is right here.
  for (std::size_t i : ranDry_) {
    if (i >= meta_.size() || !meta_[i].inUse) continue;
    Voice& v = voices_[i];
    if (v.state != VoiceState::Playing || v.loop) continue;
    v.state = VoiceState::Stopped;
    v.position = 0.0;
    ++v.seekSerial;
    Sync(i);
  }
}

}  // namespace engine
