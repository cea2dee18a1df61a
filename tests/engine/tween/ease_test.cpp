/*
 * Checks the easing curves, which map a time from 0 to 1 to a progress value. The parameterized
 * tests hold rules that apply to all of kAllEases: exact ends, clamped input and finite values.
 * The remaining tests compare chosen curves with known numbers, with each other through mirror and
 * join identities, and with their expected shape, such as rising steadily, bouncing or
 * overshooting. Curves are sampled at small fixed steps, and EaseName labels the failures.
 */
#include "engine/tween/ease.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

class EveryEaseTest : public ::testing::TestWithParam<Ease> {};

TEST_P(EveryEaseTest, LandsExactlyOnBothEnds) {
  const Ease e = GetParam();
  // Compared without tolerance, which a bare formula may miss: the exponential curve that gives
  // 2^-5 at the middle would still give 2^-10, about 0.001, at time 0.
  EXPECT_EQ(Evaluate(e, 0.0f), 0.0f);
  EXPECT_EQ(Evaluate(e, 1.0f), 1.0f);
  // Parameters move the middle of the curve, never its ends.
  EXPECT_EQ(Evaluate(e, 0.0f, 3.0f, 0.1f), 0.0f);
  EXPECT_EQ(Evaluate(e, 1.0f, 3.0f, 0.1f), 1.0f);
}

TEST_P(EveryEaseTest, TimeOutsideTheLoopClampsAndNanReadsAsTheStart) {
  const Ease e = GetParam();
  EXPECT_EQ(Evaluate(e, -0.25f), 0.0f);
  EXPECT_EQ(Evaluate(e, 1.5f), 1.0f);
  // NaN fails every ordered comparison, so it can slip through a clamp written with them; the
  // expected result is the start value.
  EXPECT_EQ(Evaluate(e, std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

TEST_P(EveryEaseTest, IsFiniteEverywhereInside) {
  const Ease e = GetParam();
  for (int i = 1; i < 1000; ++i) {
    const float v = Evaluate(e, static_cast<float>(i) / 1000.0f);
    ASSERT_TRUE(std::isfinite(v)) << EaseName(e) << " at " << i;
    // The limits are wide on purpose, since overshooting curves may leave 0 to 1. They catch a
    // curve that blows up, not one that is slightly off.
    ASSERT_GT(v, -2.0f) << EaseName(e) << " at " << i;
    ASSERT_LT(v, 3.0f) << EaseName(e) << " at " << i;
  }
}

// The ease name becomes part of the test name, so it must be unique and made of characters that
// GoogleTest accepts there.
INSTANTIATE_TEST_SUITE_P(All, EveryEaseTest, ::testing::ValuesIn(kAllEases),
                         [](const ::testing::TestParamInfo<Ease>& info) { return std::string(EaseName(info.param)); });

struct KnownPoint {
  Ease ease;
  float t;
  float expected;
};

// The expected values are worked out independently of Evaluate. For example, InOutCubic at 0.75 is
// 1 - 0.5^3 / 2 = 0.9375, and InBounce at 0.5 is 1 minus OutBounce at 0.5, 1 - 0.765625 =
// 0.234375.
TEST(EaseTest, MatchesTheClosedFormsAtKnownPoints) {
  const KnownPoint cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
      {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::InBounce, 0.5f, 0.234375f},
  };
  for (const KnownPoint& c : cases) {
    EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
  }
}

// Three variants of one curve that must satisfy the same mirror and join identities.
struct Family {
  Ease in;
  Ease out;
  Ease inOut;
};

// Out is In played backwards, and InOut is In then Out squeezed into each half.
TEST(EaseTest, OutMirrorsInAndInOutJoinsThem) {
  const Family families[] = {
      {Ease::InSine, Ease::OutSine, Ease::InOutSine},    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
      {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic}, {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
      {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint}, {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
      {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
  };
  for (const Family& f : families) {
    for (int i = 1; i < 100; ++i) {
      const float t = static_cast<float>(i) / 100.0f;
      ASSERT_NEAR(Evaluate(f.out, t), 1.0f - Evaluate(f.in, 1.0f - t), 2e-5f) << EaseName(f.out) << " at " << t;
      // The first half plays In at double speed and half height, the second half plays Out on top
      // of it. For the quadratic at t = 0.25 this gives 0.5 * 0.5^2 = 0.125, the value in the
      // table above.
      const float joined = t < 0.5f ? 0.5f * Evaluate(f.in, 2.0f * t) : 0.5f + 0.5f * Evaluate(f.out, 2.0f * t - 1.0f);
      ASSERT_NEAR(Evaluate(f.inOut, t), joined, 2e-5f) << EaseName(f.inOut) << " at " << t;
    }
  }
  // Back's InOut uses a stronger overshoot, so only its symmetry holds.
  for (int i = 1; i < 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    ASSERT_NEAR(Evaluate(Ease::OutBack, t), 1.0f - Evaluate(Ease::InBack, 1.0f - t), 2e-5f) << t;
    // Symmetry about the point (0.5, 0.5): the values at t and 1 - t must add up to 1.
    ASSERT_NEAR(Evaluate(Ease::InOutBack, t), 1.0f - Evaluate(Ease::InOutBack, 1.0f - t), 2e-5f) << t;
  }
}

TEST(EaseTest, PolynomialFamiliesNeverTurnBack) {
  // Back, Elastic and Bounce are left out because they turn back along the way.
  const Ease monotone[] = {Ease::Linear,     Ease::InSine,    Ease::OutSine,    Ease::InOutSine, Ease::InQuad,
                           Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic,    Ease::OutCubic,  Ease::InOutCubic,
                           Ease::InQuart,    Ease::OutQuart,  Ease::InOutQuart, Ease::InQuint,   Ease::OutQuint,
                           Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,    Ease::InOutExpo, Ease::InCirc,
                           Ease::OutCirc,    Ease::InOutCirc};
  for (Ease e : monotone) {
    float previous = 0.0f;
    for (int i = 1; i <= 1000; ++i) {
      const float v = Evaluate(e, static_cast<float>(i) / 1000.0f);
      // Equal neighbours are allowed, because flat stretches near an end can round to the same
      // float. Starting previous at 0 also rules out negative values.
      ASSERT_GE(v, previous) << EaseName(e) << " at " << i;
      ASSERT_LE(v, 1.0f) << EaseName(e) << " at " << i;
      previous = v;
    }
  }
}

TEST(EaseTest, BounceStaysInsideWhileBackAndElasticOvershoot) {
  // The two bounce limits start at the opposite ends of the range, so the first samples replace
  // them and the result reflects the curve.
  float bounceMin = 1.0f, bounceMax = 0.0f, inBackMin = 0.0f, outBackMax = 0.0f, outElasticMax = 0.0f;
  for (int i = 1; i < 1000; ++i) {
    const float t = static_cast<float>(i) / 1000.0f;
    for (Ease e : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
      bounceMin = std::min(bounceMin, Evaluate(e, t));
      bounceMax = std::max(bounceMax, Evaluate(e, t));
    }
    // InBack is t^2 * (2.70158t - 1.70158), lowest near t = 0.42 with a value of about -0.1.
    // OutBack is its mirror image, hence the peak of 1.1 expected below.
    inBackMin = std::min(inBackMin, Evaluate(Ease::InBack, t));
    outBackMax = std::max(outBackMax, Evaluate(Ease::OutBack, t));
    outElasticMax = std::max(outElasticMax, Evaluate(Ease::OutElastic, t));
  }
  EXPECT_GE(bounceMin, 0.0f);
  EXPECT_LE(bounceMax, 1.0f);
  // The usual 1.70158 overshoot is chosen to dip by 10%.
  EXPECT_NEAR(inBackMin, -0.1f, 0.001f);
  EXPECT_NEAR(outBackMax, 1.1f, 0.001f);
  EXPECT_GT(outElasticMax, 1.05f);
}

TEST(EaseTest, OvershootAndPeriodShapeTheCurve) {
  for (int i = 1; i < 100; ++i) {
    const float t = static_cast<float>(i) / 100.0f;
    // Without overshoot Back is a plain cubic.
    ASSERT_NEAR(Evaluate(Ease::InBack, t, 0.0f), Evaluate(Ease::InCubic, t), 1e-6f) << t;
    // With an overshoot of 0, the Back formula t^2 * ((s + 1)t - s) shrinks to t^3, and its mirror
    // to the Out cubic.
    ASSERT_NEAR(Evaluate(Ease::OutBack, t, 0.0f), Evaluate(Ease::OutCubic, t), 1e-6f) << t;
  }
  // A shorter period swings more often around the end value.
  auto crossings = [](float period) {
    int count = 0;
    // The curve starts at 0, below the end value, so the first crossing is counted as well.
    bool above = false;
    for (int i = 1; i < 2000; ++i) {
      const bool now = Evaluate(Ease::OutElastic, static_cast<float>(i) / 2000.0f, 1.0f, period) > 1.0f;
      // Counts changes of side between neighbouring samples, so the 2000 steps must stay much
      // finer than a swing or crossings would be missed.
      if (now != above) ++count;
      above = now;
    }
    return count;
  };
  EXPECT_GT(crossings(0.1f), crossings(0.3f));
  EXPECT_EQ(crossings(0.0f), crossings(0.3f)) << "period 0 means the usual 0.3";
}

TEST(EaseTest, EveryEaseHasItsOwnName) {
  for (size_t i = 0; i < kAllEases.size(); ++i) {
    // Starting j after i compares each pair once and never a name with itself.
    for (size_t j = i + 1; j < kAllEases.size(); ++j) {
      EXPECT_NE(EaseName(kAllEases[i]), EaseName(kAllEases[j]));
    }
  }
  EXPECT_EQ(EaseName(Ease::InOutQuad), "InOutQuad");
}

}  // namespace
}  // namespace engine
