// Races as a player meets them in the built binary. `rampline --race T`: the countdown lets
// the four AI riders go one after another, the finish line records the order the five
// cross in, the player's place picks the result screen two seconds later, and leaving it
// pays the place. From the menu: the invitation of level 3 through the match screen into a
// race and back, and the race lock of the menu's race button.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "binary_fixture.h"
#include "engine/platform/prefs_store.h"

namespace {

class RaceAppTest : public BinaryTest {
 protected:
  // A headless race on `track` with the player on garage bike `bike`, `script` as input.
  RunResult Race(int track, int bike, double seconds, const std::string& script) {
    {
      auto store = engine::PrefsStore::Open(Path("prefs"));
      store->SetInt("ChoseBike", bike);
      for (int n = 2; n <= 5; ++n) store->SetInt("UnlockBike" + std::to_string(n), 1);
    }
    Write("input.txt", script.empty() ? "# nothing\n" : script);
    return Run("--headless --race " + std::to_string(track) + " --seconds " + std::to_string(seconds) +
               " --seed 7 --trace " + Path("trace.jsonl") + " --log " + Path("run.log") + " --prefs " + Path("prefs") +
               " --input " + Path("input.txt") + " --print-prefs");
  }
  // The Superbike and every bike unlocked, for runs that start from a fresh store.
  static std::string OnTheSuperbike() {
    std::string out = " --set-pref ChoseBike=4";
    for (int n = 2; n <= 5; ++n) out += " --set-pref UnlockBike" + std::to_string(n) + "=1";
    return out;
  }
  double TimeOf(const std::string& event) const {
    const auto e = Events(event);
    return e.empty() ? -1.0 : e[0]["t"].get<double>();
  }
  // Crossings in order: rider -> place.
  std::map<std::string, int> Crossed() const {
    std::map<std::string, int> out;
    for (const auto& e : Events("race_crossed")) out[e["rider"]] = e["place"];
    return out;
  }
};

constexpr const char* kAi[] = {"EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite"};
constexpr double kFrame = 1.0 / 60.0;
const std::string kWinHome = "PVERoot(Clone)/Canvas/WinPanel/Bg/HomeBtn";

std::vector<std::string> Scenes(const std::vector<nlohmann::json>& loaded) {
  std::vector<std::string> out;
  for (const auto& e : loaded) out.push_back(e["scene"]);
  return out;
}

TEST_F(RaceAppTest, OnTheThrottleFromTheStartTheCountdownReleasesTheAiAndTheFinishPlacesAndPaysThePlayer) {
  timeoutSeconds = 120;
  // The Superbike on the throttle alone, held through the countdown; Home once the panel
  // is up (the line is about 580 m from the start).
  const RunResult run = Race(1, 4, 40, "at 0.0 down D\nat 34.0 tap PVERoot(Clone)/Canvas/WinPanel/Bg/HomeBtn\n");
  ASSERT_EQ(run.exitCode, 0) << run.output << RunLog();
  ASSERT_EQ(Events("track_built").size(), 1u);

  // GO, then each AI rider in colour order after a gap of 0.1-0.3 s (the first gap is
  // also when a throttle held through the count starts to drive).
  const double go = TimeOf("race_go");
  ASSERT_GT(go, 3.4);
  const auto launched = Events("ai_launched");
  ASSERT_EQ(launched.size(), 4u);
  double before = go;
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(launched[i]["rider"], kAi[i]);
    const double gap = launched[i]["t"].get<double>() - before;
    EXPECT_GE(gap, 0.1 - kFrame) << kAi[i];
    EXPECT_LE(gap, 0.3 + 2 * kFrame) << kAi[i];
    const double pause = launched[i]["pause"];
    EXPECT_GE(pause, 0.3);
    EXPECT_LT(pause, 1.0);
    before = launched[i]["t"].get<double>();
  }
  // Nobody moves before GO: the riders stand where the track put them.
  std::map<std::string, double> startX;
  for (const auto& e : Events("race_rider")) {
    if (e["t"].get<double>() > go) break;
    const std::string rider = e["rider"];
    if (!startX.count(rider)) startX[rider] = e["x"];
    EXPECT_NEAR(e["x"].get<double>(), startX[rider], 0.2) << rider << " at " << e["t"];
  }
  EXPECT_EQ(startX.size(), 5u);

  const auto crossed = Crossed();
  ASSERT_TRUE(crossed.count("Player")) << "the player reaches the line";
  const int place = crossed.at("Player");
  EXPECT_GE(place, 1);
  EXPECT_LE(place, 3) << "the Superbike on the throttle beats the lesser bikes";
  EXPECT_TRUE(Events("player_die").empty());

  // The win panel two seconds of game time after the line, with the place and the reward.
  double crossedAt = -1.0;
  for (const auto& e : Events("race_crossed")) {
    if (e["rider"] == "Player") crossedAt = e["t"];
  }
  const auto panel = Events("race_panel");
  ASSERT_EQ(panel.size(), 1u);
  EXPECT_EQ(panel[0]["panel"], "WinPanel");
  EXPECT_EQ(panel[0]["place"], place);
  EXPECT_NEAR(panel[0]["t"].get<double>() - crossedAt, 2.0, 2 * kFrame);

  // The win screen's own account agrees: its place, and the place's coins plus the flips.
  const auto results = Events("race_results");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["panel"], "win");
  EXPECT_EQ(results[0]["place"], place);
  const int reward = place == 1 ? 2000 : place == 2 ? 1500 : 1000;
  const int flips = results[0]["flips"];
  EXPECT_EQ(results[0]["coins"], reward + 100 * flips);
  const auto paid = Events("race_paid");
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0]["coins"], reward + 100 * flips);
  const auto prefs = PrintedPrefs(run.output);
  EXPECT_EQ(prefs.at("Coin"), std::to_string(reward + 100 * flips));
  EXPECT_EQ(prefs.at("CurrentPVELevel"), "2") << "a win moves the race counter on";
  EXPECT_EQ(Scenes(Events("scene_loaded")).back(), "Main");
}

TEST_F(RaceAppTest, APlayerWaitingAtTheStartSeesAllFourAiRidersFinishOnTheirOwn) {
  timeoutSeconds = 120;
  const RunResult run = Race(1, 0, 70, "");
  ASSERT_EQ(run.exitCode, 0) << run.output << RunLog();
  const auto crossed = Crossed();
  EXPECT_EQ(crossed.size(), 4u);
  std::vector<int> places;
  for (const char* ai : kAi) {
    ASSERT_TRUE(crossed.count(ai)) << ai << " finishes";
    places.push_back(crossed.at(ai));
  }
  std::sort(places.begin(), places.end());
  EXPECT_EQ(places, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(crossed.count("Player"));
  EXPECT_TRUE(Events("race_panel").empty()) << "no results until the player crosses";
  // The standings the trace keeps agree: the finishers hold places 1-4, the player 5.
  std::map<std::string, nlohmann::json> last;
  for (const auto& e : Events("race_rider")) last[e["rider"]] = e;
  ASSERT_EQ(last.size(), 5u);
  EXPECT_EQ(last["Player"]["place"], 5);
  EXPECT_FALSE(last["Player"]["finished"].get<bool>());
  for (const char* ai : kAi) {
    EXPECT_TRUE(last[ai]["finished"].get<bool>()) << ai;
    EXPECT_EQ(last[ai]["place"], crossed.at(ai)) << ai;
  }
}

TEST_F(RaceAppTest, ARematchFromTheWinScreenGoesThroughTheMatchScreenIntoTheNextRace) {
  timeoutSeconds = 120;
  const RunResult run = Play("--race 1 --seconds 46 --print-prefs" + OnTheSuperbike(),
                             "at 0.5 down D\nat 34.0 tap PVERoot(Clone)/Canvas/WinPanel/Bg/RePlayBtn\n");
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
  EXPECT_EQ(results[0]["panel"], "win");
  const auto prefs = PrintedPrefs(run.output);
  EXPECT_EQ(std::stoi(prefs.at("Coin")), results[0]["coins"].get<int>()) << "the rematch pays the win";
  EXPECT_EQ(prefs.at("CurrentPVELevel"), "2");
  // Both races' countdowns ran out and started their clocks.
  const std::string log = RunLog();
  int clocks = 0;
  for (std::size_t at = log.find("开始计时"); at != std::string::npos; at = log.find("开始计时", at + 1)) ++clocks;
  EXPECT_EQ(clocks, 2);
}

TEST_F(RaceAppTest, APlayerWhoWaitsSeesTheAiFinishAndGetsTheLowerPlaceScreen) {
  timeoutSeconds = 150;
  // Standing still until the four AI riders are home, then the throttle to the line; the
  // lower-place screen two seconds after, and Home pays the flips only.
  const RunResult run = Race(1, 4, 81, "at 41.0 down D\nat 78.0 tap PVERoot(Clone)/Canvas/FailPanel/Bg/HomeBtn\n");
  ASSERT_EQ(run.exitCode, 0) << run.output << RunLog();
  const auto crossed = Crossed();
  ASSERT_EQ(crossed.size(), 5u) << run.output;
  EXPECT_EQ(crossed.at("Player"), 5);
  const auto panel = Events("race_panel");
  ASSERT_EQ(panel.size(), 1u);
  EXPECT_EQ(panel[0]["panel"], "FailPanel");
  const auto results = Events("race_results");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["panel"], "fail");
  EXPECT_EQ(results[0]["place"], 5);
  const int flips = results[0]["flips"];
  EXPECT_EQ(results[0]["coins"], 100 * flips);
  const auto paid = Events("race_paid");
  ASSERT_EQ(paid.size(), 1u);
  EXPECT_EQ(paid[0]["coins"], 100 * flips);
  const auto prefs = PrintedPrefs(run.output);
  EXPECT_EQ(prefs.count("Coin") ? prefs.at("Coin") : "0", std::to_string(100 * flips));
  EXPECT_EQ(prefs.at("CurrentPVELevel"), "1") << "a lower place does not move the race counter on";
  EXPECT_EQ(Scenes(Events("scene_loaded")).back(), "Main");
}

TEST_F(RaceAppTest, TheInvitationOnLevelThreeLeadsThroughTheMatchScreenToARaceAndBackToTheMenu) {
  timeoutSeconds = 120;
  // Play level 3 from the menu, take up the invitation, ride the race on the throttle and
  // go home from the win screen: the race loads 5 s after the invitation, its line comes
  // about 31 s after that.
  const std::string script =
      "at 2.0 tap Canvas/MainPanel/PlayBtn\n"
      "at 4.0 tap LevelRoot(Clone)/Canvas/StartPanelPerson/BattlePage/Card/RaceBtn\n"
      "at 9.5 down D\n"
      "at 46.0 tap " + kWinHome + "\n";
  const RunResult run = Play(
      "--seconds 49 --print-prefs --set-pref CurrentLevel=3 --set-pref UnlockLevel=3" + OnTheSuperbike(), script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Scenes(Events("scene_loaded")), (std::vector<std::string>{"Boot", "Main", "Game", "Game", "Main"}));
  EXPECT_EQ(Events("race_invitation_taken").size(), 1u);
  const auto match = Events("match_opened");
  ASSERT_EQ(match.size(), 1u);
  EXPECT_EQ(match[0]["names"].size(), 4u);
  const auto built = Events("level_built");
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(built[0]["level"], 3);
  ASSERT_EQ(Events("track_built").size(), 1u);
  EXPECT_EQ(Events("ai_launched").size(), 4u) << "the race has its four AI riders";
  const auto results = Events("race_results");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["panel"], "win");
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
