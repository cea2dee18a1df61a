// The solo levels ridden in the headless game with scripted input: the line each
// level teaches reaches the finish, and the mistake it teaches ends in a crash.
#include "tests/app/binary_fixture.h"

#include <string>
#include <vector>

namespace {

class LevelRide : public BinaryTest {
 protected:
  RunResult RideLevel(int level, const std::string& script, double seconds) {
    return Play("--level " + std::to_string(level) + " --seconds " + std::to_string(seconds), script);
  }
  bool Has(const std::string& name) const { return !Events(name).empty(); }
  int Count(const std::string& name) const { return static_cast<int>(Events(name).size()); }
  int Count(const std::string& name, const char* key, const char* value) const {
    if (!key) return Count(name);
    int n = 0;
    for (const auto& e : Events(name)) n += e.value(key, "") == value ? 1 : 0;
    return n;
  }
};

// The countdown ends with GO about 3.62 s after launch (a throttle pressed before it only
// revs, and drives 0.1-0.3 s after GO); level 3 first shows the race invitation, so its
// countdown starts once "play level" is tapped.
constexpr const char* kPlayLevel = "at 0.5 tap LevelRoot(Clone)/Canvas/StartPanelPerson/BattlePage/Card/PlayBtn\n";

// A trace event the ride must show `count` times (only those whose `key` is `value`, when
// given): the object a level is about doing its part.
struct Seen {
  const char* event;
  const char* key = nullptr;
  const char* value = nullptr;
  int count = 1;
};

struct Line {
  const char* what;
  int level;
  std::string script;
  double seconds;   // a little past the finish, or past the crash
  bool finishes;    // otherwise the rider crashes
  int checkpoints;  // passed on the way
  double minRunTime = 10.0;  // the run timer at the line is at least this
  std::vector<Seen> seen = {};
  const char* killer = nullptr;  // what ends a mistake: the hazard, or what the head hit
};

// Every level's lines, the one it teaches and the mistakes it punishes.
std::vector<Line> Lines() {
  const std::string boost = "tap LevelRoot(Clone)/Canvas/InputPanel/Gas\n";
  return {
      {"level 1 on the throttle alone from GO", 1, "at 3.7 down D\n", 30.5, true, 1},
      // Held before GO it only revs: the run is no shorter than one started at GO.
      {"level 1 with the throttle held through the countdown", 1, "at 0.0 down D\n", 30.5, true, 1, 25.5},
      {"level 2: throttle, hands off the leans", 2, "at 3.7 down D\n", 31.5, true, 1},
      {"level 2: pulling back over the first jump", 2,
       "at 3.7 down D\nat 9.0 down S\nat 9.3 up S\n", 14.0, false, 0},
      // Level 3's guide stops the rider at the top until lean forward is pressed (the
      // throttle alone now waits there for good: guide_ride_test.cpp).
      {"level 3: a tap of lean forward over the hilltop, answering the guide", 3,
       std::string(kPlayLevel) + "at 4.1 down D\nat 8.4 down W\nat 8.65 up W\n", 31.5, true, 1, 10.0,
       {{"guide_shown"}, {"guide_answered"}}},
      {"level 3: answering the guide with a bare touch of the lean button", 3,
       std::string(kPlayLevel) + "at 4.1 down D\nat 8.4 tap LevelRoot(Clone)/Canvas/InputPanel/RotateCW\n", 16.0,
       false, 0, 10.0, {{"guide_shown"}, {"guide_answered"}}},
      {"level 4: lean forward in the air to meet the landing ramp", 4,
       "at 3.7 down D\nat 7.1 down W\nat 7.3 up W\n", 30.5, true, 1},
      {"level 4: flying the pit nose-high on the throttle alone", 4, "at 3.7 down D\n", 14.0, false, 0},
      {"level 5: through both tunnels at riding speed", 5, "at 3.7 down D\n", 30.0, true, 1},
      {"level 5: boosting into the first tunnel", 5, "at 3.7 down D\nat 8.3 " + boost, 14.0, false, 0},

      // Levels 6-10: the objects that push, throw and lift the bike.
      {"level 6: the pads carry the bike over every pit", 6, std::string(kPlayLevel) + "at 4.1 down D\n", 31.5, true, 2,
       10.0, {{"boost_pad", nullptr, nullptr, 4}, {"hazard_kill", nullptr, nullptr, 0}}},
      {"level 6: boosting on top of the pad before the island", 6,
       std::string(kPlayLevel) + "at 4.1 down D\nat 23.0 " + boost, 27.0, false, 2, 10.0,
       {{"boost_pad", nullptr, nullptr, 3}, {"hazard_kill", nullptr, nullptr, 1}}},
      {"level 7: each spring throws the bike onto its ledge or over its wall", 7, "at 3.7 down D\n", 36.5, true, 2,
       10.0, {{"spring", nullptr, nullptr, 3}}},
      {"level 7: boosting into the spring before the high ledge", 7, "at 3.7 down D\nat 15.9 " + boost, 19.0, false, 1,
       10.0, {{"spring", nullptr, nullptr, 2}, {"head_hit", nullptr, nullptr, 1}}},
      {"level 8: the decks rise under the bike and the lift throws it onto the cliff", 8, "at 3.7 down D\n", 37.0,
       true, 2, 10.0, {{"lift_up_or_down", nullptr, nullptr, 2}, {"lift", nullptr, nullptr, 2}}},
      {"level 8: boosting onto the last deck before it has risen", 8, "at 3.7 down D\nat 23.9 " + boost, 30.0, false,
       2, 10.0, {{"lift_up_or_down", nullptr, nullptr, 2}, {"head_hit", nullptr, nullptr, 1}}},
      {"level 9: the zone leans the bike over the hilltop, the blasts carry it through the rings", 9,
       std::string(kPlayLevel) + "at 4.1 down D\n", 38.5, true, 2, 10.0,
       {{"lean_zone", nullptr, nullptr, 2}, {"forward_bomb", nullptr, nullptr, 2}, {"fire_ring", nullptr, nullptr, 2}}},
      {"level 9: leaning back against the zone on the hilltop", 9,
       std::string(kPlayLevel) + "at 4.1 down D\nat 7.0 down S\nat 8.0 up S\n", 13.0, false, 0, 10.0,
       {{"lean_zone", nullptr, nullptr, 2}, {"head_hit", nullptr, nullptr, 1}}},
      {"level 10: pad, spring, lift, deck and blast in one ride", 10, "at 3.7 down D\n", 48.5, true, 2, 10.0,
       {{"boost_pad", nullptr, nullptr, 1}, {"spring", nullptr, nullptr, 1}, {"lift", nullptr, nullptr, 2}, {"lift_up_or_down", nullptr, nullptr, 1}, {"forward_bomb", nullptr, nullptr, 1}, {"fire_ring", nullptr, nullptr, 1}}},
      {"level 10: boosting onto the deck", 10, "at 3.7 down D\nat 30.2 " + boost, 36.0, false, 2, 10.0,
       {{"lift_up_or_down", nullptr, nullptr, 1}, {"head_hit", nullptr, nullptr, 1}}},

      // Levels 11-15, on sand.
      {"level 11: on the throttle over the saw pits and ahead of the falling saws", 11, "at 3.7 down D\n", 42.0,
       true, 2, 30.0, {{"saw_path_started", nullptr, nullptr, 2}}},
      {"level 11: letting go on the climb to the last pit", 11, "at 3.7 down D\nat 28.6 up D\n", 37.0, false, 2,
       10.0, {}, "PitSaw6"},
      {"level 12: under the hanging balls and behind the swinging ones", 12,
       std::string(kPlayLevel) + "at 4.1 down D\n", 42.0, true, 2, 30.0, {{"saw_path_started", nullptr, nullptr, 2}}},
      {"level 12: boosting into the jump under the hanging balls", 12,
       std::string(kPlayLevel) + "at 4.1 down D\nat 11.8 " + boost, 16.0, false, 0, 10.0, {}, "HangBall1"},
      {"level 13: under, over and between the gears on the throttle", 13, "at 3.7 down D\n", 42.0, true, 2, 30.0},
      {"level 13: boosting up the climb into the gear over the jump", 13, "at 3.7 down D\nat 27.0 " + boost, 34.0,
       false, 2, 10.0, {}, "JumpGear"},
      {"level 13: letting go on the climb, into the pit of gears", 13, "at 3.7 down D\nat 27.5 up D\n", 34.0, false, 2,
       10.0, {}, "PitGear2"},
      {"level 14: on the throttle past the drums and over the filled trenches", 14, "at 3.7 down D\n", 44.0, true, 2,
       30.0, {{"brickthorns_fall", nullptr, nullptr, 4}}},
      {"level 14: boosting into the first trench's falling blocks", 14, "at 3.7 down D\nat 16.9 " + boost, 24.0, false,
       1, 10.0, {{"brickthorns_fall", nullptr, nullptr, 2}}, "Block(Clone)"},
      {"level 15: over the machines' bridges and behind the stampers", 15, std::string(kPlayLevel) + "at 4.1 down D\n",
       44.0, true, 2, 35.0, {{"stone_column_moves", nullptr, nullptr, 19}}},
      {"level 15: boosting into the stampers", 15, std::string(kPlayLevel) + "at 4.1 down D\nat 32.5 " + boost, 37.0,
       false, 2, 10.0, {}, "Column5"},

      // Levels 16-20.
      {"level 16: throttle held over every part that turns", 16, "at 3.7 down D\n", 42.0, true, 2, 35.0,
       {{"rotate_icon_turns", "part", "Drawbridge"},
        {"rotate_icon_turns", "part", "Paddle2"},
        {"road_ring"},
        {"halves_open", "part", "Trapdoor1"},
        {"rotate_icon_turns", "part", "Drawbridge2"},
        {"halves_open", "part", "Trapdoor2"}}},
      {"level 16: off the throttle before the last climb, onto the trapdoor", 16,
       "at 3.7 down D\nat 34.3 up D\n", 40.0, false, 2, 10.0,
       {{"halves_open", "part", "Trapdoor2"}, {"hazard_kill", "hazard", "PitSaw2"}}},
      // The stone heaves the bike onto the step, the plate knocks the beam away, the air
      // column carries it over the first saw pit and the blast over the second; a second
      // stone and blast, one after the other, end it.
      {"level 17: throttle held, letting every shove do its work", 17, "at 3.7 down D\n", 45.0, true, 3, 35.0,
       {{"force_point"}, {"forward_bomb", nullptr, nullptr, 2}}},
      {"level 17: leaning forward in the air column", 17, "at 3.7 down D\nat 21.0 down W\nat 22.0 up W\n", 24.0,
       false, 1, 10.0, {{"head_hit"}}},
      {"level 17: off the throttle long before the blast falls short into the saws", 17,
       "at 3.7 down D\nat 19.5 up D\n", 30.0, false, 2, 10.0, {{"forward_bomb"}, {"hazard_kill", "hazard", "GapSaw3"}}},
      // Level 18 first offers a race.
      {"level 18: throttle held over the saws, the springs and pads throwing the bike", 18,
       std::string(kPlayLevel) + "at 4.1 down D\n", 46.0, true, 3, 37.0,
       {{"boost_pad", nullptr, nullptr, 2},
        {"spring", nullptr, nullptr, 3},
        {"saw_path_started", "target", "SwingSaw"},
        {"saw_path_started", "target", "ChaseSaw"}}},
      {"level 18: boosting into the swinging saw", 18, std::string(kPlayLevel) + "at 4.1 down D\nat 16.3 " + boost,
       20.0, false, 2, 10.0, {{"hazard_kill", "hazard", "SwingSaw"}}},
      {"level 19: throttle held up four lifts, past the spiked balls and the barrels", 19, "at 3.7 down D\n", 47.0,
       true, 2, 36.0,
       {{"lift", "state", "throw", 4},
        {"barrel_blown", "barrel", "LedgeBarrel"},
        {"barrels_blown", "group", "OilBarrels"},
        {"barrel_blown", "barrel", "LedgeBarrel3"},
        {"barrel_blown", "barrel", "LedgeBarrel4"}}},
      {"level 19: leaning back as the first lift throws", 19, "at 3.7 down D\nat 8.6 down S\nat 9.6 up S\n", 13.0,
       false, 0, 10.0, {{"lift", "state", "throw"}, {"head_hit"}}},
      {"level 20: the whole first block in one ride, on the throttle", 20, "at 3.7 down D\n", 48.0, true, 2, 40.0,
       {{"boost_pad", nullptr, nullptr, 2},
        {"spring", nullptr, nullptr, 2},
        {"lift", "state", "throw"},
        {"barrel_blown", "barrel", "LedgeBarrel"},
        {"saw_path_started", "target", "SwingSaw"},
        {"barrels_blown", "group", "OilBarrels"},
        {"saw_path_started", "target", "ChaseSaw"}}},
      {"level 20: boosting on the way to the swinging saw", 20, "at 3.7 down D\nat 25.3 " + boost, 30.0, false, 1,
       10.0, {{"hazard_kill", "hazard", "SwingSaw"}}},

      // Levels 36-40, on the volcanic background, over lava.
      {"level 36: throttle held, over each ferry while it is up and ahead of the saws", 36,
       std::string(kPlayLevel) + "at 4.1 down D\n", 48.0, true, 2, 38.0,
       {{"saw_path_started", "target", "ShowSaw"},
        {"saw_path_started", "target", "ChaseSaw"},
        {"saw_path_started", "target", "DropSaw"},
        {"hazard_kill", nullptr, nullptr, 0}}},
      {"level 36: off the throttle after the checkpoint, onto a sinking ferry", 36,
       std::string(kPlayLevel) + "at 4.1 down D\nat 22.0 up D\n", 36.0, false, 1, 10.0, {}, "Lava3"},
      {"level 36: boosting after the post that drops the last saw", 36,
       std::string(kPlayLevel) + "at 4.1 down D\nat 34.7 " + boost, 40.0, false, 2, 10.0,
       {{"saw_path_started", "target", "DropSaw"}}, "DropSaw"},
      {"level 37: throttle held behind every swinging ball, over the decks", 37, "at 3.7 down D\n", 50.0, true, 2,
       40.0, {{"hazard_kill", nullptr, nullptr, 0}}},
      {"level 37: boosting on the way to the pair of balls", 37, "at 3.7 down D\nat 29.0 " + boost, 34.0, false, 1,
       10.0, {}, "Swing2Ball"},
      {"level 38: throttle held over both chains of bridges, the kegs breaking them behind", 38, "at 3.7 down D\n",
       50.0, true, 2, 40.0, {{"bridge_breaks", nullptr, nullptr, 8}, {"beer_barrels_fall", nullptr, nullptr, 9}}},
      {"level 38: off the throttle at the foot of the hill, too slow for the chain", 38,
       "at 3.7 down D\nat 18.8 up D\n", 35.0, false, 1, 10.0, {{"bridge_breaks", "bridge", "Bridge3"}}},
      {"level 39: throttle held through the axes' waves and up both lifts", 39,
       std::string(kPlayLevel) + "at 4.1 down D\n", 52.0, true, 2, 42.0,
       {{"axe_starts", nullptr, nullptr, 10}, {"lift", "state", "throw", 2}}},
      {"level 39: boosting into the second row, ahead of its wave", 39,
       std::string(kPlayLevel) + "at 4.1 down D\nat 31.5 " + boost, 36.0, false, 1, 10.0, {}, "Row2Axe3"},
      {"level 40: the whole ladder in one ride, on the throttle, onto the truck", 40, "at 3.7 down D\n", 58.0, true,
       2, 48.0,
       {{"boost_pad"},
        {"spring"},
        {"road_move", "piece", "RoadPiece"},
        {"lift", "state", "throw"},
        {"fire_ring"},
        {"bridge_breaks", "bridge", "Bridge"},
        {"cheer"},
        {"saw_path_started", "target", "DropSaw"},
        {"truck", "state", "carrying"}}},
      {"level 40: boosting after the post that drops the last saw", 40, "at 3.7 down D\nat 45.0 " + boost, 50.0,
       false, 2, 10.0, {}, "DropSaw"},
  };
}

// One test a level, so the rides run side by side and a slow build (the sanitizers) gives
// each level its own time limit.
class LevelLines : public LevelRide, public ::testing::WithParamInterface<int> {};

TEST_P(LevelLines, EachLineReachesTheFinishAndEachMistakeCrashes) {
  int rows = 0;
  for (const Line& line : Lines()) {
    if (line.level != GetParam()) continue;
    ++rows;
    SCOPED_TRACE(line.what);
    const RunResult run = RideLevel(line.level, line.script, line.seconds);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto built = Events("level_built");
    ASSERT_FALSE(built.empty());
    EXPECT_EQ(built[0]["level"], line.level) << "the level has its own layout";
    EXPECT_EQ(Count("checkpoint_passed"), line.checkpoints);
    for (const Seen& seen : line.seen) {
      EXPECT_EQ(Count(seen.event, seen.key, seen.value), seen.count)
          << seen.event << (seen.key ? std::string(" ") + seen.key + "=" + seen.value : std::string());
    }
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
  }
  EXPECT_GE(rows, 2) << "a line and at least one mistake";
}

INSTANTIATE_TEST_SUITE_P(Ladder, LevelLines, ::testing::Range(1, 21));
INSTANTIATE_TEST_SUITE_P(Ladder36To40, LevelLines, ::testing::Range(36, 41));

// A death on each line's mistake, a revive from the checkpoint before it, and the throttle
// again: the obstacle group is rebuilt, so what had gone off goes off again in front of the
// rider, and no lift, trapdoor or saw left spent strands the ride.
TEST_F(LevelRide, ARevivedRiderRidesOnToTheFinishPastWhatTheReviveRearmed) {
  const std::string boost = "tap LevelRoot(Clone)/Canvas/InputPanel/Gas\n";
  const std::string revive = "tap LevelRoot(Clone)/Canvas/RevivePanel/Card/ReviveBtn\n";
  struct Case {
    const char* what;
    int level;
    std::string mistake;  // ends in a death
    double reviveAt;      // the revive offer is up by then
    double revivedAtX;    // the checkpoint the rider comes back at, world x
    Seen again;           // goes off once before the death and once after the revive
  };
  const Case cases[] = {
      // Both decks rose before the death; the last one is down again and rises under the bike.
      {"level 8: boosted onto the last deck before it rose", 8, "at 3.7 down D\nat 23.9 " + boost, 29.2, 389.3,
       {"lift_up_or_down", nullptr, nullptr, 3}},
      {"level 16: into the saw under the last trapdoor", 16, "at 3.7 down D\nat 34.3 up D\n", 41.5, 440.0,
       {"halves_open", "part", "Trapdoor2", 2}},
      {"level 18: under the swinging saw", 18, std::string(kPlayLevel) + "at 4.1 down D\nat 16.3 " + boost, 21.8,
       205.0, {"saw_path_started", "target", "SwingSaw", 2}},
      // Crawling onto the first lift leaves the bike by the barrel on the ledge as it blows.
      {"level 19: caught by the first ledge's barrel", 19, "at 3.7 down D\nat 4.8 up D\n", 21.2, 0.0,
       {"lift", "state", "rise", 5}},
      {"level 20: under the swinging saw", 20, "at 3.7 down D\nat 25.3 " + boost, 30.6, 250.0,
       {"lift", "state", "rise", 2}},
      // The last saw is back up after the revive and comes down into its slot again, ahead of
      // the rider, who rides on to the truck.
      {"level 40: under the last saw", 40, "at 3.7 down D\nat 45.0 " + boost, 50.0, 720.0,
       {"saw_path_started", "target", "DropSaw", 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string script =
        c.mistake + "at " + std::to_string(c.reviveAt) + " " + revive + "at " + std::to_string(c.reviveAt + 0.6) +
        " down D\n";
    const RunResult run = RideLevel(c.level, script, c.reviveAt + 45.0);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(Count("player_die"), 1);
    const auto revived = Events("revived");
    ASSERT_EQ(revived.size(), 1u);
    // The rider root is scaled by 1.5: the put-back point is the checkpoint's x over 1.5.
    EXPECT_NEAR(revived[0]["x"].get<double>(), c.revivedAtX / 1.5, 1e-3);
    EXPECT_EQ(Count(c.again.event, c.again.key, c.again.value), c.again.count);
    const auto finished = Events("level_finished");
    ASSERT_EQ(finished.size(), 1u) << "the ride goes on to the line";
    EXPECT_EQ(finished[0]["level"], c.level);
  }
}

}  // namespace
