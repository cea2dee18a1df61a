/*
 * Drives transform tweens with fixed frame steps and compares the transform with values worked out
 * by hand. A test gives the fixture's object a starting pose, creates tweens on it, advances some
 * frames, then reads position, rotation or scale back. SetUp selects linear ease, so a plain move,
 * turn or scale stands at the same fraction of its range as of its duration. Frame counts
 * therefore matter as much as end values: changing a duration or a step shifts the expected
 * numbers.
 */
#include "engine/tween/transform_tweens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "tests/engine/tween/tween_test_util.h"

namespace engine {
namespace {

using testing::AngleGap;

class TransformTweenTest : public testing::TweenFixture {
 protected:
  void SetUp() override {
    // Must come before a test creates its tweens. The built-in default is OutQuad, which is at 75%
    // of the range halfway through, so the midway values below would not match.
    Tweens::Settings().defaultEase = Ease::Linear;
    go = rt.CreateObject("rider");
  }
  Transform& tr() { return go->transform(); }

  // Null until SetUp has run, and tr() dereferences it unchecked. Once a test destroys the object,
  // tr() must not be used again.
  GameObject* go = nullptr;
};

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

// Same orientation (q and -q are the same turn).
void ExpectSameRotation(const glm::quat& a, const glm::quat& b) {
  // For unit quaternions the absolute dot product is the cosine of half the angle between them, so
  // 1e-5 lets about half a degree pass.
  EXPECT_NEAR(std::abs(glm::dot(a, b)), 1.0f, 1e-5f) << "rotations differ";
}

TEST_F(TransformTweenTest, MoveTweensWorldAndLocalPositions) {
  GameObject* parent = rt.CreateObject("parent");
  parent->transform().SetPosition({10.0f, 0.0f, 0.0f});
  tr().SetParent(&parent->transform(), false);
  // The child starts at world x 10, taken from its parent, so halfway to 12 is 11. A tween that
  // mixed up local and world space would start from 0 and show 6.
  DOMove(tr(), {12.0f, 4.0f, 0.0f}, 1.0f);
  Run(5, 0.1);
  ExpectNear(tr().position(), {11.0f, 2.0f, 0.0f});
  Run(5, 0.1);
  EXPECT_EQ(tr().position(), glm::vec3(12.0f, 4.0f, 0.0f));

  // Runs from local (2, 4, 0), where the world move left the child. The parent still adds 10 on x,
  // so local x 0 reads as world x 10.
  DOLocalMove(tr(), {0.0f, -4.0f, 1.0f}, 1.0f);
  Run(10, 0.1);
  EXPECT_EQ(tr().localPosition(), glm::vec3(0.0f, -4.0f, 1.0f));
  ExpectNear(tr().position(), {10.0f, -4.0f, 1.0f});
}

TEST_F(TransformTweenTest, AxisMovesLeaveTheOtherAxesFree) {
  DOMoveX(tr(), 4.0f, 1.0f);
  DOMoveY(tr(), -2.0f, 0.5f);
  Run(2, 0.1);
  // Game code moves the object on z meanwhile: neither tween may undo that.
  glm::vec3 p = tr().position();
  // Only z is changed. x and y are written back as the tweens left them, about 0.8 and -0.8 after
  // 0.2 s.
  p.z = 7.0f;
  tr().SetPosition(p);
  Run(8, 0.1);
  EXPECT_EQ(tr().position(), glm::vec3(4.0f, -2.0f, 7.0f));

  DOLocalMoveZ(tr(), 1.0f, 0.2f);
  // Relative, so 2 is added to the x of 4 reached above and the tween ends at 6, while the z tween
  // beside it goes to an absolute 1.
  DOLocalMoveX(tr(), 2.0f, 0.2f)->SetRelative();
  Run(2, 0.1);
  EXPECT_EQ(tr().localPosition(), glm::vec3(6.0f, -2.0f, 1.0f));
}

// Angles are in degrees about z. The expected ones are given within one turn, so they are compared
// through AngleGap and not by plain subtraction.
struct RotateCase {
  const char* name;
  float startZ;
  float endZ;
  RotateMode mode;
  float quarterZ;  // after a quarter of the tween
  float halfZ;
  float finalZ;
};

class RotateModeTest : public TransformTweenTest, public ::testing::WithParamInterface<RotateCase> {};

TEST_P(RotateModeTest, TurnsTheWayTheModeSays) {
  const RotateCase c = GetParam();
  tr().SetEulerAngles({0.0f, 0.0f, c.startZ});
  DORotate(tr(), {0.0f, 0.0f, c.endZ}, 1.0f, c.mode);
  // Five steps of 0.05 s are a quarter of the one-second tween; the next five reach the half and
  // the last ten the end.
  Run(5, 0.05);
  EXPECT_LT(AngleGap(tr().eulerAngles().z, c.quarterZ), 1e-3f) << "got " << tr().eulerAngles().z;
  Run(5, 0.05);
  EXPECT_LT(AngleGap(tr().eulerAngles().z, c.halfZ), 1e-3f) << "got " << tr().eulerAngles().z;
  Run(10, 0.05);
  EXPECT_LT(AngleGap(tr().eulerAngles().z, c.finalZ), 1e-3f) << "got " << tr().eulerAngles().z;
}

// Quarter and half values tell apart modes that share an end. From 350 to 10, Fast climbs 20
// degrees and passes 355, while FastBeyond360 goes back 340 and passes 350 - 85 = 265. For 750,
// Fast folds the target to 30 and is at 7.5 after a quarter, while FastBeyond360 is at 187.5 and
// reaches 375, read as 15, by the half.
INSTANTIATE_TEST_SUITE_P(
    Modes, RotateModeTest,
    ::testing::Values(
        RotateCase{"FastTakesTheShortWayUp", 350.0f, 10.0f, RotateMode::Fast, 355.0f, 0.0f, 10.0f},
        RotateCase{"FastTakesTheShortWayDown", 10.0f, 350.0f, RotateMode::Fast, 5.0f, 0.0f, 350.0f},
        RotateCase{"FastFoldsBigAngles", 0.0f, 750.0f, RotateMode::Fast, 7.5f, 15.0f, 30.0f},
        RotateCase{"BeyondTurnsTheLiteralAngle", 0.0f, 750.0f, RotateMode::FastBeyond360, 187.5f, 15.0f, 30.0f},
        RotateCase{"BeyondGoesTheLongWay", 350.0f, 10.0f, RotateMode::FastBeyond360, 265.0f, 180.0f, 10.0f},
        RotateCase{"WorldAddAdds", 90.0f, 720.0f, RotateMode::WorldAxisAdd, 270.0f, 90.0f, 90.0f},
        RotateCase{"LocalAddAdds", 30.0f, -90.0f, RotateMode::LocalAxisAdd, 7.5f, 345.0f, 300.0f}),
    [](const ::testing::TestParamInfo<RotateCase>& info) { return std::string(info.param.name); });

TEST_F(TransformTweenTest, AdditiveModesTurnAboutWorldOrOwnAxes) {
  GameObject* other = rt.CreateObject("other");
  const glm::quat start = QuatFromEuler({0.0f, 0.0f, 90.0f});
  tr().SetRotation(start);
  other->transform().SetRotation(start);
  DORotate(tr(), {90.0f, 0.0f, 0.0f}, 0.5f, RotateMode::WorldAxisAdd);
  DORotate(other->transform(), {90.0f, 0.0f, 0.0f}, 0.5f, RotateMode::LocalAxisAdd);
  Run(5, 0.1);
  // Quaternion products apply the right factor first. turn * start therefore turns about the world
  // x axis after the starting pose, and start * turn about the object's own x axis. The 90 degree
  // start about z makes the two results differ, so swapped modes would fail.
  const glm::quat turn = QuatFromEuler({90.0f, 0.0f, 0.0f});
  ExpectSameRotation(tr().rotation(), turn * start);
  ExpectSameRotation(other->transform().rotation(), start * turn);
}

TEST_F(TransformTweenTest, LocalRotateWorksInTheParentsFrameAndRelativeAdds) {
  GameObject* parent = rt.CreateObject("parent");
  parent->transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
  tr().SetParent(&parent->transform(), false);
  // Local 45 under a parent turned by 30 gives world 75.
  DOLocalRotate(tr(), {0.0f, 0.0f, 45.0f}, 0.5f);
  Run(5, 0.1);
  EXPECT_LT(AngleGap(tr().localEulerAngles().z, 45.0f), 1e-3f);
  EXPECT_LT(AngleGap(tr().eulerAngles().z, 75.0f), 1e-3f);

  // The target is now a world angle, so the local angle has to become 90 - 30 = 60.
  DORotate(tr(), {0.0f, 0.0f, 90.0f}, 0.5f);
  Run(5, 0.1);
  EXPECT_LT(AngleGap(tr().eulerAngles().z, 90.0f), 1e-3f);
  EXPECT_LT(AngleGap(tr().localEulerAngles().z, 60.0f), 1e-3f);

  // Relative adds to the current world angle: 90 + 100 = 190.
  DORotate(tr(), {0.0f, 0.0f, 100.0f}, 0.5f)->SetRelative();
  Run(5, 0.1);
  EXPECT_LT(AngleGap(tr().eulerAngles().z, 190.0f), 1e-3f);
}

TEST_F(TransformTweenTest, ScaleTweensTheLocalScale) {
  DOScale(tr(), 3.0f, 0.5f);
  Run(5, 0.1);
  EXPECT_EQ(tr().localScale(), glm::vec3(3.0f));
  DOScaleY(tr(), 1.0f, 0.5f);
  // Waits out the y tween: its delay ends 1 s from here and it runs 0.5 s more, which is the 5 +
  // 10 frames below. Until then x and z must stay at 3.
  DOScale(tr(), glm::vec3(2.0f, 9.0f, 2.0f), 0.5f)->SetDelay(1.0f);
  Run(5, 0.1);
  EXPECT_EQ(tr().localScale(), glm::vec3(3.0f, 1.0f, 3.0f));
  Run(10, 0.1);
  EXPECT_EQ(tr().localScale(), glm::vec3(2.0f, 9.0f, 2.0f));
}

struct PunchCase {
  float elasticity;
  // With elasticity 1 the swing also goes to the far side of the start; with 0 it stays on the
  // side of the kick.
  bool swingsPastTheStart;
};

class PunchTest : public TransformTweenTest, public ::testing::WithParamInterface<PunchCase> {};

TEST_P(PunchTest, KicksOutAndSettlesExactlyWhereItStarted) {
  const PunchCase c = GetParam();
  tr().SetLocalScale(glm::vec3(1.0f));
  DOPunchScale(tr(), glm::vec3(0.5f, 0.5f, 0.0f), 1.0f, 6, c.elasticity);
  float highest = 1.0f, lowest = 1.0f;
  // 200 steps of 0.005 s cover the whole second, finely enough to catch the peaks that the bounds
  // below rely on.
  for (int i = 0; i < 200; ++i) {
    rt.Tick(0.005);
    highest = std::max(highest, tr().localScale().x);
    lowest = std::min(lowest, tr().localScale().x);
    // The punch has no z part, so z may not drift even by rounding.
    ASSERT_EQ(tr().localScale().z, 1.0f);
  }
  EXPECT_EQ(tr().localScale(), glm::vec3(1.0f));
  EXPECT_GT(highest, 1.35f);
  // 1.5 is the start plus the full strength of 0.5, which the kick may not exceed. The lower bound
  // of 1.35 asks for at least 70% of it.
  EXPECT_LE(highest, 1.5f);
  if (c.swingsPastTheStart) {
    EXPECT_LT(lowest, 0.8f);
  } else {
    EXPECT_GE(lowest, 1.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Elasticity, PunchTest, ::testing::Values(PunchCase{1.0f, true}, PunchCase{0.0f, false}));

TEST_F(TransformTweenTest, PunchPositionReturnsToTheStart) {
  tr().SetLocalPosition({1.0f, 2.0f, 3.0f});
  // Ten swings a second over 0.4 s: four half-swings, the first peaking an eighth in.
  DOPunchPosition(tr(), {0.0f, 1.0f, 0.0f}, 0.4f);
  // The swing is at its peak, but the strength has already faded by the eighth of the time that
  // has passed: 2 + 1 * (1 - 0.125) = 2.875.
  Run(1, 0.05);
  ExpectNear(tr().localPosition(), {1.0f, 2.875f, 3.0f});
  Run(7, 0.05);
  EXPECT_EQ(tr().localPosition(), glm::vec3(1.0f, 2.0f, 3.0f));
}

TEST_F(TransformTweenTest, CatmullRomPathStartsHerePassesEveryWaypointAndEndsOnTheLast) {
  tr().SetPosition({-1.0f, 0.0f, 0.0f});
  const std::vector<glm::vec3> waypoints = {{2.0f, 3.0f, 0.0f}, {5.0f, -1.0f, 0.0f}, {8.0f, 2.0f, 0.0f}};
  DOPath(tr(), waypoints, 2.0f, PathType::CatmullRom);
  std::vector<glm::vec3> trail;
  for (int i = 0; i < 2000; ++i) {
    rt.Tick(0.001);
    trail.push_back(tr().position());
  }
  // The first sample is taken after one millisecond of movement, so it is only near the start,
  // which is not itself in the waypoint list.
  ExpectNear(trail.front(), {-1.0f, 0.0f, 0.0f}, 0.05f);
  EXPECT_EQ(tr().position(), waypoints.back());
  for (const glm::vec3& w : waypoints) {
    float closest = 1e9f;
    for (const glm::vec3& p : trail) closest = std::min(closest, glm::length(p - w));
    // The straight legs add up to about 13.5 units in 2 s, or roughly 0.007 per frame, so a curve
    // that passes through a waypoint leaves a sample well within 0.01 of it.
    EXPECT_LT(closest, 0.01f) << "missed waypoint " << w.x << "," << w.y;
  }
  // Equal times cover equal lengths of path (each window summed frame by frame, so the
  // bends do not shorten what is measured).
  float shortest = 1e9f, longest = 0.0f;
  for (size_t i = 0; i + 100 <= trail.size(); i += 100) {
    float window = 0.0f;
    // Starts at i + 1 so that a window holds 99 steps between its own 100 samples and windows
    // share none.
    for (size_t j = i + 1; j < i + 100; ++j) window += glm::length(trail[j] - trail[j - 1]);
    shortest = std::min(shortest, window);
    longest = std::max(longest, window);
  }
  EXPECT_LT(longest / shortest, 1.05f);
}

TEST_F(TransformTweenTest, LinearPathMovesAtConstantSpeedAlongStraightSegments) {
  // 3 along x, then 4 along y: 7 units in 1.4 s, so 5 units per second.
  DOPath(tr(), {{3.0f, 0.0f, 0.0f}, {3.0f, 4.0f, 0.0f}}, 1.4f);
  Run(4, 0.1);
  ExpectNear(tr().position(), {2.0f, 0.0f, 0.0f});
  // 0.7 s at 5 units per second is 3.5 units: the 3 along x are used up and 0.5 is left for y, so
  // the corner costs no time.
  Run(3, 0.1);
  ExpectNear(tr().position(), {3.0f, 0.5f, 0.0f});
  Run(7, 0.1);
  EXPECT_EQ(tr().position(), glm::vec3(3.0f, 4.0f, 0.0f));
}

TEST_F(TransformTweenTest, RelativeAndLocalPathsAndIncrementalLoops) {
  GameObject* parent = rt.CreateObject("parent");
  parent->transform().SetPosition({0.0f, 10.0f, 0.0f});
  tr().SetParent(&parent->transform(), false);
  tr().SetLocalPosition({1.0f, 0.0f, 0.0f});
  // Relative waypoints are offsets from the start (1, 0, 0), so the first loop ends at (2, 1, 0).
  // Incremental carries on from there with the same offset and ends at (3, 2, 0).
  DOLocalPath(tr(), {{1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}, 0.2f)->SetRelative()->SetLoops(2, LoopType::Incremental);
  Run(2, 0.1);
  EXPECT_EQ(tr().localPosition(), glm::vec3(2.0f, 1.0f, 0.0f));
  Run(2, 0.1);
  ExpectNear(tr().localPosition(), {3.0f, 2.0f, 0.0f});
  ExpectNear(tr().position(), {3.0f, 12.0f, 0.0f});
}

TEST_F(TransformTweenTest, PathWithoutWaypointsStaysPutAndSaysSo) {
  ScopedLogCapture log;
  tr().SetPosition({4.0f, 4.0f, 0.0f});
  // An empty list still returns a usable handle. It logs a message, leaves the position alone and
  // is no longer active once its time is over.
  auto t = DOPath(tr(), {}, 0.2f);
  EXPECT_TRUE(log->Contains("without waypoints"));
  Run(3, 0.1);
  EXPECT_EQ(tr().position(), glm::vec3(4.0f, 4.0f, 0.0f));
  EXPECT_FALSE(t->IsActive());
}

TEST_F(TransformTweenTest, DOKillStopsOnlyThisTransformsTweens) {
  GameObject* other = rt.CreateObject("other");
  DOMoveX(tr(), 10.0f, 1.0f);
  DOScale(tr(), 2.0f, 1.0f);
  auto keep = DOMoveX(other->transform(), 10.0f, 1.0f);
  Run(2, 0.1);
  EXPECT_TRUE(Tweens::IsTweening(&tr()));
  // Returns how many tweens it ended, here the move and the scale. x stays at the 2 it had reached
  // after 0.2 s.
  EXPECT_EQ(DOKill(tr()), 2);
  Run(2, 0.1);
  EXPECT_NEAR(tr().position().x, 2.0f, 1e-4f);
  EXPECT_NEAR(other->transform().position().x, 4.0f, 1e-4f);
  // Jumps to the end inside the call, without waiting for a frame, and ends the tween as well.
  EXPECT_EQ(DOComplete(other->transform()), 1);
  EXPECT_EQ(other->transform().position().x, 10.0f);
  EXPECT_FALSE(keep->IsActive());
}

TEST_F(TransformTweenTest, DestroyingTheObjectMidTweenEndsEveryKindSilently) {
  GameObject* parent = rt.CreateObject("parent");
  tr().SetParent(&parent->transform(), false);
  int callbacks = 0;
  auto count = [&] { ++callbacks; };
  std::vector<TweenPtr> tweens = {
      DOMove(tr(), {5.0f, 0.0f, 0.0f}, 1.0f),
      DOLocalMoveY(tr(), 5.0f, 1.0f),
      DORotate(tr(), {0.0f, 0.0f, 90.0f}, 1.0f),
      DOScale(tr(), 2.0f, 1.0f),
      DOPunchScale(tr(), glm::vec3(1.0f), 1.0f),
      DOPath(tr(), {{1.0f, 1.0f, 0.0f}, {2.0f, 0.0f, 0.0f}}, 1.0f, PathType::CatmullRom),
  };
  for (const TweenPtr& t : tweens) {
    t->OnComplete(count)->OnUpdate([&callbacks, t] {
      // The object is gone after 0.4 s, so an elapsed time above 0.5 can only come from a tween
      // that went on living. Ordinary updates before that are not counted.
      if (t->Elapsed() > 0.5f) ++callbacks;
    });
  }
  Run(3, 0.1);
  // Destroying the parent takes the child with it, at the end of the frame.
  Destroy(parent);
  Run(1, 0.1);
  for (const TweenPtr& t : tweens) EXPECT_FALSE(t->IsActive());
  // Runs well past the one-second durations, so a surviving tween would have completed and been
  // counted.
  Run(10, 0.1);
  EXPECT_EQ(callbacks, 0);
  EXPECT_EQ(Tweens::ActiveCount(), 0);
}

}  // namespace
}  // namespace engine
