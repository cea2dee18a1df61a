/*
 * Turns component calls into commands on voices owned by the shared AudioService. The main voice
 * is created by the first Play and kept until OnDestroy; before that, pendingTime_ holds any seek.
 * One-shots borrow pooled voices, remembered in oneShots_ with their volume scale so later volume,
 * pitch and pause changes reach them too. Voices can be taken away by newer one-shots, so stale
 * handles are expected and pruned.
 */
#include "engine/audio/audio_source.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Looked up on first use and cached; service_ is mutable so const getters can fill it.
AudioService& AudioSource::service() const {
  if (!service_) service_ = &gameObject().runtime().GetService<AudioService>();
  return *service_;
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warningf("AudioSource on '{}': {} ignored, the source is disabled or its object is inactive", name(), what);
  return false;
}

// Drops handles whose voice has ended or now belongs to another sound, which keeps the list from
// growing with each one-shot. Paused ones stay, since UnPause must still reach them.
void AudioSource::PruneOneShots() {
  AudioService& s = service();
  std::erase_if(oneShots_, [&](const OneShot& o) {
    const Voice* v = s.Find(o.voice);
    return !v || v->state == VoiceState::Stopped;
  });
}

// Needs clip_ to be set. For a 3 s clip, 7.5 becomes 1.5 when looping and 3 otherwise.
double AudioSource::Wrap(double seconds) const {
  const double length = clip_->lengthSeconds();
  if (loop_) {
    seconds = std::fmod(seconds, length);
    return seconds < 0.0 ? 0.0 : seconds;
  }
  return std::min(seconds, length);
}

// --- Settings ---------------------------------------------------------------------------

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  if (clip == clip_) return;
  clip_ = std::move(clip);
  pendingTime_ = 0.0;
  // Stop leaves the old clip on the voice; the next Play replaces it through Start.
  if (main_) service().Stop(main_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (main_) service().SetLoop(main_, loop);
}

void AudioSource::SetVolume(float volume) {
  volume_ = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f;  // NaN lands on 0 too
  if (!main_ && oneShots_.empty()) return;
  AudioService& s = service();
  if (main_) s.SetGain(main_, MainGain());
  // Each one-shot keeps its own scale: volume 0.5 with scale 0.4 gives gain 0.2.
  for (const OneShot& o : oneShots_) s.SetGain(o.voice, MainGain() * o.scale);
}

void AudioSource::SetPitch(float pitch) {
  // Written as a negated test so NaN is caught along with negative values. The warning appears
  // once per source.
  if (!(pitch >= 0.0f)) {
    if (!warnedPitch_) {
      warnedPitch_ = true;
      Log::Warningf("AudioSource on '{}': pitch {} is not allowed; using 0", name(), pitch);
    }
    pitch = 0.0f;
  }
  pitch_ = pitch;
  if (!main_ && oneShots_.empty()) return;
  AudioService& s = service();
  if (main_) s.SetPitch(main_, pitch_);
  for (const OneShot& o : oneShots_) s.SetPitch(o.voice, pitch_);
}

void AudioSource::SetMute(bool mute) {
  mute_ = mute;
  // The volume is unchanged; the call is made to push MainGain again, which now reflects the mute
  // flag.
  SetVolume(volume_);
}

// --- Position ---------------------------------------------------------------------------

float AudioSource::time() const {
  if (main_) {
    if (const Voice* v = service().Find(main_)) return static_cast<float>(v->position);
  }
  return static_cast<float>(pendingTime_);
}

void AudioSource::SetTime(float seconds) {
  if (!clip_) {
    Log::Warningf("AudioSource on '{}': time set with no clip", name());
    return;
  }
  if (!(seconds >= 0.0f)) {
    Log::Warningf("AudioSource on '{}': time {} is not allowed; using 0", name(), seconds);
    seconds = 0.0f;
  }
  // With a main voice the position is stored there even while it is stopped, and Play picks it up.
  const double t = Wrap(seconds);
  if (main_) {
    service().Seek(main_, t);
  } else {
    pendingTime_ = t;
  }
}

bool AudioSource::isPlaying() const {
  if (!main_ && oneShots_.empty()) return false;
  const AudioService& s = service();
  auto playing = [&](VoiceHandle h) {
    const Voice* v = s.Find(h);
    return v && v->state == VoiceState::Playing;
  };
  if (main_ && playing(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), [&](const OneShot& o) { return playing(o.voice); });
}

// --- Control ----------------------------------------------------------------------------

void AudioSource::Play() {
  if (!CanPlay("Play")) return;
  if (!clip_) {
    Log::Warningf("AudioSource on '{}': Play with no clip", name());
    return;
  }
  AudioService& s = service();
  double from = 0.0;
  // A new voice starts from the pending seek, a stopped one from its own position. A voice that is
  // playing or paused leaves from at 0, so Play restarts it.
  if (!main_) {
    main_ = s.CreateVoice();
    from = pendingTime_;
  } else if (const Voice* v = s.Find(main_); v && v->state == VoiceState::Stopped) {
    from = v->position;  // a seek made while stopped
  }
  pendingTime_ = 0.0;
  // Passing the application pause as held means a Play made during it stays silent until
  // OnApplicationPause(false).
  s.Start(main_, clip_, from, loop_, MainGain(), pitch_, gameObject().runtime().applicationPaused());
}

void AudioSource::Pause() {
  if (!main_ && oneShots_.empty()) return;
  AudioService& s = service();
  if (main_) s.SetPaused(main_, true);
  for (const OneShot& o : oneShots_) s.SetPaused(o.voice, true);
}

// Stopped voices are unaffected, because SetPaused ignores them.
void AudioSource::UnPause() {
  if (!main_ && oneShots_.empty()) return;
  AudioService& s = service();
  if (main_) s.SetPaused(main_, false);
  for (const OneShot& o : oneShots_) s.SetPaused(o.voice, false);
}

void AudioSource::Stop() {
  pendingTime_ = 0.0;
  if (!main_ && oneShots_.empty()) return;
  AudioService& s = service();
  if (main_) s.Stop(main_);
  // Stopped one-shot voices go back to the shared pool.
  for (const OneShot& o : oneShots_) s.Stop(o.voice);
  oneShots_.clear();
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip) {
    Log::Errorf("AudioSource on '{}': PlayOneShot was called with a null clip", name());
    return;
  }
  if (!CanPlay("PlayOneShot")) return;
  // Negative and NaN scales become 0: the one-shot runs silently.
  if (!(volumeScale >= 0.0f)) volumeScale = 0.0f;
  PruneOneShots();
  AudioService& s = service();
  const VoiceHandle h =
      s.StartOneShot(clip, MainGain() * volumeScale, pitch_, gameObject().runtime().applicationPaused());
  oneShots_.push_back({h, volumeScale});
}

// --- Lifecycle --------------------------------------------------------------------------

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

// Stop returns the one-shots to the pool, then the main voice is released. Clearing main_ makes
// later calls behave as if no voice had been created.
void AudioSource::OnDestroy() {
  Stop();
  if (main_) service().ReleaseVoice(main_);
  main_ = {};
}

// Held is separate from paused, so a source the game had paused is still paused after the
// application resumes.
void AudioSource::OnApplicationPause(bool paused) {
  if (!main_ && oneShots_.empty()) return;
  AudioService& s = service();
  if (main_) s.SetHeld(main_, paused);
  for (const OneShot& o : oneShots_) s.SetHeld(o.voice, paused);
}

}  // namespace engine
