// A race as `rampline --race T` runs it: the countdown lets the four AI riders go one after
// another, the finish line records the order the five cross in, the player's place picks
// the results panel two seconds later, and leaving it pays the place.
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

  const auto paid = Events("race_paid");
  ASSERT_EQ(paid.size(), 1u);
  const int reward = place == 1 ? 2000 : place == 2 ? 1500 : 1000;
  int flips = 0;
  for (const auto& e : Events("flip")) flips = e["flips"];
  EXPECT_EQ(paid[0]["coins"], reward + 100 * flips);
  const auto prefs = PrintedPrefs(run.output);
  EXPECT_EQ(prefs.at("Coin"), std::to_string(reward + 100 * flips));
  EXPECT_EQ(prefs.at("CurrentPVELevel"), "2") << "a win moves the race counter on";
  bool home = false;
  for (const auto& e : Events("scene_loaded")) home = home || e["scene"] == "Main";
  EXPECT_TRUE(home);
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

}  // namespace
