// The hazards' sandbox ridden in the headless game: on the throttle every trap goes off
// behind the rider and the finish is reached; ridden too slowly a trap kills, and a revive
// from the checkpoint before it re-arms every trap.
#include <fmt/format.h>

#include <string>

#include "tests/app/binary_fixture.h"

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

TEST_F(SandboxRide, RiddenTooSlowlyATrapKillsAndARevivePutsTheTrapsBehindTheCheckpointBack) {
  struct Line {
    const char* what;
    double throttleUntil;  // a short burst of throttle, then a slow roll
    double reviveAt;       // the revive offer has slid in by then
    const char* killer;
    const char* type;
    int sawsBefore, barrelsBefore;  // gone off before the death
  };
  const Line lines[] = {
      {"under the saw as it comes down", 5.0, 18.3, "PathSaw", "SawBlade", 1, 0},
      {"past the fuse barrel as it blows", 4.8, 27.7, "Blast", "Gear", 1, 1},
  };
  for (const Line& line : lines) {
    SCOPED_TRACE(line.what);
    const std::string script = fmt::format(
        "at 3.7 down D\nat {} up D\nat {} tap LevelRoot(Clone)/Canvas/RevivePanel/Card/ReviveBtn\nat {} down D\n",
        line.throttleUntil, line.reviveAt, line.reviveAt + 0.6);
    const RunResult run = Play(fmt::format("--level 901 --seconds {}", line.reviveAt + 20.0), script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto kills = Events("hazard_kill");
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0]["hazard"], line.killer);
    EXPECT_EQ(kills[0]["type"], line.type);
    EXPECT_EQ(Count("player_die"), 1);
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
    EXPECT_EQ(sawBefore, line.sawsBefore);
    EXPECT_EQ(sawAfter, 1) << "the saw that was sent is back on its arm";
    EXPECT_EQ(barrelBefore, line.barrelsBefore);
    EXPECT_EQ(barrelAfter, 1) << "the barrel is back";
    EXPECT_EQ(Count("brickthorns_fall"), 1);
    EXPECT_EQ(Count("hazard_kill"), 1) << "on the throttle from the checkpoint nothing else kills";
    EXPECT_EQ(Count("level_finished"), 1);
  }
}

}  // namespace
