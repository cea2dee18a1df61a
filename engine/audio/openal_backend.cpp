/*
 * Mirrors engine voices onto OpenAL sources. Slots share the service's voice indexes and remember
 * what was last sent, so Sync issues calls for gain, loop, pitch and offset only when they differ.
 * Sample data sits in buffers_, keyed by clip id and shared between voices playing the same clip.
 * Poll reports a lost device and sources that ran out, and now and then frees buffers of clips
 * that are gone. AL calls act on the current context, so Bind has to come before them, and
 * alGetError is called to clear the sticky error flag.
 */
#include "engine/audio/openal_backend.h"

#include "engine/core/log.h"

#include <AL/al.h>
#include <AL/alext.h>

#include <algorithm>

namespace engine {

// Returns null on failure, with the reason in why if the caller passed one. On success the new
// object takes over the device and context, and its destructor closes both.
std::unique_ptr<OpenAlBackend> OpenAlBackend::Open(const std::string& deviceName, std::string* why) {
  auto setWhy = [&](std::string text) {
    if (why) *why = std::move(text);
  };
  // A null name asks OpenAL for the default device.
  ALCdevice* device = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!device) {
    setWhy(deviceName.empty() ? std::string("no audio device could be opened")
                              : fmt::format("audio device '{}' could not be opened", deviceName));
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  // A context may exist yet fail to become current, so it is destroyed before the device is
  // closed.
  if (!context || alcMakeContextCurrent(context) != ALC_TRUE) {
    if (context) alcDestroyContext(context);
    alcCloseDevice(device);
    setWhy("the audio device refused a context");
    return nullptr;
  }
  return std::unique_ptr<OpenAlBackend>(new OpenAlBackend(device, context));
}

OpenAlBackend::OpenAlBackend(ALCdevice* device, ALCcontext* context) : device_(device), context_(context) {
  // The first query depends on an extension and may give null; the plain device specifier is the
  // fallback.
  const ALCchar* name = alcGetString(device_, ALC_ALL_DEVICES_SPECIFIER);
  if (!name) name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
  deviceName_ = name ? name : "";
  // Without this extension Poll has no way to notice a lost device and skips that check.
  canDetectDisconnect_ = alcIsExtensionPresent(device_, "ALC_EXT_disconnect") == ALC_TRUE;
  Bind();
  alListener3f(AL_POSITION, 0.0f, 0.0f, 0.0f);
  alListenerf(AL_GAIN, 1.0f);
  alGetError();
}

// Order matters: AL won't delete a buffer still attached to a source, so sources go first. The
// context is then made non-current before it is destroyed, and the device closes last.
OpenAlBackend::~OpenAlBackend() {
  Bind();
  for (Slot& s : slots_) {
    if (s.source) {
      alSourceStop(s.source);
      alSourcei(s.source, AL_BUFFER, 0);
      alDeleteSources(1, &s.source);
    }
  }
  for (auto& [id, b] : buffers_) alDeleteBuffers(1, &b.id);
  alGetError();
  if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
  alcDestroyContext(context_);
  alcCloseDevice(device_);
}

void OpenAlBackend::Bind() const {
  // Several runtimes (tests, tools) may each hold a device; AL calls go to the current one.
  if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
}

bool OpenAlBackend::EnsureSource(Slot& slot) {
  if (slot.source) return true;
  if (slot.sourceFailed) return false;
  // Clears any earlier error, so the check below speaks for alGenSources alone.
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR || source == 0) {
    // Remembered so that Sync doesn't ask again on each change; Release resets the slot and allows
    // another try.
    slot.sourceFailed = true;
    if (!warnedNoSource_) {
      warnedNoSource_ = true;
      Log::Warning("audio: the device has no more voices; some sounds will be silent");
    }
    return false;
  }
  // Head-relative at the origin: no panning, no distance attenuation.
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  slot.source = source;
  return true;
}

// Uploads the clip on first use and returns the same buffer afterwards. A result of 0 means
// failure and is not cached, so a later Sync tries again.
unsigned OpenAlBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  if (auto it = buffers_.find(clip->id()); it != buffers_.end()) return it->second.id;
  alGetError();
  ALuint id = 0;
  alGenBuffers(1, &id);
  if (alGetError() != AL_NO_ERROR || id == 0) {
    Log::Warningf("audio: no device buffer for clip '{}'; it will be silent", clip->name);
    return 0;
  }
  const auto pcm = clip->pcm();
  // The size is in bytes, not samples: 44100 mono samples of 16 bits make 88200.
  alBufferData(id, clip->channels() == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, pcm.data(),
               static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &id);
    Log::Warningf("audio: the device rejected clip '{}'; it will be silent", clip->name);
    return 0;
  }
  // The entry doesn't keep the clip alive; SweepBuffers relies on seeing it expire.
  buffers_[clip->id()] = Buffer{id, clip};
  return id;
}

// Detaches the buffer but keeps the source for the next sound. While attached, the buffer could
// not be deleted.
void OpenAlBackend::Unbind(Slot& slot) {
  if (slot.source && slot.bound) {
    alSourceStop(slot.source);
    alSourcei(slot.source, AL_BUFFER, 0);
  }
  slot.bound = false;
  slot.clipId = 0;
  slot.running = false;
}

void OpenAlBackend::Sync(std::size_t index, const Voice& voice, bool running) {
  Bind();
  // Slots appear when a voice is first synced, so slots_ can be shorter than the service's voice
  // list.
  if (index >= slots_.size()) slots_.resize(index + 1);
  Slot& slot = slots_[index];
  if (!voice.clip || voice.state == VoiceState::Stopped) {
    Unbind(slot);
    slot.seekSerial = voice.seekSerial;
    return;
  }
  if (!EnsureSource(slot)) return;

  bool seek = voice.seekSerial != slot.seekSerial;
  // After a stop the slot is unbound, so even the same clip is attached again here.
  if (!slot.bound || slot.clipId != voice.clip->id()) {
    const ALuint buffer = BufferFor(voice.clip);
    if (!buffer) return;
    // AL only swaps the buffer of a stopped source.
    alSourceStop(slot.source);
    alSourcei(slot.source, AL_BUFFER, static_cast<ALint>(buffer));
    slot.bound = true;
    slot.clipId = voice.clip->id();
    // A newly attached buffer starts at 0, so the voice's position must be applied whatever the
    // serial says. This is also how a voice carries on when the backend is replaced mid-sound.
    seek = true;
  }
  if (voice.gain != slot.gain) {
    alSourcef(slot.source, AL_GAIN, voice.gain);
    slot.gain = voice.gain;
  }
  if (static_cast<int>(voice.loop) != slot.loop) {
    alSourcei(slot.source, AL_LOOPING, voice.loop ? AL_TRUE : AL_FALSE);
    slot.loop = voice.loop ? 1 : 0;
  }
  // AL rejects pitch 0; a stalled voice is paused instead (running is false then).
  if (voice.pitch > 0.0f && voice.pitch != slot.pitch) {
    alSourcef(slot.source, AL_PITCH, voice.pitch);
    slot.pitch = voice.pitch;
  }
  if (seek) {
    // AL refuses an offset at or past the end; the engine ends such a voice itself.
    const double lastFrame = voice.clip->lengthSeconds() - 1.0 / voice.clip->frequency();
    alSourcef(slot.source, AL_SEC_OFFSET, static_cast<float>(std::clamp(voice.position, 0.0, lastFrame)));
    slot.seekSerial = voice.seekSerial;
  }
  ALint state = AL_INITIAL;
  // Asks the device for its state, since a source can stop by itself at the end of its buffer.
  alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
  if (running && state != AL_PLAYING) {
    alSourcePlay(slot.source);
  } else if (!running && state == AL_PLAYING) {
    alSourcePause(slot.source);
  }
  // Poll reads this to tell a source that should be sounding from one paused on purpose.
  slot.running = running;
  alGetError();
}

void OpenAlBackend::Release(std::size_t index) {
  if (index >= slots_.size()) return;
  Bind();
  Slot& slot = slots_[index];
  Unbind(slot);
  if (slot.source) alDeleteSources(1, &slot.source);
  // Forgets the cached gain, pitch and loop too, so the next voice at this index sends its
  // settings to a new source.
  slot = Slot{};
  alGetError();
}

void OpenAlBackend::SetListenerGain(float gain) {
  Bind();
  alListenerf(AL_GAIN, gain);
  alGetError();
}

bool OpenAlBackend::Poll(std::span<const Voice> voices, std::vector<std::size_t>& ranDry) {
  Bind();
  if (canDetectDisconnect_) {
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
    if (connected == ALC_FALSE) return false;
  }
  // The two lists can differ in length; only indexes present in both are compared.
  const std::size_t n = std::min(voices.size(), slots_.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Slot& slot = slots_[i];
    const Voice& v = voices[i];
    // Only voices the engine expects to be sounding can run dry. Looping ones are skipped because
    // AL restarts them itself.
    if (!slot.bound || !slot.running || v.loop || v.state != VoiceState::Playing) continue;
    ALint state = AL_PLAYING;
    alGetSourcei(slot.source, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) ranDry.push_back(i);
  }
  // Sweeping on each 120th poll spreads the cost; with one poll per frame at 60 frames a second,
  // that is every 2 seconds.
  if (++pollsSinceSweep_ >= 120) {
    pollsSinceSweep_ = 0;
    SweepBuffers();
  }
  alGetError();
  return true;
}

void OpenAlBackend::SweepBuffers() {
  // Voices hold their clip, so a clip nobody holds any more has no source attached.
  for (auto it = buffers_.begin(); it != buffers_.end();) {
    if (it->second.clip.expired()) {
      alGetError();
      alDeleteBuffers(1, &it->second.id);
      // The entry goes only if AL accepted the deletion. Otherwise it stays, and the next sweep
      // tries again.
      if (alGetError() == AL_NO_ERROR) {
        it = buffers_.erase(it);
        continue;
      }
    }
    ++it;
  }
}

// Sources that have never played and those that have finished both read as Stopped.
VoiceState OpenAlBackend::DeviceState(std::size_t index) const {
  if (index >= slots_.size() || !slots_[index].source) return VoiceState::Stopped;
  Bind();
  ALint state = AL_INITIAL;
  alGetSourcei(slots_[index].source, AL_SOURCE_STATE, &state);
  switch (state) {
    case AL_PLAYING: return VoiceState::Playing;
    case AL_PAUSED: return VoiceState::Paused;
    default: return VoiceState::Stopped;
  }
}

// Reads the device's own offset in seconds, which can differ from the engine clock's
// Voice::position.
double OpenAlBackend::DevicePosition(std::size_t index) const {
  if (index >= slots_.size() || !slots_[index].source) return 0.0;
  Bind();
  ALfloat seconds = 0.0f;
  alGetSourcef(slots_[index].source, AL_SEC_OFFSET, &seconds);
  return seconds;
}

}  // namespace engine
