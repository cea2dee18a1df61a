// Races as a player meets them in the built binary: straight into a race on the throttle,
// the invitation of level 3 from the menu through the match screen and back, and the race
// lock of the menu's race button.
//
// This build's tracks have no AI riders of their own yet, so the player rides alone and
// crosses first; lower places are covered by tests/game/race with riders the test moves.
#include "binary_fixture.h"

namespace {

using RaceAppTest = BinaryTest;

const std::string kWinHome = "PVERoot(Clone)/Canvas/WinPanel/Bg/HomeBtn";

std::vector<std::string> Scenes(const std::vector<nlohmann::json>& loaded) {
  std::vector<std::string> out;
  for (const auto& e : loaded) out.push_back(e["scene"]);
  return out;
}

TEST_F(RaceAppTest, ThrottleHeldThroughARaceFinishesFirstAndHomePaysThePlace) {
  timeoutSeconds = 120;
  // The line is crossed about 34 s in, the win screen is up two seconds later.
  const RunResult run = Play("--race 1 --seconds 42 --print-prefs", "at 0.5 down D\nat 39.0 tap " + kWinHome + "\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const auto crossed = Events("race_crossed");
  ASSERT_EQ(crossed.size(), 1u) << run.output;
  EXPECT_EQ(crossed[0]["rider"], "Player");
  EXPECT_EQ(crossed[0]["place"], 1);
  const auto results = Events("race_results");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["panel"], "win");
  EXPECT_EQ(results[0]["place"], 1);
  const int flips = results[0]["flips"];
  EXPECT_EQ(results[0]["coins"], 2000 + 100 * flips);
  const auto paid = Events("race_paid");
  ASSERT_EQ(paid.size(), 1u);
  const auto prefs = PrintedPrefs(run.output);
  EXPECT_EQ(std::stoi(prefs.at("Coin")), 2000 + 100 * flips);
  EXPECT_EQ(prefs.at("CurrentPVELevel"), "2") << "one race won";
  EXPECT_EQ(Scenes(Events("scene_loaded")).back(), "Main");
}

TEST_F(RaceAppTest, ARematchFromTheWinScreenGoesThroughTheMatchScreenIntoTheNextRace) {
  timeoutSeconds = 120;
  const RunResult run = Play("--race 1 --seconds 49 --print-prefs",
                             "at 0.5 down D\nat 39.0 tap PVERoot(Clone)/Canvas/WinPanel/Bg/RePlayBtn\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Scenes(Events("scene_loaded")), (std::vector<std::string>{"Boot", "Game", "Game"}));
  const auto matched = Events("match_opened");
  ASSERT_EQ(matched.size(), 1u);
  const auto started = Events("race_start");
  ASSERT_EQ(started.size(), 1u);
  EXPECT_NEAR(started[0]["t"].get<double>() - matched[0]["t"].get<double>(), 5.0, 0.05);
  EXPECT_EQ(Events("track_built").size(), 2u);
  const auto results = Events("race_results");
  ASSERT_EQ(results.size(), 1u);
  const auto prefs = PrintedPrefs(run.output);
  EXPECT_EQ(std::stoi(prefs.at("Coin")), results[0]["coins"].get<int>()) << "the rematch pays the win";
  EXPECT_EQ(prefs.at("CurrentPVELevel"), "2");
  // Both races' countdowns ran out and started their clocks.
  const std::string log = RunLog();
  int clocks = 0;
  for (std::size_t at = log.find("开始计时"); at != std::string::npos; at = log.find("开始计时", at + 1)) ++clocks;
  EXPECT_EQ(clocks, 2);
}

TEST_F(RaceAppTest, TheInvitationOnLevelThreeLeadsThroughTheMatchScreenToARaceAndBackToTheMenu) {
  timeoutSeconds = 120;
  // Play level 3 from the menu, take up the invitation, ride the race on the throttle and
  // go home from the win screen: the race loads 5 s after the invitation, its line comes
  // about 34 s after that.
  const std::string script =
      "at 2.0 tap Canvas/MainPanel/PlayBtn\n"
      "at 4.0 tap LevelRoot(Clone)/Canvas/StartPanelPerson/BattlePage/Card/RaceBtn\n"
      "at 9.5 down D\n"
      "at 48.0 tap " + kWinHome + "\n";
  const RunResult run =
      Play("--seconds 51 --print-prefs --set-pref CurrentLevel=3 --set-pref UnlockLevel=3", script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Scenes(Events("scene_loaded")),
            (std::vector<std::string>{"Boot", "Main", "Game", "Game", "Main"}));
  EXPECT_EQ(Events("race_invitation_taken").size(), 1u);
  const auto match = Events("match_opened");
  ASSERT_EQ(match.size(), 1u);
  EXPECT_EQ(match[0]["names"].size(), 4u);
  const auto built = Events("level_built");
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(built[0]["level"], 3);
  ASSERT_EQ(Events("track_built").size(), 1u);
  const auto results = Events("race_results");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["place"], 1);
  const auto prefs = PrintedPrefs(run.output);
  EXPECT_EQ(std::stoi(prefs.at("Coin")), results[0]["coins"].get<int>());
  EXPECT_EQ(prefs.at("CurrentLevel"), "3") << "the level waits for the player";
  EXPECT_EQ(RunLog().find("开始计时") != std::string::npos, true) << "the race's clock ran";
}

TEST_F(RaceAppTest, TheRaceButtonIsLockedUntilTwentyFiveLevelsArePassed) {
  timeoutSeconds = 60;
  struct Case {
    int unlockLevel;
    bool opens;
  };
  for (const Case& c : {Case{10, false}, Case{26, true}}) {
    SCOPED_TRACE(c.unlockLevel);
    const RunResult run = Play("--seconds 10 --print-prefs --set-pref UnlockLevel=" + std::to_string(c.unlockLevel),
                               "at 2.0 tap Canvas/MainPanel/RaceBtn\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto lock = Events("race_lock");
    ASSERT_EQ(lock.size(), 1u) << run.output;
    EXPECT_EQ(lock[0]["passed"], c.unlockLevel - 1);
    EXPECT_EQ(lock[0]["open"], c.opens);
    const auto prefs = PrintedPrefs(run.output);
    EXPECT_EQ(prefs.count("UnlockAiMatch") ? prefs.at("UnlockAiMatch") : "unset", c.opens ? "1" : "unset");
    const auto match = Events("match_opened");
    EXPECT_EQ(match.size(), c.opens ? 1u : 0u);
    EXPECT_EQ(Events("track_built").size(), c.opens ? 1u : 0u) << "the match screen loads the race";
    if (c.opens) {
      // Two seconds of unlock, then the five of the match screen.
      EXPECT_NEAR(match[0]["t"].get<double>() - lock[0]["t"].get<double>(), 2.0, 0.05);
      EXPECT_NEAR(Events("race_start")[0]["t"].get<double>() - match[0]["t"].get<double>(), 5.0, 0.05);
    }
  }
}

}  // namespace
