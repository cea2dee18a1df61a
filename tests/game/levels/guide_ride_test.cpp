// Level 3's tutorial guide in the built game: the rider is stopped just before the hilltop
// until lean forward is pressed, and nothing else lets the ride go on.
#include "tests/app/binary_fixture.h"

#include <string>

namespace {

constexpr const char* kPlayLevel = "at 0.5 tap LevelRoot(Clone)/Canvas/StartPanelPerson/BattlePage/Card/PlayBtn\n";
const std::string kHud = "LevelRoot(Clone)/Canvas/InputPanel/";

class GuideRide : public BinaryTest {
 protected:
  RunResult Level3(const std::string& script, double seconds) {
    return Play("--level 3 --seconds " + std::to_string(seconds), std::string(kPlayLevel) + script);
  }
  int Count(const std::string& name) const { return static_cast<int>(Events(name).size()); }
  static int Occurrences(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
  }
};

TEST_F(GuideRide, WithoutLeanForwardTheRideStaysFrozenAtTheGuide) {
  struct Case {
    const char* what;
    std::string presses;  // after the freeze at about 8.4 s
  };
  const Case cases[] = {
      {"no press at all", ""},
      {"the wrong controls", "at 9.0 down S\nat 9.3 up S\nat 9.5 down A\nat 9.8 up A\n" + ("at 10.0 tap " + kHud) +
                                 "Gas\nat 10.5 tap " + kHud + "Brake\nat 11.0 tap " + kHud + "RotateCCW\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Without the guide, this throttle-only ride loops over on the far side of the hill
    // before 16 s.
    const RunResult run = Level3("at 4.1 down D\n" + c.presses, 20.0);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto shown = Events("guide_shown");
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].value("panel", ""), "GuidePanel");
    EXPECT_EQ(Count("guide_answered"), 0);
    EXPECT_EQ(Count("player_die"), 0) << "frozen, so no crash";
    EXPECT_EQ(Count("level_finished"), 0);
    EXPECT_EQ(Occurrences(RunLog(), "时停"), 1);
  }
}

TEST_F(GuideRide, LeanForwardByKeyOrByTouchAnswersOnceAndTheRideGoesOn) {
  struct Case {
    const char* what;
    std::string press;
    bool finishes;
  };
  const Case cases[] = {
      // The quarter-second tap the level teaches carries the bike over the top to the line.
      {"the lean key held a quarter second", "at 8.4 down W\nat 8.65 up W\n", true},
      // A touch of the HUD button through the overlay's hole answers too; a one-frame tap is
      // too short a lean for the far slope.
      {"a tap on the HUD's lean-forward button", "at 8.4 tap " + kHud + "RotateCW\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RunResult run = Level3("at 4.1 down D\n" + c.press, 31.5);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto shown = Events("guide_shown");
    const auto answered = Events("guide_answered");
    ASSERT_EQ(shown.size(), 1u) << "shown once, never again";
    ASSERT_EQ(answered.size(), 1u);
    // Frames count real (script) time at 60 a second; "t" is game time, which stood still.
    const double shownAt = shown[0]["frame"].get<double>() / 60.0;
    const double answeredAt = answered[0]["frame"].get<double>() / 60.0;
    EXPECT_LT(shownAt, 8.4) << "the rider is stopped before the press";
    EXPECT_GT(shownAt, 7.5) << "just before the top";
    EXPECT_GE(answeredAt, 8.4);
    EXPECT_LT(answeredAt, 8.45) << "answered at the press";
    EXPECT_NEAR(answered[0]["t"].get<double>(), shown[0]["t"].get<double>(), 0.021) << "no game time went by";
    EXPECT_EQ(Count("level_finished"), c.finishes ? 1 : 0);
    EXPECT_EQ(Count("player_die"), c.finishes ? 0 : 1);
  }
}

}  // namespace
