#pragma once

#include "engine/core/component.h"

// A button with an irregular outline: touches on the see-through parts of its picture
// pass to whatever is underneath.
class BuGuiZeButton : public engine::Component {
 public:
  static constexpr float kMinimumHitAlpha = 0.5f;

 protected:
  void Update() override;
};
