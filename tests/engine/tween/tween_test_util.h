#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/core/runtime.h"
#include "engine/tween/tweens.h"

namespace engine::testing {

/// A runtime per test, with frame helpers.
class TweenFixture : public ::testing::Test {
 protected:
  void Run(int frames, double seconds) {
    for (int i = 0; i < frames; ++i) rt.Tick(seconds);
  }

  /// A float the test owns, tweened linearly unless the test says otherwise.
  TweenPtr FloatTo(float& value, float end, float duration) {
    return Tweens::To([&value] { return value; }, [&value](float v) { value = v; }, end, duration)
        ->SetEase(Ease::Linear);
  }

  Runtime rt;
};

/// Calls hooks from inside the frame: Update runs before the tweens advance, LateUpdate after.
class FrameProbe final : public Component {
 public:
  std::function<void()> onUpdate;
  std::function<void()> onLateUpdate;

 protected:
  void Update() override {
    if (onUpdate) onUpdate();
  }
  void LateUpdate() override {
    if (onLateUpdate) onLateUpdate();
  }
};

/// Distance between two angles in degrees, taking the wrap at 360 into account.
inline float AngleGap(float a, float b) {
  const float d = std::fmod(std::fabs(a - b), 360.0f);
  return std::min(d, 360.0f - d);
}

}  // namespace engine::testing
