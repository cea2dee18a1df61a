#pragma once

#include <string>

#include "engine/core/component.h"

/// Gives a prop an audio source playing a clip of the sound manager's table, so a level
/// document can name the voice of a pile, a keg or a crowd. The source is added when the
/// prop wakes, switched off when `playOnAwake` is set (switching it on then plays it).
class PropVoice : public engine::Component {
 public:
  std::string clipName;
  float volume = 1.0f;
  bool playOnAwake = false;

 protected:
  void Awake() override;
};
