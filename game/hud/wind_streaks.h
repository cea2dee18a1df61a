#pragma once

#include "engine/core/component.h"

// The boost's rush of air: the streaks under this object race right to left across its
// rect and come round again, each at its own speed.
class WindStreaks : public engine::Component {
 public:
  // Canvas units per second of the slowest streak; later children go faster.
  float speed = 2600.0f;
  float speedStepPerStreak = 260.0f;

 protected:
  void Update() override;
};
