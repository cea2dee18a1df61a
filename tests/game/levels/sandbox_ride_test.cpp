// The hazards' sandbox ridden in the headless game: on the throttle every trap goes off
// behind the rider and the finish is reached; rolled through slowly, the fuse barrel's
// blast kills, and a revive from the checkpoint before it re-arms every trap.
#include "tests/app/binary_fixture.h"

#include <string>

namespace {

class SandboxRide : public BinaryTest {
 protected:
  int Count(const std::string& event) const { return static_cast<int>(Events(event).size()); }
  // Events of one name whose `key` is `value`.
  int Count(const std::string& event, const std::string& key, const std::string& value) const {
    int n = 0;
    for (const auto& e : Events(event)) n += e.value(key, "") == value ? 1 : 0;
    return n;
  }
};

TEST_F(SandboxRide, OnTheThrottleEveryTrapGoesOffBehindTheRiderAndTheFinishIsReached) {
  const RunResult run = Play("--level 901 --seconds 24", "at 3.7 down D\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_FALSE(Events("level_built").empty());
  EXPECT_EQ(Events("level_built")[0]["level"], 901);
  EXPECT_EQ(Count("player_die"), 0);
  EXPECT_EQ(Count("hazard_kill"), 0);
  EXPECT_EQ(Count("level_finished"), 1);
  EXPECT_EQ(Count("saw_path_started"), 1);
  EXPECT_EQ(Count("barrel_lit", "barrel", "FuseBarrel"), 1);
  EXPECT_EQ(Count("barrel_blown", "barrel", "FuseBarrel"), 1);
  EXPECT_EQ(Count("barrels_blown"), 1) << "the group goes up once for the rider, not once per shape";
  EXPECT_EQ(Count("brickthorns_fall"), 1);
  EXPECT_EQ(Count("brickthorn_drop"), 6) << "the row grown from its first block";
  EXPECT_EQ(Count("stone_column_moves"), 3);
  EXPECT_EQ(Count("rotate_icon_turns", "part", "Drawbridge"), 1);
  EXPECT_EQ(Count("halves_open"), 1);
}

TEST_F(SandboxRide, RolledThroughSlowlyTheBlastKillsAndARevivePutsEveryTrapBack) {
  // A short burst of throttle, then a slow roll: the saw is long gone, the barrel is not.
  const std::string script =
      "at 3.7 down D\n"
      "at 4.4 up D\n"
      "at 37.6 tap LevelRoot(Clone)/Canvas/RevivePanel/Card/ReviveBtn\n"
      "at 38.2 down D\n";
  const RunResult run = Play("--level 901 --seconds 56", script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto kills = Events("hazard_kill");
  ASSERT_EQ(kills.size(), 1u);
  EXPECT_EQ(kills[0]["hazard"], "Blast");
  EXPECT_EQ(kills[0]["type"], "Gear");
  EXPECT_EQ(Count("player_die"), 1);
  EXPECT_EQ(Count("revive_offered"), 1);
  const auto revived = Events("revived");
  ASSERT_EQ(revived.size(), 1u);
  // Back at the first checkpoint, before the saw and the barrel.
  EXPECT_NEAR(revived[0]["x"].get<double>(), 70.0 / 1.5, 1e-3);
  const double at = revived[0]["t"].get<double>();

  // What had gone off before the death goes off again after the revive.
  int sawBefore = 0, sawAfter = 0, barrelBefore = 0, barrelAfter = 0;
  for (const auto& e : Events("saw_path_started")) (e["t"].get<double>() < at ? sawBefore : sawAfter) += 1;
  for (const auto& e : Events("barrel_blown")) {
    if (e.value("barrel", "") != "FuseBarrel") continue;
    (e["t"].get<double>() < at ? barrelBefore : barrelAfter) += 1;
  }
  EXPECT_EQ(sawBefore, 1);
  EXPECT_EQ(sawAfter, 1) << "the saw that was passed is back on its arm";
  EXPECT_EQ(barrelBefore, 1);
  EXPECT_EQ(barrelAfter, 1) << "the barrel that blew is back";
  EXPECT_EQ(Count("brickthorns_fall"), 1) << "the blocks after the death had never fallen";
  EXPECT_EQ(Count("level_finished"), 1) << "on the throttle from the checkpoint to the finish";
}

}  // namespace
