#pragma once

#include "engine/core/component.h"

// Turns the showroom's turntable (and what stands on it) to and fro about the vertical
// axis, so the model on show catches the light from changing sides.
class ShowroomTurntable : public engine::Component {
 public:
  float baseYaw = 0.0f;      ///< degrees, the front the model faces at rest
  float swingDegrees = 16.0f;
  float periodSeconds = 9.0f;

 protected:
  void Update() override;

 private:
  float elapsed_ = 0.0f;
};
