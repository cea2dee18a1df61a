// The hazards' sandbox ridden in the headless game: on the throttle every trap goes off
// behind the rider and the finish is reached; ridden too slowly a trap kills, and a revive
// from the checkpoint before it re-arms every trap, in the sandbox and in a ladder level.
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
    int level;
    std::string ride;      // the input up to the death
    double reviveAt;       // the revive offer has slid in by then
    const char* death;     // the trace event of the death...
    const char* killerKey; // ...and its field naming what killed
    const char* killer;
    const char* type;      // the hazard's type, for a hazard kill
    double checkpointX;    // level x of the checkpoint the revive starts from
    const char* barrel;    // a fuse drum between that checkpoint and the death
    bool pathSaw;          // the level has the sandbox's path saw
    int sawsBefore, barrelsBefore;  // gone off before the death
    int falls;             // rows of blocks dropped in the whole ride
    double rideOn = 20.0;  // seconds from the revive to past the finish
  };
  const auto slowRoll = [](double throttleUntil) {
    return fmt::format("at 3.7 down D\nat {} up D\n", throttleUntil);
  };
  const Line lines[] = {
      {"under the saw as it comes down", 901, slowRoll(5.0), 18.3, "hazard_kill", "hazard", "PathSaw", "SawBlade", 70.0,
       "FuseBarrel", true, 1, 0, 1},
      {"past the fuse barrel as it blows", 901, slowRoll(4.8), 27.7, "hazard_kill", "hazard", "Blast", "Gear", 70.0,
       "FuseBarrel", true, 1, 1, 1},
      // A ladder level: the drum after the first checkpoint has blown and the trench's blocks
      // have fallen when the boost runs the rider into them; both are back after the revive.
      {"level 14: boosting into the trench's falling blocks", 14,
       "at 3.7 down D\nat 16.9 tap LevelRoot(Clone)/Canvas/InputPanel/Gas\nat 20.0 up D\n", 22.1, "head_hit", "with",
       "Block(Clone)", nullptr, 150.0, "FuseBarrel2", false, 0, 1, 6, 36.0},
  };
  for (const Line& line : lines) {
    SCOPED_TRACE(line.what);
    const std::string script = line.ride + fmt::format(
        "at {} tap LevelRoot(Clone)/Canvas/RevivePanel/Card/ReviveBtn\nat {} down D\n", line.reviveAt,
        line.reviveAt + 0.6);
    const RunResult run = Play(fmt::format("--level {} --seconds {}", line.level, line.reviveAt + line.rideOn), script);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto deaths = Events(line.death);
    ASSERT_EQ(deaths.size(), 1u);
    EXPECT_EQ(deaths[0][line.killerKey], line.killer);
    if (line.type) {
      EXPECT_EQ(deaths[0]["type"], line.type);
    }
    EXPECT_EQ(Count("player_die"), 1);
    const auto revived = Events("revived");
    ASSERT_EQ(revived.size(), 1u);
    // Back at the checkpoint before the traps that went off.
    EXPECT_NEAR(revived[0]["x"].get<double>(), line.checkpointX / 1.5, 1e-3);
    const double at = revived[0]["t"].get<double>();

    // What had gone off before the death goes off again after the revive.
    int sawBefore = 0, sawAfter = 0, barrelBefore = 0, barrelAfter = 0;
    for (const auto& e : Events("saw_path_started")) (e["t"].get<double>() < at ? sawBefore : sawAfter) += 1;
    for (const auto& e : Events("barrel_blown")) {
      if (e.value("barrel", "") != line.barrel) continue;
      (e["t"].get<double>() < at ? barrelBefore : barrelAfter) += 1;
    }
    EXPECT_EQ(sawBefore, line.sawsBefore);
    if (line.pathSaw) {
      EXPECT_EQ(sawAfter, 1) << "the saw that was sent is back on its arm";
    }
    EXPECT_EQ(barrelBefore, line.barrelsBefore);
    EXPECT_EQ(barrelAfter, 1) << "the barrel is back";
    EXPECT_EQ(Count("brickthorns_fall"), line.falls);
    EXPECT_EQ(Count(line.death), 1) << "on the throttle from the checkpoint nothing else kills";
    EXPECT_EQ(Count("level_finished"), 1);
  }
}

}  // namespace
