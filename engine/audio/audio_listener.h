#pragma once

#include "engine/core/component.h"

namespace engine {

/// The ears of the scene, usually on the camera. Sound is 2D, so where it sits does not
/// matter; the statics set the current runtime's overall volume and pause.
class AudioListener final : public Component {
 public:
  AudioListener() = default;

  /// Overall volume, 0–1 (clamped).
  static float volume();
  static void SetVolume(float volume);
  /// While true every sound holds where it is (AudioSource::isPlaying stays true), and
  /// sounds started meanwhile wait; false lets them all go on.
  static bool pause();
  static void SetPause(bool paused);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace engine
