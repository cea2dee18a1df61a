#pragma once

#include "engine/core/component.h"

// Spins its object clockwise by a fixed step every frame (loading rings, shine behind a
// prize). The step is per frame on purpose: it reads the same at any time scale.
class UISpinRotate : public engine::Component {
 public:
  static constexpr float kDegreesPerFrame = 3.0f;

 protected:
  void Update() override;
};
