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

}  // namespace
