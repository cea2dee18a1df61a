#include "engine/tween/ease.h"

#include <cmath>
#include <numbers>

namespace engine {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kHalfPi = kPi / 2.0;
constexpr double kTwoPi = kPi * 2.0;

double OutBounce(double t) {
  if (t < 1.0 / 2.75) return 7.5625 * t * t;
  if (t < 2.0 / 2.75) {
    t -= 1.5 / 2.75;
    return 7.5625 * t * t + 0.75;
  }
  if (t < 2.5 / 2.75) {
    t -= 2.25 / 2.75;
    return 7.5625 * t * t + 0.9375;
  }
  t -= 2.625 / 2.75;
  return 7.5625 * t * t + 0.984375;
}

double InBounce(double t) { return 1.0 - OutBounce(1.0 - t); }

// Phase shift that makes an elastic swing of amplitude `a` start from zero.
double ElasticShift(double& a, double p) {
  if (a < 1.0) {
    a = 1.0;
    return p / 4.0;
  }
  return p / kTwoPi * std::asin(1.0 / a);
}

double Shape(Ease ease, double t, double s, double period) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0 - std::cos(t * kHalfPi);
    case Ease::OutSine:
      return std::sin(t * kHalfPi);
    case Ease::InOutSine:
      return -0.5 * (std::cos(kPi * t) - 1.0);
    case Ease::InQuad:
      return t * t;
    case Ease::OutQuad:
      return -t * (t - 2.0);
    case Ease::InOutQuad:
      t *= 2.0;
      if (t < 1.0) return 0.5 * t * t;
      t -= 1.0;
      return -0.5 * (t * (t - 2.0) - 1.0);
    case Ease::InCubic:
      return t * t * t;
    case Ease::OutCubic:
      t -= 1.0;
      return t * t * t + 1.0;
    case Ease::InOutCubic:
      t *= 2.0;
      if (t < 1.0) return 0.5 * t * t * t;
      t -= 2.0;
      return 0.5 * (t * t * t + 2.0);
    case Ease::InQuart:
      return t * t * t * t;
    case Ease::OutQuart:
      t -= 1.0;
      return -(t * t * t * t - 1.0);
    case Ease::InOutQuart:
      t *= 2.0;
      if (t < 1.0) return 0.5 * t * t * t * t;
      t -= 2.0;
      return -0.5 * (t * t * t * t - 2.0);
    case Ease::InQuint:
      return t * t * t * t * t;
    case Ease::OutQuint:
      t -= 1.0;
      return t * t * t * t * t + 1.0;
    case Ease::InOutQuint:
      t *= 2.0;
      if (t < 1.0) return 0.5 * t * t * t * t * t;
      t -= 2.0;
      return 0.5 * (t * t * t * t * t + 2.0);
    case Ease::InExpo:
      return std::pow(2.0, 10.0 * (t - 1.0));
    case Ease::OutExpo:
      return 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
      t *= 2.0;
      if (t < 1.0) return 0.5 * std::pow(2.0, 10.0 * (t - 1.0));
      return 0.5 * (2.0 - std::pow(2.0, -10.0 * (t - 1.0)));
    case Ease::InCirc:
      return -(std::sqrt(1.0 - t * t) - 1.0);
    case Ease::OutCirc:
      t -= 1.0;
      return std::sqrt(1.0 - t * t);
    case Ease::InOutCirc:
      t *= 2.0;
      if (t < 1.0) return -0.5 * (std::sqrt(1.0 - t * t) - 1.0);
      t -= 2.0;
      return 0.5 * (std::sqrt(1.0 - t * t) + 1.0);
    case Ease::InElastic: {
      const double p = period == 0.0 ? 0.3 : period;
      double a = s;
      const double shift = ElasticShift(a, p);
      t -= 1.0;
      return -(a * std::pow(2.0, 10.0 * t) * std::sin((t - shift) * kTwoPi / p));
    }
    case Ease::OutElastic: {
      const double p = period == 0.0 ? 0.3 : period;
      double a = s;
      const double shift = ElasticShift(a, p);
      return a * std::pow(2.0, -10.0 * t) * std::sin((t - shift) * kTwoPi / p) + 1.0;
    }
    case Ease::InOutElastic: {
      const double p = period == 0.0 ? 0.3 * 1.5 : period;
      double a = s;
      const double shift = ElasticShift(a, p);
      t = t * 2.0 - 1.0;
      if (t < 0.0) return -0.5 * (a * std::pow(2.0, 10.0 * t) * std::sin((t - shift) * kTwoPi / p));
      return a * std::pow(2.0, -10.0 * t) * std::sin((t - shift) * kTwoPi / p) * 0.5 + 1.0;
    }
    case Ease::InBack:
      return t * t * ((s + 1.0) * t - s);
    case Ease::OutBack:
      t -= 1.0;
      return t * t * ((s + 1.0) * t + s) + 1.0;
    case Ease::InOutBack:
      s *= 1.525;
      t *= 2.0;
      if (t < 1.0) return 0.5 * (t * t * ((s + 1.0) * t - s));
      t -= 2.0;
      return 0.5 * (t * t * ((s + 1.0) * t + s) + 2.0);
    case Ease::InBounce:
      return InBounce(t);
    case Ease::OutBounce:
      return OutBounce(t);
    case Ease::InOutBounce:
      if (t < 0.5) return InBounce(t * 2.0) * 0.5;
      return OutBounce(t * 2.0 - 1.0) * 0.5 + 0.5;
  }
  return t;
}

}  // namespace

float Evaluate(Ease ease, float t, float overshootOrAmplitude, float period) {
  // The formulas only meet their end points up to rounding (Expo never reaches 0 at all);
  // a tween must land exactly on its start and end values.
  // A NaN time reads as the start rather than spreading into the tweened value.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  return static_cast<float>(Shape(ease, t, overshootOrAmplitude, period));
}

std::string_view EaseName(Ease ease) {
  switch (ease) {
    case Ease::Linear:
      return "Linear";
    case Ease::InSine:
      return "InSine";
    case Ease::OutSine:
      return "OutSine";
    case Ease::InOutSine:
      return "InOutSine";
    case Ease::InQuad:
      return "InQuad";
    case Ease::OutQuad:
      return "OutQuad";
    case Ease::InOutQuad:
      return "InOutQuad";
    case Ease::InCubic:
      return "InCubic";
    case Ease::OutCubic:
      return "OutCubic";
    case Ease::InOutCubic:
      return "InOutCubic";
    case Ease::InQuart:
      return "InQuart";
    case Ease::OutQuart:
      return "OutQuart";
    case Ease::InOutQuart:
      return "InOutQuart";
    case Ease::InQuint:
      return "InQuint";
    case Ease::OutQuint:
      return "OutQuint";
    case Ease::InOutQuint:
      return "InOutQuint";
    case Ease::InExpo:
      return "InExpo";
    case Ease::OutExpo:
      return "OutExpo";
    case Ease::InOutExpo:
      return "InOutExpo";
    case Ease::InCirc:
      return "InCirc";
    case Ease::OutCirc:
      return "OutCirc";
    case Ease::InOutCirc:
      return "InOutCirc";
    case Ease::InElastic:
      return "InElastic";
    case Ease::OutElastic:
      return "OutElastic";
    case Ease::InOutElastic:
      return "InOutElastic";
    case Ease::InBack:
      return "InBack";
    case Ease::OutBack:
      return "OutBack";
    case Ease::InOutBack:
      return "InOutBack";
    case Ease::InBounce:
      return "InBounce";
    case Ease::OutBounce:
      return "OutBounce";
    case Ease::InOutBounce:
      return "InOutBounce";
  }
  return "Unknown";
}

}  // namespace engine
