#pragma once

#include "engine/core/component.h"
#include "engine/tween/tween.h"

// Wobbles its object once each time it appears, to draw the eye to a button.
class UiAnimate : public engine::Component {
 public:
  float shakeAngle = 10.0f;
  float shakeDuration = 1.0f;

  void ShakeButton();

 protected:
  void OnEnable() override;

 private:
  engine::SequencePtr shake_;
};
