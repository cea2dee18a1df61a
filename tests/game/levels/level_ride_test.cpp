// The solo levels ridden in the headless game with scripted input: the line each level
// teaches reaches the finish, and the mistake it teaches ends in a crash.
#include "tests/app/binary_fixture.h"

#include <string>
#include <utility>
#include <vector>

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
  // Trace events the level's objects leave on the way, and how many of each: the pad that
  // pushed, the spring that threw, the saw that killed.
  std::vector<std::pair<std::string, int>> shows = {};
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

      // Levels 6-10: the objects that push, throw and lift the bike.
      {"level 6: the pads carry the bike over every pit", 6, std::string(kPlayLevel) + "at 4.1 down D\n", 31.5, true, 2,
       10.0, {{"boost_pad", 4}, {"hazard_kill", 0}}},
      {"level 6: boosting on top of the pad before the island", 6,
       std::string(kPlayLevel) + "at 4.1 down D\nat 23.0 " + boost, 27.0, false, 2, 10.0,
       {{"boost_pad", 3}, {"hazard_kill", 1}}},
      {"level 7: each spring throws the bike onto its ledge or over its wall", 7, "at 3.7 down D\n", 36.5, true, 2,
       10.0, {{"spring", 3}}},
      {"level 7: boosting into the spring before the high ledge", 7, "at 3.7 down D\nat 15.9 " + boost, 19.0, false, 1,
       10.0, {{"spring", 2}, {"head_hit", 1}}},
      {"level 8: the decks rise under the bike and the lift throws it onto the cliff", 8, "at 3.7 down D\n", 37.0,
       true, 2, 10.0, {{"lift_up_or_down", 2}, {"lift", 2}}},
      {"level 8: boosting onto the last deck before it has risen", 8, "at 3.7 down D\nat 23.9 " + boost, 30.0, false,
       2, 10.0, {{"lift_up_or_down", 2}, {"head_hit", 1}}},
      {"level 9: the zone leans the bike over the hilltop, the blasts carry it through the rings", 9,
       std::string(kPlayLevel) + "at 4.1 down D\n", 38.5, true, 2, 10.0,
       {{"lean_zone", 2}, {"forward_bomb", 2}, {"fire_ring", 2}}},
      {"level 9: leaning back against the zone on the hilltop", 9,
       std::string(kPlayLevel) + "at 4.1 down D\nat 7.0 down S\nat 8.0 up S\n", 13.0, false, 0, 10.0,
       {{"lean_zone", 2}, {"head_hit", 1}}},
      {"level 10: pad, spring, lift, deck and blast in one ride", 10, "at 3.7 down D\n", 48.5, true, 2, 10.0,
       {{"boost_pad", 1}, {"spring", 1}, {"lift", 2}, {"lift_up_or_down", 1}, {"forward_bomb", 1}, {"fire_ring", 1}}},
      {"level 10: boosting onto the deck", 10, "at 3.7 down D\nat 30.2 " + boost, 36.0, false, 2, 10.0,
       {{"lift_up_or_down", 1}, {"head_hit", 1}}},
  };
  for (const Line& line : lines) {
    SCOPED_TRACE(line.what);
    const RunResult run = RideLevel(line.level, line.script, line.seconds);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto built = Events("level_built");
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(built[0]["level"], line.level) << "the level has its own layout";
    EXPECT_EQ(Count("checkpoint_passed"), line.checkpoints);
    for (const auto& [event, count] : line.shows) EXPECT_EQ(Count(event), count) << event;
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
    }
  }
}

// The decks and the lift move once a run, so they live in the obstacle group: a revive after
// the checkpoint puts the deck the rider died on back down, it rises again under the bike,
// and the ride goes on to the finish.
TEST_F(LevelRide, ARevivePutsLevel8sRisenDeckBackDown) {
  const std::string script =
      "at 3.7 down D\n"
      "at 23.9 tap LevelRoot(Clone)/Canvas/InputPanel/Gas\n"  // onto the last deck too soon
      "at 29.2 tap LevelRoot(Clone)/Canvas/RevivePanel/Card/ReviveBtn\n"
      "at 29.8 down D\n";
  const RunResult run = RideLevel(8, script, 45.0);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(Count("player_die"), 1);
  const auto revived = Events("revived");
  ASSERT_EQ(revived.size(), 1u);
  const double at = revived[0]["t"].get<double>();
  std::vector<double> before, after;
  for (const auto& e : Events("lift_up_or_down")) {
    (e["t"].get<double>() < at ? before : after).push_back(e["to"].get<double>());
  }
  EXPECT_EQ(before, (std::vector<double>{4.0, 8.0})) << "both decks rose before the death";
  EXPECT_EQ(after, (std::vector<double>{8.0})) << "the last deck is down again and rises under the bike";
  EXPECT_TRUE(Has("level_finished"));
}

}  // namespace
