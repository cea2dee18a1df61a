#pragma once

#include <array>
#include <functional>
#include <string_view>

namespace engine {

/// Shapes of a tween's progress over time (Robert Penner's equations).
enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InElastic,
  OutElastic,
  InOutElastic,
  InBack,
  OutBack,
  InOutBack,
  InBounce,
  OutBounce,
  InOutBounce,
};

/// Every ease, in declaration order; for editors, tools and exhaustive checks.
inline constexpr std::array<Ease, 31> kAllEases = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,
};

/// Overshoot of the Back eases and amplitude of the Elastic ones when none is given.
inline constexpr float kDefaultOvershoot = 1.70158f;

/// A custom progress curve: time fraction in, eased fraction out.
using EaseFunction = std::function<float(float)>;

/// Eased progress for a time fraction `t` in [0, 1]; exactly 0 at t = 0 and 1 at t = 1 for
/// every ease. `overshootOrAmplitude` shapes Back (overshoot) and Elastic (amplitude);
/// `period` shapes Elastic, 0 meaning the usual 0.3 (0.45 for InOutElastic).
float Evaluate(Ease ease, float t, float overshootOrAmplitude = kDefaultOvershoot, float period = 0.0f);

/// The ease's name as written in code ("InOutQuad").
std::string_view EaseName(Ease ease);

}  // namespace engine
