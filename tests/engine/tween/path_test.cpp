/*
 * Checks paths through waypoints, straight or curved, that are addressed by travelled distance, by
 * fraction of the length or by segment. The parameterized tests demand from both path types that
 * waypoints are hit exactly and that equal distances give equal travel along the curve. The rest
 * cover length measurement, smooth joins and input with too few or repeated points. Distances come
 * from the path itself through Length and DistanceOfPoint and are fed back into PointAtDistance.
 */
#include "engine/tween/path.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// Unevenly spaced on purpose: the third and fourth points are 0.5 apart, while the other gaps
// range from about 3.6 to 5.1.
const std::vector<glm::vec3> kBends = {
    {0.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 0.0f}, {5.0f, -1.0f, 1.0f}, {5.5f, -1.0f, 1.0f}, {8.0f, 2.0f, 0.0f}};

class PathTypeTest : public ::testing::TestWithParam<PathType> {};

TEST_P(PathTypeTest, PassesExactlyThroughEveryPoint) {
  const TweenPath path(kBends, GetParam());
  for (size_t i = 0; i < kBends.size(); ++i) {
    // Goes from waypoint to distance and back, compared without tolerance, so rounding in the
    // measured length must not move a waypoint.
    EXPECT_EQ(path.PointAtDistance(path.DistanceOfPoint(i)), kBends[i]) << "point " << i;
    // Segment i joins points i and i + 1, so there is one segment fewer than there are points.
    if (i + 1 < kBends.size()) {
      EXPECT_EQ(path.PointOnSegment(i, 0.0f), kBends[i]);
      EXPECT_EQ(path.PointOnSegment(i, 1.0f), kBends[i + 1]);
    }
  }
  EXPECT_EQ(path.PointAtFraction(0.0f), kBends.front());
  EXPECT_EQ(path.PointAtFraction(1.0f), kBends.back());
  EXPECT_EQ(path.PointAtFraction(-3.0f), kBends.front()) << "clamped";
  EXPECT_EQ(path.PointAtFraction(4.0f), kBends.back()) << "clamped";
}

// Arc travelled between two distances, measured with short chords so bends do not shorten it.
float Travelled(const TweenPath& path, float from, float to) {
  float sum = 0.0f;
  glm::vec3 previous = path.PointAtDistance(from);
  for (int i = 1; i <= 50; ++i) {
    const glm::vec3 p = path.PointAtDistance(from + (to - from) * static_cast<float>(i) / 50.0f);
    sum += glm::length(p - previous);
    previous = p;
  }
  return sum;
}

TEST_P(PathTypeTest, EqualStepsOfDistanceAreEqualStepsAlongTheCurve) {
  const std::vector<glm::vec3> evenlySpread = {
      {0.0f, 0.0f, 0.0f}, {2.0f, 3.0f, 0.0f}, {5.0f, -1.0f, 1.0f}, {8.0f, 2.0f, 0.0f}, {10.0f, -1.0f, 0.0f}};
  const TweenPath path(evenlySpread, GetParam(), 40);
  const float step = path.Length() / 200.0f;
  float walked = 0.0f;
  for (int i = 0; i < 200; ++i) {
    // Splitting a step into 50 chords measures the arc itself. A single chord would cut across
    // bends and look shorter than the distance asked for.
    const float arc = Travelled(path, step * static_cast<float>(i), step * static_cast<float>(i + 1));
    // Each step may be off by 3%, and the walked total below by just 1%, so errors that all lean
    // the same way are caught too.
    ASSERT_NEAR(arc, step, step * 0.03f) << "step " << i;
    walked += arc;
  }
  EXPECT_NEAR(walked, path.Length(), path.Length() * 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Types, PathTypeTest, ::testing::Values(PathType::Linear, PathType::CatmullRom),
                         [](const ::testing::TestParamInfo<PathType>& info) {
                           return std::string(info.param == PathType::Linear ? "Linear" : "CatmullRom");
                         });

TEST(TweenPathTest, LinearLengthIsTheSumOfItsSegments) {
  // The legs are 3 and 4 long. Distance 5 is therefore 2 units into the second leg, at (3, 2, 0).
  const TweenPath path({{0.0f, 0.0f, 0.0f}, {3.0f, 0.0f, 0.0f}, {3.0f, 4.0f, 0.0f}}, PathType::Linear);
  EXPECT_EQ(path.Length(), 7.0f);
  EXPECT_EQ(path.DistanceOfPoint(1), 3.0f);
  EXPECT_EQ(path.PointAtDistance(5.0f), glm::vec3(3.0f, 2.0f, 0.0f));
}

TEST(TweenPathTest, CurveLengthSettlesAsSubdivisionsGrow) {
  // The third argument sets how many chords measure a segment, so the same curve is measured
  // coarsely and then finely.
  const float coarse = TweenPath(kBends, PathType::CatmullRom, 2).Length();
  const float usual = TweenPath(kBends, PathType::CatmullRom, 10).Length();
  const float fine = TweenPath(kBends, PathType::CatmullRom, 500).Length();
  const float straight = TweenPath(kBends, PathType::Linear).Length();
  // Chords never exceed the arc they cut, so finer measuring only adds length.
  EXPECT_LT(coarse, usual);
  EXPECT_LE(usual, fine);
  EXPECT_NEAR(usual, fine, fine * 0.01f);
  EXPECT_GT(fine, straight) << "a curve through the points is longer than the straight lines";
}

TEST(TweenPathTest, CurveIsSmoothAtTheWaypoints) {
  const TweenPath path(kBends, PathType::CatmullRom);
  for (size_t i = 1; i + 1 < kBends.size(); ++i) {
    // Compares the direction just before a waypoint with the one just after it. A dot product of
    // 0.99 allows a turn of about 8 degrees. The end points are skipped, as they have a curve on
    // one side only.
    const glm::vec3 in = kBends[i] - path.PointOnSegment(i - 1, 0.999f);
    const glm::vec3 out = path.PointOnSegment(i, 0.001f) - kBends[i];
    EXPECT_GT(glm::dot(glm::normalize(in), glm::normalize(out)), 0.99f) << "corner at point " << i;
  }
}

TEST(TweenPathTest, DegeneratePathsStayFinite) {
  ScopedLogCapture log;
  const TweenPath empty({}, PathType::CatmullRom);
  EXPECT_EQ(empty.Length(), 0.0f);
  EXPECT_EQ(empty.PointAtFraction(0.5f), glm::vec3(0.0f));

  const TweenPath single({{1.0f, 2.0f, 3.0f}}, PathType::CatmullRom);
  EXPECT_EQ(single.PointAtFraction(0.7f), glm::vec3(1.0f, 2.0f, 3.0f));

  // Combines two problems: a first segment of zero length, where dividing by the length would give
  // NaN, and a subdivision count of 0, which must be reported in the log.
  const TweenPath repeated({{1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {4.0f, 1.0f, 0.0f}}, PathType::CatmullRom, 0);
  EXPECT_TRUE(log->Contains("subdivisions"));
  for (int i = 0; i <= 10; ++i) {
    const glm::vec3 p = repeated.PointAtFraction(static_cast<float>(i) / 10.0f);
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << i;
  }
  EXPECT_EQ(repeated.PointAtFraction(1.0f), glm::vec3(4.0f, 1.0f, 0.0f));
}

}  // namespace
}  // namespace engine
