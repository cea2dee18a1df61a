// The breakables' sandbox ridden in the headless game: on the throttle every prop goes off
// once, the bridge gives way under the bike and the finish is still reached; a crash past
// the bridge and a revive from the checkpoint before it brings the bridge back whole, while
// the material pads, which sound once a run, stay quiet the second time.
#include <fmt/format.h>

#include <string>

#include "tests/app/binary_fixture.h"

namespace {

class BreakablesRide : public BinaryTest {
 protected:
  int Count(const std::string& event) const { return static_cast<int>(Events(event).size()); }
  int Count(const std::string& event, const std::string& key, const std::string& value) const {
    int n = 0;
    for (const auto& e : Events(event)) n += e.value(key, "") == value ? 1 : 0;
    return n;
  }
};

TEST_F(BreakablesRide, OnTheThrottleEveryPropGoesOffOnceAndTheBridgeBreaksUnderTheBike) {
  const RunResult run = Play("--level 944 --seconds 24", "at 3.7 down D\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_FALSE(Events("level_built").empty());
  EXPECT_EQ(Events("level_built")[0]["level"], 944);
  EXPECT_EQ(Count("player_die"), 0);
  EXPECT_EQ(Count("level_finished"), 1);
  EXPECT_GE(Count("wood_pile_melts"), 1);
  EXPECT_GE(Count("wooden_barrel_hit"), 1);
  EXPECT_EQ(Count("beer_barrels_fall"), 1) << "one arrival, not one per shape of the bike";
  EXPECT_EQ(Count("bridge_breaks"), 1);
  EXPECT_EQ(Count("cheer"), 1);
  struct Pad {
    const char* name;
    const char* clip;  // nullptr: the ground pad has no material sound
  };
  const Pad pads[] = {{"WaterPad", "SFX_Impact_Water"}, {"GroundPad", nullptr}, {"MetalPad", "SFX_Impact_Metal"},
                      {"WoodPad", "SFX_Impact_Wood"},   {"StonePad", "SFX_StoneDown"}};
  for (const Pad& p : pads) {
    SCOPED_TRACE(p.name);
    EXPECT_EQ(Count("impact_sound", "prop", p.name), p.clip ? 1 : 0);
    if (p.clip) {
      EXPECT_EQ(Count("impact_sound", "clip", p.clip), 1);
    }
  }
}

TEST_F(BreakablesRide, ARevivePutsTheBrokenBridgeBackAndTheOnceARunPadsStayQuiet) {
  // Leaning hard past the bridge throws the rider on its head.
  const double reviveAt = 16.8;
  const std::string script = fmt::format(
      "at 3.7 down D\nat 12.8 down S\nat 14.0 up S\nat 14.0 up D\n"
      "at {} tap LevelRoot(Clone)/Canvas/RevivePanel/Card/ReviveBtn\nat {} down D\n",
      reviveAt, reviveAt + 0.6);
  const RunResult run = Play(fmt::format("--level 944 --seconds {}", reviveAt + 22.0), script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(Count("player_die"), 1);
  const auto revived = Events("revived");
  ASSERT_EQ(revived.size(), 1u);
  EXPECT_NEAR(revived[0]["x"].get<double>(), 90.0 / 1.5, 1e-3) << "the checkpoint before the bridge";
  const double at = revived[0]["t"].get<double>();
  int before = 0, after = 0;
  for (const auto& e : Events("bridge_breaks")) (e["t"].get<double>() < at ? before : after) += 1;
  EXPECT_EQ(before, 1);
  EXPECT_EQ(after, 1) << "rebuilt with the obstacle group, and broken again";
  EXPECT_EQ(Count("impact_sound", "prop", "WaterPad"), 1) << "solo: once a run, revive or not";
  EXPECT_EQ(Count("level_finished"), 1);
}

}  // namespace
