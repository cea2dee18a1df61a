#include "engine/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

namespace engine {
namespace {

// Mixed calls, so a seed must fix every kind of draw and their interleaving.
std::vector<double> Draws(std::uint32_t seed) {
  Random::InitState(seed);
  std::vector<double> out;
  for (int i = 0; i < 50; ++i) {
    out.push_back(Random::Range(0, 1000));
    out.push_back(Random::Range(-3.0f, 3.0f));
    out.push_back(Random::Value());
  }
  return out;
}

TEST(RandomTest, SameSeedReplaysTheSameSequence) {
  const auto first = Draws(1234);
  Draws(99);  // disturb the generator in between
  EXPECT_EQ(Draws(1234), first);
  EXPECT_NE(Draws(1235), first);
}

TEST(RandomTest, KnownSeedGivesKnownDraws) {
  // mt19937 output is fixed by the C++ standard and the range mapping is ours, so these
  // values hold with any standard library; replays recorded elsewhere depend on that.
  // Seed 5489 yields 3499211612, 581869302, 3890346734 first.
  Random::InitState(5489);
  EXPECT_EQ(Random::Range(INT_MIN, INT_MAX), 1351727963);
  EXPECT_FLOAT_EQ(Random::Value(), 2272926.0f / 16777215.0f);
  EXPECT_EQ(Random::Range(0, 10), 9);
}

struct IntRangeCase {
  int min;
  int max;
  int expectedLow;   // smallest value allowed
  int expectedHigh;  // largest value allowed
};

class RandomIntRangeTest : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(RandomIntRangeTest, StaysWithinBounds) {
  const IntRangeCase c = GetParam();
  Random::InitState(7);
  for (int i = 0; i < 20000; ++i) {
    const int v = Random::Range(c.min, c.max);
    ASSERT_GE(v, c.expectedLow) << "draw " << i;
    ASSERT_LE(v, c.expectedHigh) << "draw " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomIntRangeTest,
                         ::testing::Values(IntRangeCase{0, 10, 0, 9}, IntRangeCase{-5, 5, -5, 4},
                                           IntRangeCase{0, 1, 0, 0},
                                           IntRangeCase{3, 3, 3, 3},    // empty range gives min
                                           IntRangeCase{5, 1, 5, 5},    // reversed gives min
                                           IntRangeCase{INT_MIN, INT_MAX, INT_MIN, INT_MAX - 1},
                                           IntRangeCase{INT_MAX - 2, INT_MAX, INT_MAX - 2, INT_MAX - 1}));

TEST(RandomTest, IntRangeReachesEveryValueIncludingTheLast) {
  // Catches an off-by-one that never returns max-1, or one that returns max.
  Random::InitState(42);
  std::set<int> seen;
  for (int i = 0; i < 5000; ++i) seen.insert(Random::Range(-2, 3));
  EXPECT_EQ(seen, (std::set<int>{-2, -1, 0, 1, 2}));
}

TEST(RandomTest, IntRangeIsRoughlyUniform) {
  // A modulo-biased or shifted mapping shows up as lopsided buckets long before this limit.
  Random::InitState(3);
  int counts[6] = {};
  constexpr int kDraws = 60000;
  for (int i = 0; i < kDraws; ++i) ++counts[Random::Range(0, 6)];
  for (int c : counts) EXPECT_NEAR(c, kDraws / 6, kDraws / 60);
}

struct FloatRangeCase {
  float min;
  float max;
  float low;
  float high;
};

class RandomFloatRangeTest : public ::testing::TestWithParam<FloatRangeCase> {};

TEST_P(RandomFloatRangeTest, StaysWithinBothEnds) {
  const FloatRangeCase c = GetParam();
  Random::InitState(11);
  float seenLow = c.high;
  float seenHigh = c.low;
  for (int i = 0; i < 20000; ++i) {
    const float v = Random::Range(c.min, c.max);
    ASSERT_GE(v, c.low) << "draw " << i;
    ASSERT_LE(v, c.high) << "draw " << i;
    seenLow = std::min(seenLow, v);
    seenHigh = std::max(seenHigh, v);
  }
  // Spread over the whole range, not stuck near one end.
  const float width = c.high - c.low;
  EXPECT_LE(seenLow, c.low + width * 0.01f);
  EXPECT_GE(seenHigh, c.high - width * 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Cases, RandomFloatRangeTest,
                         ::testing::Values(FloatRangeCase{0.0f, 1.0f, 0.0f, 1.0f},
                                           FloatRangeCase{-2.5f, 2.5f, -2.5f, 2.5f},
                                           FloatRangeCase{0.1f, 0.3f, 0.1f, 0.3f},
                                           FloatRangeCase{5.0f, 1.0f, 1.0f, 5.0f},  // reversed
                                           FloatRangeCase{-3.0e38f, 3.0e38f, -3.0e38f, 3.0e38f}));

TEST(RandomTest, FloatRangeWithEqualEndsGivesThatValue) {
  Random::InitState(1);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(RandomTest, ValueStaysInUnitInterval) {
  Random::InitState(8);
  for (int i = 0; i < 20000; ++i) {
    const float v = Random::Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
  }
}

}  // namespace
}  // namespace engine
