// The publisher's services switched on in the built game, over the android-sim host: a
// rewarded video closed early pays nothing and says why, one watched to the end pays,
// and game time stands still under it. Driven by input scripts that tap the host's
// overlays by their paths, as a player taps a phone.
#include <fmt/format.h>

#include <string>

#include "binary_fixture.h"

namespace {

class SdkHostAppTest : public BinaryTest {
 protected:
  // Lines of the log that carry `needle`.
  int LogCount(const std::string& needle) const {
    const std::string log = RunLog();
    int n = 0;
    for (size_t at = log.find(needle); at != std::string::npos; at = log.find(needle, at + needle.size())) ++n;
    return n;
  }
  std::vector<std::string> HostCalls() const {
    std::vector<std::string> calls;
    for (const auto& e : Events("sdk_host")) calls.push_back(e.value("call", ""));
    return calls;
  }
  int CountOf(const std::string& call) const {
    int n = 0;
    for (const auto& c : HostCalls()) n += c == call ? 1 : 0;
    return n;
  }
};

TEST_F(SdkHostAppTest, TheReviveVideoClosedEarlyRevivesNothingAndWatchedThroughRevives) {
  // The sandbox level with the shipped host configuration: a short burst of throttle and
  // a slow roll into the saw; the game-over interstitial covers the revive offer until it
  // is closed; then the revive video, closed early, then again and watched to its end.
  const std::string script =
      "at 3.7 down D\n"
      "at 5.0 up D\n"
      "at 18.0 tap AndroidSimHost/Interstitial/Card/BtnClose\n"
      "at 18.6 tap LevelRoot(Clone)/Canvas/RevivePanel/Card/ReviveBtn\n"
      "at 19.6 tap AndroidSimHost/RewardVideo/BtnClose\n"
      "at 21.0 tap LevelRoot(Clone)/Canvas/RevivePanel/Card/ReviveBtn\n"
      "at 27.0 tap AndroidSimHost/RewardVideo/BtnClose\n"
      "at 27.6 down D\n";
  const RunResult run = Play("--sdk on --platform android-sim --level 901 --seconds 45", script);
  ASSERT_EQ(run.exitCode, 0) << run.output;

  ASSERT_EQ(Events("player_die").size(), 1u);
  EXPECT_EQ(CountOf("getLocalConfig"), 1);
  EXPECT_EQ(CountOf("showInterstitial"), 1) << "the game-over ad of the failed level";
  EXPECT_EQ(CountOf("showVideo"), 2);
  int failReports = 0;
  for (const auto& e : Events("sdk_host")) {
    failReports += e.value("call", "") == "eventLevel" && e.value("status", "") == "fail" ? 1 : 0;
  }
  EXPECT_EQ(failReports, 1) << "the crash is reported to the host";

  // Closed early: the failure path, its message shown as a toast; no revive.
  const auto toasts = Events("toast");
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0]["text"], "Video closed early: no reward");
  EXPECT_EQ(LogCount("rewardVideoAdCallBack #code=0 #msg=Video closed early: no reward"), 1);
  // Watched through: granted, and the rider is back at the checkpoint.
  EXPECT_EQ(LogCount("rewardVideoAdCallBack #code=1 #msg=Reward granted"), 1);
  const auto revived = Events("revived");
  ASSERT_EQ(revived.size(), 1u);
  EXPECT_NEAR(revived[0]["x"].get<double>(), 70.0 / 1.5, 1e-3);
  EXPECT_GT(revived[0]["frame"].get<int>(), 27.0 * 60) << "not before the second video ended";
  // Game time stood still under both videos: 8.4 s of real time passed between the first
  // tap on the revive offer and the revive, but under a second of game time.
  const double tapGameTime = toasts[0]["t"].get<double>();
  EXPECT_LT(revived[0]["t"].get<double>() - tapGameTime, 2.0);
  EXPECT_EQ(Events("level_finished").size(), 1u) << "ridden on from the checkpoint to the line";
}

TEST_F(SdkHostAppTest, TheDoublingVideoOnTheResultsPaysOnlyWhenWatchedThrough) {
  // Level 1 on the throttle; its results are up about 38.5 s after launch. No game-over
  // interstitial here, so the card is free to tap.
  Write("host.json", R"({"app_id": "test", "interstitial_show_interval_time": 0,
      "ad_location_configs": [{"location": 6, "show_banner_ad": true, "show_intersitial_ad": false}]})");
  const std::string script =
      "at 4.0 down D\n"
      "at 40.0 tap LevelRoot(Clone)/Canvas/FinishPanel/Card/DoubleBtn\n"
      "at 41.0 tap AndroidSimHost/RewardVideo/BtnClose\n"
      "at 42.0 tap LevelRoot(Clone)/Canvas/FinishPanel/Card/DoubleBtn\n"
      "at 48.0 tap AndroidSimHost/RewardVideo/BtnClose\n";
  const RunResult run = Play(
      "--sdk on --platform android-sim --sdk-config " + Path("host.json") + " --level 1 --seconds 50 --print-prefs",
      script);
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const auto results = Events("level_results");
  ASSERT_EQ(results.size(), 1u);
  const int coins = results[0]["coins"];
  ASSERT_GT(coins, 0);
  EXPECT_EQ(CountOf("showVideo"), 2);
  EXPECT_EQ(CountOf("showInterstitial"), 0) << "switched off for the results by the host's configuration";
  EXPECT_GE(CountOf("showBanner"), 1) << "the results banner";
  const auto toasts = Events("toast");
  ASSERT_EQ(toasts.size(), 1u);
  EXPECT_EQ(toasts[0]["text"], "Video closed early: no reward");
  const auto doubled = Events("coins_doubled");
  ASSERT_EQ(doubled.size(), 1u) << "paid once, after the video watched through";
  EXPECT_EQ(doubled[0]["coins"], coins);
  EXPECT_EQ(PrintedPrefs(run.output).at("Coin"), std::to_string(2 * coins));
}

TEST_F(SdkHostAppTest, WithTheServicesOffNothingOfTheHostAppearsAndVideosPayAtOnce) {
  const std::string script =
      "at 4.0 down D\n"
      "at 40.0 tap LevelRoot(Clone)/Canvas/FinishPanel/Card/DoubleBtn\n";
  const RunResult run = Play("--sdk off --platform android-sim --level 1 --seconds 41 --print-prefs", script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Events("sdk_host").empty());
  const auto results = Events("level_results");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(PrintedPrefs(run.output).at("Coin"), std::to_string(2 * results[0]["coins"].get<int>()));
}

TEST_F(SdkHostAppTest, AHostConfigurationThatDoesNotReadLeavesTheServicesDownAndTheGamePlaying) {
  Write("host.json", "{ not json");
  const RunResult run =
      Play("--sdk on --platform android-sim --sdk-config " + Path("host.json") + " --level 1 --seconds 40",
           "at 4.0 down D\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(RunLog().find("本地配置验证失败，请先检查本地配置！"), std::string::npos);
  // Reports do not wait on the services being up; ads do, so none is asked of the host.
  std::vector<std::string> adCalls;
  for (const auto& c : HostCalls()) {
    if (c != "getLocalConfig" && c != "eventLevel") adCalls.push_back(c);
  }
  EXPECT_TRUE(adCalls.empty()) << adCalls.front();
  EXPECT_EQ(CountOf("getLocalConfig"), 1);
  EXPECT_EQ(Events("level_finished").size(), 1u);
}

TEST_F(SdkHostAppTest, ARunThatEndsWithRefreshingAdsUpExitsCleanly) {
  // The revive offer's banner refreshes every 30 s (the shipped host configuration); the
  // run ends while it is up, so the agent clears its timer as the process goes away.
  const RunResult run =
      Play("--sdk on --platform android-sim --level 901 --seconds 20", "at 3.7 down D\nat 5.0 up D\n");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(CountOf("showBanner"), 1);
  EXPECT_EQ(CountOf("hideBanner"), 2) << "the riding HUD's location keeps the banner off";
}

}  // namespace
