// The solo levels ridden in the headless game with scripted input: the line each
// level teaches reaches the finish, and the mistake it teaches ends in a crash.
#include "tests/app/binary_fixture.h"

#include <string>

namespace {

class LevelRide : public BinaryTest {
 protected:
  RunResult RideLevel(int level, const std::string& script, double seconds) {
    return Play("--level " + std::to_string(level) + " --seconds " + std::to_string(seconds), script);
  }
  bool Has(const std::string& name) const { return !Events(name).empty(); }
  int Count(const std::string& name) const { return static_cast<int>(Events(name).size()); }
};

// The countdown ends with GO about 3.62 s after launch (a throttle pressed before it only
// revs, and drives 0.1-0.3 s after GO); level 3 first shows the race invitation, so its
// countdown starts once "play level" is tapped.
constexpr const char* kPlayLevel = "at 0.5 tap LevelRoot(Clone)/Canvas/StartPanelPerson/BattlePage/Card/PlayBtn\n";

struct Line {
  const char* what;
  int level;
  std::string script;
  double seconds;   // a little past the finish, or past the crash
  bool finishes;    // otherwise the rider crashes
  int checkpoints;  // passed on the way
  double minRunTime = 10.0;  // the run timer at the line is at least this
  const char* killer = nullptr;  // what ends a mistake: the hazard, or what the head hit
  const char* event = nullptr;   // the trace event of the object the level is about...
  int events = 0;                // ...and how many times the ride shows it
};

TEST_F(LevelRide, EachLevelsLineReachesTheFinishAndItsMistakeCrashes) {
  const std::string boost = "tap LevelRoot(Clone)/Canvas/InputPanel/Gas\n";
  const Line lines[] = {
      {"level 1 on the throttle alone from GO", 1, "at 3.7 down D\n", 30.5, true, 1},
      // Held before GO it only revs: the run is no shorter than one started at GO.
      {"level 1 with the throttle held through the countdown", 1, "at 0.0 down D\n", 30.5, true, 1, 25.5},
      {"level 2: throttle, hands off the leans", 2, "at 3.7 down D\n", 31.5, true, 1},
      {"level 2: pulling back over the first jump", 2,
       "at 3.7 down D\nat 9.0 down S\nat 9.3 up S\n", 14.0, false, 0},
      {"level 3: a tap of lean forward over the hilltop", 3,
       std::string(kPlayLevel) + "at 4.1 down D\nat 8.4 down W\nat 8.65 up W\n", 31.5, true, 1},
      {"level 3: over the hilltop on the throttle alone", 3, std::string(kPlayLevel) + "at 4.1 down D\n", 16.0,
       false, 0},
      {"level 4: lean forward in the air to meet the landing ramp", 4,
       "at 3.7 down D\nat 7.1 down W\nat 7.3 up W\n", 30.5, true, 1},
      {"level 4: flying the pit nose-high on the throttle alone", 4, "at 3.7 down D\n", 14.0, false, 0},
      {"level 5: through both tunnels at riding speed", 5, "at 3.7 down D\n", 30.0, true, 1},
      {"level 5: boosting into the first tunnel", 5, "at 3.7 down D\nat 8.3 " + boost, 14.0, false, 0},

      // Levels 11-15, on sand.
      {"level 11: on the throttle over the saw pits and ahead of the falling saws", 11, "at 3.7 down D\n", 42.0,
       true, 2, 30.0, nullptr, "saw_path_started", 2},
      {"level 11: letting go on the climb to the last pit", 11, "at 3.7 down D\nat 28.6 up D\n", 37.0, false, 2,
       10.0, "PitSaw6"},
      {"level 12: under the hanging balls and behind the swinging ones", 12,
       std::string(kPlayLevel) + "at 4.1 down D\n", 42.0, true, 2, 30.0, nullptr, "saw_path_started", 2},
      {"level 12: boosting into the jump under the hanging balls", 12,
       std::string(kPlayLevel) + "at 4.1 down D\nat 11.8 " + boost, 16.0, false, 0, 10.0, "HangBall1"},
      {"level 13: under, over and between the gears on the throttle", 13, "at 3.7 down D\n", 42.0, true, 2, 30.0},
      {"level 13: boosting up the climb into the gear over the jump", 13, "at 3.7 down D\nat 27.0 " + boost, 34.0,
       false, 2, 10.0, "JumpGear"},
      {"level 13: letting go on the climb, into the pit of gears", 13, "at 3.7 down D\nat 27.5 up D\n", 34.0, false, 2,
       10.0, "PitGear2"},
      {"level 14: on the throttle past the drums and over the filled trenches", 14, "at 3.7 down D\n", 44.0, true, 2,
       30.0, nullptr, "brickthorns_fall", 4},
      {"level 14: boosting into the first trench's falling blocks", 14, "at 3.7 down D\nat 16.9 " + boost, 24.0, false,
       1, 10.0, "Block(Clone)", "brickthorns_fall", 2},
      {"level 15: over the machines' bridges and behind the stampers", 15, std::string(kPlayLevel) + "at 4.1 down D\n",
       44.0, true, 2, 35.0, nullptr, "stone_column_moves", 19},
      {"level 15: boosting into the stampers", 15, std::string(kPlayLevel) + "at 4.1 down D\nat 32.5 " + boost, 37.0,
       false, 2, 10.0, "Column5"},
  };
  for (const Line& line : lines) {
    SCOPED_TRACE(line.what);
    const RunResult run = RideLevel(line.level, line.script, line.seconds);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto built = Events("level_built");
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(built[0]["level"], line.level) << "the level has its own layout";
    EXPECT_EQ(Count("checkpoint_passed"), line.checkpoints);
    if (line.finishes) {
      EXPECT_FALSE(Has("player_die"));
      EXPECT_FALSE(Has("head_hit"));
      const auto finished = Events("level_finished");
      ASSERT_FALSE(finished.empty());
      EXPECT_EQ(finished[0]["level"], line.level);
      // The run timer started at GO and stopped at the line.
      EXPECT_GT(finished[0]["time"].get<double>(), line.minRunTime);
    } else {
      EXPECT_TRUE(Has("player_die"));
      EXPECT_FALSE(Has("level_finished"));
      if (line.killer) {
        const auto kills = Events("hazard_kill");
        const auto hits = Events("head_hit");
        ASSERT_LE(kills.size(), 1u);
        ASSERT_FALSE(kills.empty() && hits.empty());
        EXPECT_EQ(kills.empty() ? hits[0].value("with", "") : kills[0].value("hazard", ""), line.killer);
      }
    }
    if (line.event) {
      EXPECT_EQ(Count(line.event), line.events) << line.event;
    }
  }
}

}  // namespace
