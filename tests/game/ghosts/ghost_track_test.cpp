#include "game/ghosts/ghost_track.h"

#include <gtest/gtest.h>

namespace {

// A run that rides right at 10 m/s, stops and rolls back 5 m at 2 s, then goes on.
GhostTrack RollBackRun() {
  std::vector<RunPose> poses;
  for (int i = 0; i <= 20; ++i) poses.push_back({i * 0.1f, i * 1.0f, 0.0f, 0.0f});        // 0..20 m by 2 s
  for (int i = 1; i <= 5; ++i) poses.push_back({2.0f + i * 0.1f, 20.0f - i, 0.0f, 0.0f});  // back to 15 m
  for (int i = 1; i <= 20; ++i) poses.push_back({2.5f + i * 0.1f, 15.0f + i, 0.0f, 0.0f}); // on to 35 m
  return GhostTrack(std::move(poses), 4.5);
}

TEST(GhostTrack, TheTimeAtADistanceIsTheFirstTimeItWasReached) {
  const GhostTrack t = RollBackRun();
  struct Case {
    float x;
    double time;
  };
  // 18 m was reached on the way out at 1.8 s, not again at 2.8 s after the roll back.
  for (const Case c : {Case{0.0f, 0.0}, Case{-4.0f, 0.0}, Case{5.5f, 0.55}, Case{18.0f, 1.8},
                       Case{20.0f, 2.0}, Case{25.0f, 3.5}, Case{35.0f, 4.5}}) {
    const auto at = t.TimeAtDistance(c.x);
    ASSERT_TRUE(at) << c.x;
    EXPECT_NEAR(*at, c.time, 1e-4) << c.x;
  }
  EXPECT_FALSE(t.TimeAtDistance(35.5f)) << "past the run's furthest point";
}

TEST(GhostTrack, TheDeltaIsAheadNegativeBehindPositive) {
  const GhostTrack t = RollBackRun();
  EXPECT_NEAR(*t.Delta(0.8, 10.0f), -0.2, 1e-4);  // at 10 m 0.2 s sooner than the run
  EXPECT_NEAR(*t.Delta(1.5, 10.0f), 0.5, 1e-4);
  EXPECT_FALSE(GhostTrack({}, 0.0).Delta(1.0, 1.0f));
}

TEST(GhostTrack, TheGhostIsThereUntilItsFinish) {
  const GhostTrack t = RollBackRun();
  const auto mid = t.PoseAt(0.25);
  ASSERT_TRUE(mid);
  EXPECT_NEAR(mid->x, 2.5f, 1e-4);
  EXPECT_NEAR(t.PoseAt(2.3)->x, 17.0f, 1e-4);
  EXPECT_TRUE(t.PoseAt(4.5));
  EXPECT_FALSE(t.PoseAt(4.6)) << "gone after its finish";
  EXPECT_FALSE(t.PoseAt(-0.1));
}

}  // namespace
