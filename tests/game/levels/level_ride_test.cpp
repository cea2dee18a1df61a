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

      // Levels 21-25, on snow: the moving mechanisms and the breakables. Level 21 and 24
      // first offer a race.
      {"level 21: throttle held, every road piece in place as the rider gets to it", 21,
       std::string(kPlayLevel) + "at 4.1 down D\n", 50.0, true, 2, 40.0,
       {{"road_move", nullptr, nullptr, 5}, {"road_move", "piece", "Piece3"}, {"road_move", "piece", "Piece4"},
        {"hazard_kill", nullptr, nullptr, 0}}},
      {"level 21: boosting to the pit whose piece slides out of the far bank", 21,
       std::string(kPlayLevel) + "at 4.1 down D\nat 24.0 " + boost, 29.0, false, 2, 10.0,
       {{"road_move", "piece", "Piece3"}}, "Pit3Saw2"},
      {"level 22: throttle held, each platform carrying the bike over its pit", 22, "at 3.7 down D\n", 50.0, true, 2,
       40.0, {{"hazard_kill", nullptr, nullptr, 0}}},
      {"level 22: boosting, off the front of a platform that has not crossed", 22, "at 3.7 down D\nat 20.0 " + boost,
       29.0, false, 1, 10.0, {}, "Pit3Saw9"},
      // At speed the bridges hold and the props drop their logs behind the rider.
      {"level 23: throttle held over every bridge and past the log piles", 23, "at 3.7 down D\n", 51.0, true, 2, 40.0,
       {{"bridge_breaks", nullptr, nullptr, 0},
        {"wood_pile_melts", "pile", "WoodPile1", 2},
        {"wood_pile_melts", "pile", "WoodPile3", 3}}},
      {"level 23: off the throttle at the foot of the climb, crawling onto the crest bridge", 23,
       "at 3.7 down D\nat 23.0 up D\n", 34.0, false, 1, 10.0, {{"bridge_breaks", "bridge", "CrestBridge"}},
       "CrestBridgeSaw3"},
      {"level 24: throttle held, under every axe while it is up", 24, std::string(kPlayLevel) + "at 4.1 down D\n",
       52.0, true, 2, 40.0, {{"axe_starts", nullptr, nullptr, 20}, {"hazard_kill", nullptr, nullptr, 0}}},
      {"level 24: boosting into the third row as an axe comes down", 24,
       std::string(kPlayLevel) + "at 4.1 down D\nat 21.8 " + boost, 27.0, false, 2, 10.0, {}, "Axe2"},
      // The plank's trigger answers each of the rider's colliders that comes in, seven of them.
      {"level 25: the block in review, on the throttle", 25, "at 3.7 down D\n", 58.0, true, 2, 45.0,
       {{"road_move", "piece", "Piece"},
        {"collision_trigger", "piece", "Plank", 7},
        {"semicircle_turns", "piece", "WheelStart"},
        {"hazard_kill", nullptr, nullptr, 0}}},
      {"level 25: boosting on the way to the axes", 25, "at 3.7 down D\nat 28.0 " + boost, 36.0, false, 1, 10.0, {},
       "Axe1"},
      // Levels 26-30: barrels and kegs, pieces that change the road, decks and axes, road
      // pieces among the blades, and the block in one ride ending on the truck (30 on sand).
      {"level 26: through the barrels and under the kegs on the throttle", 26, "at 3.7 down D\n", 48.0, true, 2,
       40.0,
       {{"beer_barrels_fall", "stack", "Kegs1"},
        {"beer_barrels_fall", "stack", "GullyKegs"},
        {"beer_barrels_fall", "stack", "Kegs2"},
        {"impact_sound", "prop", "WoodDeck"},
        {"impact_sound", "prop", "SteelGrate"},
        {"impact_sound", "prop", "StoneSlab"},
        {"impact_sound", "prop", "Puddle"},
        {"cheer", "crowd", "Crowd"}}},
      {"level 26: letting go on the climb, into the gully under the kegs", 26, "at 3.7 down D\nat 18.5 up D\n", 26.0,
       false, 1, 10.0, {{"beer_barrels_fall", "stack", "GullyKegs"}}, "GullyKeg3"},
      // Every collider of the bike and rider entering a trigger sets its piece off again, so
      // each piece reports seven times (six for the last wall, taken away as the rider arrives).
      {"level 27: the road changes ahead of the rider and the block drops behind him", 27,
       std::string(kPlayLevel) + "at 4.1 down D\n", 50.0, true, 2, 40.0,
       {{"hide_objs", "by", "Hider1", 7},
        {"collision_trigger", "piece", "Slab", 7},
        {"collision_trigger", "piece", "Drawplank", 7},
        {"collision_trigger", "piece", "Crusher", 7},
        {"hide_objs", "by", "Hider2", 7},
        {"collision_trigger", "piece", "RoadSlide", 7}}},
      {"level 27: letting go on the climb, under the block over the crest", 27,
       std::string(kPlayLevel) + "at 4.1 down D\nat 26.0 up D\n", 33.0, false, 1, 10.0,
       {{"collision_trigger", "piece", "Crusher", 7}}, "Crusher"},
      {"level 28: the decks close the pits and every axe is up as the rider passes", 28, "at 3.7 down D\n", 50.0,
       true, 2, 40.0,
       {{"axe_starts", "axe", "Ferry1"},
        {"axe_starts", "axe", "Ferry5"},
        {"axe_starts", "axe", "Axes1Axe3"},
        {"axe_starts", "axe", "Axes2Axe4"},
        {"axe_starts", "axe", "Axes3Axe5"},
        {"axe_starts", nullptr, nullptr, 17}}},
      {"level 28: boosting into the first axes", 28, "at 3.7 down D\nat 20.9 " + boost, 26.0, false, 1, 10.0,
       {{"axe_starts", "axe", "Axes1Axe3"}}, "Axes1Axe3"},
      {"level 29: the road pieces and the kicker are up in time on the throttle", 29, "at 3.7 down D\n", 51.0, true, 2,
       40.0,
       {{"road_move", nullptr, nullptr, 5},
        {"road_move", "piece", "Kicker"},
        {"saw_path_started", "target", "SwingSaw"},
        {"saw_path_started", "target", "ChaseSaw"}}},
      {"level 29: boosting to the kicker before it has risen", 29, "at 3.7 down D\nat 22.0 " + boost, 28.0, false, 1,
       10.0, {{"road_move", "piece", "Kicker"}}, "WidePitSaw3"},
      {"level 30: the whole block, then the truck carries the bike through the finish", 30,
       std::string(kPlayLevel) + "at 4.1 down D\n", 60.0, true, 2, 45.0,
       {{"wood_pile_melts", "pile", "WoodPile"},
        {"bridge_breaks", "bridge", "Bridge"},
        {"beer_barrels_fall", "stack", "Kegs1"},
        {"road_move", nullptr, nullptr, 3},
        {"axe_starts", nullptr, nullptr, 8},
        {"hide_objs", "by", "Hider1", 7},
        {"truck", "state", "carrying"},
        {"truck", "state", "arrived"}}},
      {"level 30: boosting to the kicker, over the truck onto the saws", 30,
       std::string(kPlayLevel) + "at 4.1 down D\nat 46.3 " + boost, 51.0, false, 2, 10.0,
       {{"truck", "state", "carrying", 0}}, "RoadSaw3"},
      // Levels 31-35, on the volcanic background.
      {"level 31: throttle held, every road piece up out of the lava before the bike", 31, "at 3.7 down D\n", 41.0,
       true, 2, 33.0,
       {{"road_move", nullptr, nullptr, 11},
        {"boost_pad", nullptr, nullptr, 2},
        {"road_move", "piece", "PieceC"},
        {"road_move", "piece", "PieceD4"},
        {"hazard_kill", nullptr, nullptr, 0}}},
      {"level 31: boosting on the way to the long pit, ahead of its last pieces", 31,
       "at 3.7 down D\nat 23.0 " + boost, 28.0, false, 2, 10.0, {{"road_move", "piece", "PieceD4"}}, "Lava4"},
      {"level 32: throttle held under each row of axes as it lifts, sprung over the axes in the road", 32,
       "at 3.7 down D\n", 42.0, true, 2, 35.0,
       {{"spring", nullptr, nullptr, 3},
        {"axe_starts", "axe", "RowAAxe3"},
        {"axe_starts", "axe", "RowBAxe5"},
        {"axe_starts", "axe", "RowCAxe7"},
        {"hazard_kill", nullptr, nullptr, 0}}},
      {"level 32: boosting into the long row, ahead of its opening", 32, "at 3.7 down D\nat 32.3 " + boost, 37.0,
       false, 2, 10.0, {{"axe_starts", "axe", "RowCAxe6"}}, "RowCAxe6"},
      // Level 33 first offers a race.
      {"level 33: throttle held over the breaking bridges, past the drums and over the filled lava trenches", 33,
       std::string(kPlayLevel) + "at 4.1 down D\n", 46.0, true, 2, 35.0,
       {{"bridge_breaks", nullptr, nullptr, 3},
        {"barrel_blown", "barrel", "FuseDrum1"},
        {"brickthorns_fall", nullptr, nullptr, 4},
        {"barrels_blown", "group", "OilBarrels"},
        {"hazard_kill", nullptr, nullptr, 0}}},
      {"level 33: boosting into the first trench's falling blocks", 33,
       std::string(kPlayLevel) + "at 4.1 down D\nat 17.5 " + boost, 24.0, false, 1, 10.0,
       {{"brickthorns_fall", "row", "TrenchBlocks1"}}, "Block(Clone)"},
      {"level 34: throttle held, the zone leaning the bike over the hill, under the wheels, blasted over the lava", 34,
       "at 3.7 down D\n", 47.0, true, 2, 37.0,
       {{"lean_zone", nullptr, nullptr, 2},
        {"semicircle_turns", "piece", "Wheel1"},
        {"semicircle_turns", "piece", "Wheel2"},
        {"forward_bomb", nullptr, nullptr, 2},
        {"fire_ring", nullptr, nullptr, 2}}},
      {"level 34: leaning back against the zone on the hilltop", 34, "at 3.7 down D\nat 6.5 down S\nat 7.5 up S\n",
       13.0, false, 0, 10.0, {{"lean_zone", nullptr, nullptr, 2}}, "Ground"},
      {"level 35: the block's review on the throttle, road piece, axes, lift, wheel, blast and filled trench", 35,
       "at 3.7 down D\n", 51.0, true, 2, 38.0,
       {{"road_move", "piece", "Piece"},
        {"axe_starts", "axe", "AxesAxe6"},
        {"lift", "state", "throw"},
        {"semicircle_turns", "piece", "Wheel"},
        {"forward_bomb"},
        {"fire_ring"},
        {"brickthorns_fall", "row", "TrenchBlocks"},
        {"hazard_kill", nullptr, nullptr, 0}}},
      {"level 35: boosting into the axes, ahead of their opening", 35, "at 3.7 down D\nat 11.0 " + boost, 16.0, false,
       0, 10.0, {{"axe_starts", "axe", "AxesAxe6"}}, "AxesAxe6"},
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

INSTANTIATE_TEST_SUITE_P(Ladder, LevelLines, ::testing::Range(1, 41));

// A death on each line's mistake, a revive from the checkpoint before it, and the throttle
// again: the obstacle group is rebuilt, so what had gone off goes off again in front of the
// rider, and no lift, trapdoor or saw left spent strands the ride.
struct ReviveCase {
  const char* what;
  int level;
  std::string mistake;  // ends in a death
  double reviveAt;      // the revive offer is up by then
  double revivedAtX;    // the checkpoint the rider comes back at, world x
  Seen again;           // goes off once before the death and once after the revive
};

std::vector<ReviveCase> ReviveCases() {
  const std::string boost = "tap LevelRoot(Clone)/Canvas/InputPanel/Gas\n";
  return {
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
      // The piece had slid out of its bank behind the dead rider; it is back inside and slides
      // out again in front of the revived one.
      {"level 21: onto the saws of the pit whose piece came too late", 21,
       std::string(kPlayLevel) + "at 4.1 down D\nat 24.0 " + boost, 29.2, 360.0, {"road_move", "piece", "Piece3", 2}},
      // The kegs over the gully are stacked again and drop again as the rider reaches the lip.
      {"level 26: under the gully's kegs", 26, "at 3.7 down D\nat 18.5 up D\n", 25.2, 180.0,
       {"beer_barrels_fall", "stack", "GullyKegs", 2}},
      // The axes are rebuilt up and still, and start again from their post.
      {"level 28: into the first axes", 28, "at 3.7 down D\nat 20.9 " + boost, 25.1, 262.0,
       {"axe_starts", "axe", "Axes1Axe1", 2}},
      // The kicker is back down in its slot and rises again ahead of the revived rider.
      {"level 29: onto the saws short of the kicker", 29, "at 3.7 down D\nat 22.0 " + boost, 28.5, 300.0,
       {"road_move", "piece", "Kicker", 2}},
      // The long pit's last three pieces sank back under the lava; they rise again ahead of
      // the revived rider.
      {"level 31: into the lava of the long pit", 31, "at 3.7 down D\nat 23.0 " + boost, 28.0, 380.0,
       {"road_move", "piece", "PieceD4", 2}},
      // Killed by the axes before the first checkpoint: back at the start, the road piece is
      // under the lava again and rises, and the axes hang down across the road again.
      {"level 35: into the axes", 35, "at 3.7 down D\nat 11.0 " + boost, 15.2, 0.0, {"road_move", "piece", "Piece", 2}},
      // The last saw is back up after the revive and comes down into its slot again, ahead of
      // the rider, who rides on to the truck.
      {"level 40: under the last saw", 40, "at 3.7 down D\nat 45.0 " + boost, 50.0, 720.0,
       {"saw_path_started", "target", "DropSaw", 2}},
  };
}

// One test a ride, so the rides run side by side and each stays short under the sanitizers.
class LevelRevive : public LevelRide, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(LevelRevive, ARevivedRiderRidesOnToTheFinishPastWhatTheReviveRearmed) {
  const std::string revive = "tap LevelRoot(Clone)/Canvas/RevivePanel/Card/ReviveBtn\n";
  const ReviveCase c = ReviveCases().at(GetParam());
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

INSTANTIATE_TEST_SUITE_P(Ladder, LevelRevive, ::testing::Range<std::size_t>(0, ReviveCases().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return "Level" + std::to_string(ReviveCases().at(info.param).level);
                         });

}  // namespace
