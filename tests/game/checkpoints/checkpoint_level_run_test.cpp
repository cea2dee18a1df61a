// The first level played in the headless game: riding through its checkpoint.
#include "tests/app/binary_fixture.h"

#include <vector>

namespace {

using CheckpointLevelRun = BinaryTest;

TEST_F(CheckpointLevelRun, RidingThroughTheFirstLevelsCheckpointStoresItOnceAtTheSpawnHeight) {
  const RunResult run = Play("--level 1 --seconds 16", "at 4 down D\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto trace = Trace();
  std::vector<nlohmann::json> passes;
  bool spawnedAtTheLevelsSpot = false;
  for (const auto& e : trace) {
    const std::string event = e.value("event", "");
    if (event == "checkpoint_passed") passes.push_back(e);
    if (event == "rider_spawned") spawnedAtTheLevelsSpot = e["x"] == 0.0 && e["y"] == 1.5;
  }
  EXPECT_TRUE(spawnedAtTheLevelsSpot);
  ASSERT_EQ(passes.size(), 1u) << "every shape of the bike enters the zone, the checkpoint counts once";
  // The checkpoint stands at (150, 1.5) and the rider root at the spawn spot (0, 1.5),
  // scaled 1.5: the bike comes back at the checkpoint, at the height it started at.
  EXPECT_NEAR(passes[0]["x"].get<double>(), 100.0, 1e-4);
  EXPECT_NEAR(passes[0]["y"].get<double>(), 0.0, 1e-4);
}

TEST_F(CheckpointLevelRun, ARevivedBikeStartsFromRestInsteadOfShootingOff) {
  // Level 2 pulled back over the first jump: the bike lands on its back and tumbles on
  // down the level at over 10 m/s while the rider lies dead. The throttle is let go, the
  // revive taken.
  const RunResult run = Play("--level 2 --seconds 17",
                             "at 3.7 down D\nat 9.0 down S\nat 9.3 up S\nat 12.0 up D\n"
                             "at 14.0 tap LevelRoot(Clone)/Canvas/RevivePanel/Card/ReviveBtn\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto putBacks = Events("put_back");
  ASSERT_EQ(putBacks.size(), 1u) << run.output;
  const double revivedAt = putBacks[0]["t"].get<double>();
  const double putX = putBacks[0]["x"].get<double>();

  double deadSpeed = 0.0;
  int samplesAfter = 0;
  for (const auto& ride : Events("ride")) {
    const double t = ride["t"].get<double>();
    const double speed = ride["speed"].get<double>();
    if (t < revivedAt) {
      if (ride["isGameOver"].get<bool>()) deadSpeed = speed;
      continue;
    }
    ++samplesAfter;
    SCOPED_TRACE("at " + std::to_string(t) + " s");
    // Dropped from the spawn height onto the ground, nothing more; then standing still.
    EXPECT_LT(speed, 7.0);
    if (t > revivedAt + 1.0) {
      EXPECT_LT(speed, 0.5);
    }
    EXPECT_NEAR(ride["x"].get<double>(), putX, 1.0) << "the bike stays at the checkpoint";
  }
  EXPECT_GT(deadSpeed, 10.0) << "the crash must leave the bike fast for this to show anything";
  EXPECT_GE(samplesAfter, 5);
}

}  // namespace
