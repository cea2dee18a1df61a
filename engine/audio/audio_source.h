#pragma once

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_service.h"
#include "engine/core/component.h"

#include <memory>
#include <vector>

namespace engine {

/// Plays clips on its object: one main clip (play, pause, loop, seek) plus any number of
/// overlapping fire-and-forget one-shots. Positions follow the runtime's unscaled clock,
/// so a time scale of 0 does not stop sound. Disabling the component or deactivating its
/// object stops everything it plays; an application pause holds it until resume.
class AudioSource final : public Component {
 public:
  AudioSource() = default;

  /// The main clip. Setting a different one stops what the main clip was playing.
  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  void SetClip(std::shared_ptr<AudioClip> clip);
  /// Whether the main clip starts over at its end.
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  /// Linear volume 0–1 (clamped); scales the one-shots too.
  float volume() const { return volume_; }
  void SetVolume(float volume);
  /// Playback rate, 1 = normal, 2 = twice as fast and an octave up; 0 stalls the sound.
  /// Negative values are taken as 0.
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  /// Silences the source; it keeps playing and its time keeps moving.
  bool mute() const { return mute_; }
  void SetMute(bool mute);
  /// Starts the main clip whenever the component becomes enabled and active.
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool value) { playOnAwake_ = value; }
  /// Kept for scene setup code only: sound is 2D, so this has no effect.
  float spatialBlend() const { return spatialBlend_; }
  void SetSpatialBlend(float value) { spatialBlend_ = value; }

  /// Position of the main clip in seconds. Setting it seeks (a stopped source starts from
  /// there on Play); looped clips wrap, others clamp to the clip's length.
  float time() const;
  void SetTime(float seconds);
  /// True while the main clip or a one-shot is playing (not paused, not stopped). Stays
  /// true while the listener or the application holds all sound.
  bool isPlaying() const;

  /// Plays the main clip from the start, or from a position set while stopped.
  void Play();
  /// Pauses the main clip and the one-shots; UnPause continues them.
  void Pause();
  void UnPause();
  /// Stops the main clip and the one-shots; time goes back to 0.
  void Stop();
  /// Plays `clip` once at volume × `volumeScale`, over whatever is playing already.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

  void OnApplicationPause(bool paused) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    VoiceHandle voice;
    float scale;
  };

  AudioService& service() const;
  float MainGain() const { return mute_ ? 0.0f : volume_; }
  bool CanPlay(const char* what) const;
  void PruneOneShots();
  double Wrap(double seconds) const;

  std::shared_ptr<AudioClip> clip_;
  bool loop_ = false;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool mute_ = false;
  bool playOnAwake_ = true;
  float spatialBlend_ = 0.0f;
  bool warnedPitch_ = false;
  double pendingTime_ = 0.0;  // seek made before the main voice exists
  VoiceHandle main_;
  std::vector<OneShot> oneShots_;
  mutable AudioService* service_ = nullptr;
};

}  // namespace engine
