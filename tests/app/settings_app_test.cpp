// The player's settings through the built game: a damaged store repaired at start-up, and
// choices made on the settings panel and the controls page kept for the next launch.
#include "binary_fixture.h"

namespace {

class SettingsAppTest : public BinaryTest {
 protected:
  // The time limit is raised to 120 s here because each test starts the built game, one of them
  // twice.
  void SetUp() override {
    BinaryTest::SetUp();
    timeoutSeconds = 120;
  }
  // A headless run on the store "p" (kept between runs), printing it at the end.
  RunResult Launch(const std::string& args, const std::string& script = {}) {
    // The store and log names are fixed, so a second launch in one test reads the preferences the
    // first one left. The caller's arguments come after the common ones.
    std::string all = "--headless --print-prefs --prefs " + Path("p") + " --log " + Path("run.log") + " " + args;
    if (!script.empty()) {
      Write("input.txt", script);
      all += " --input " + Path("input.txt");
    }
    return Run(all);
  }
  // The appended newline pins the end of the value, so "Settings.MusicVolume=1" is not satisfied
  // by a printed 1.5.
  static bool Has(const RunResult& r, const std::string& line) {
    return r.output.find(line + "\n") != std::string::npos;
  }
};

TEST_F(SettingsAppTest, OutOfRangeSettingsAndANegativeBalanceAreRepairedAtStartUp) {
  // The bad values go in as preferences, so start-up meets them as stored data. UiScale 400 and
  // MusicVolume 3.5 come down to 130 and 1 and Coin -50 goes up to 0, while Fullscreen 7 becomes
  // 0.
  RunResult r = Launch(
      "--frames 3 --set-pref Settings.UiScale=400 --set-pref Settings.MusicVolume=3.5 "
      "--set-pref Settings.Fullscreen=7 --set-pref Coin=-50");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  for (const char* line : {"Settings.UiScale=130", "Settings.MusicVolume=1", "Settings.Fullscreen=0", "Coin=0"}) {
    EXPECT_TRUE(Has(r, line)) << line << "\n" << r.output;
  }
  const std::string log = RunLog();
  EXPECT_NE(log.find("Settings: stored Settings.UiScale 400 is out of range; using 130"), std::string::npos) << log;
  EXPECT_NE(log.find("GlobalValuesManager: stored Coin -50 is outside"), std::string::npos) << log;
  // Keys the player never set stay unwritten.
  EXPECT_EQ(r.output.find("Settings.EffectsVolume="), std::string::npos) << r.output;
}

TEST_F(SettingsAppTest, ChoicesOnTheSettingsPanelAndTheControlsPageSurviveARestart) {
  // The order of the taps matters: SetBtn opens the panel that holds the next three controls and
  // ControlsBtn. The tap on the throttle row at 4.0 must come before K goes down at 4.4, because
  // that press is what gets bound.
  RunResult first = Launch("--seconds 6",
                           "at 2.0 tap Canvas/MainPanel/SetBtn\n"
                           "at 2.6 tap Canvas/SetPanel/Card/UiScale/Plus\n"
                           "at 2.9 tap Canvas/SetPanel/Card/ScreenShake/On\n"
                           "at 3.2 tap Canvas/SetPanel/Card/MusicVolume/Minus\n"
                           "at 3.5 tap Canvas/SetPanel/Card/ControlsBtn\n"
                           "at 4.0 tap Canvas/ControlsPanel/Card/Row_throttle\n"
                           "at 4.4 down K\n"
                           "at 4.5 up K\n");
  ASSERT_EQ(first.exitCode, 0) << first.output;
  // Both launches are given the same run.log path, so the first run's log is read before the
  // second starts.
  const std::string log = RunLog();
  EXPECT_NE(log.find("Controls page: throttle -> Key:K: bound"), std::string::npos) << log;

  // No script is passed this time, so the expected values have to come from the store. K stands
  // first in the throttle's list, with the other two bindings after it.
  RunResult second = Launch("--frames 3");
  ASSERT_EQ(second.exitCode, 0) << second.output;
  for (const char* line : {"Settings.UiScale=110", "Settings.ScreenShake=0", "Settings.MusicVolume=0.9",
                           "Controls.throttle=Key:K,Key:Right,Pad:RightTrigger"}) {
    EXPECT_TRUE(Has(second, line)) << line << "\n" << second.output;
  }
}

}  // namespace
