// A player's whole round with the publisher's services on, through the built binary: the
// menu, level 1 on the throttle, the win, the results' doubling video, home. On the
// desktop a server of the test's own receives the login, the level start and win and the
// ad events of the round, in order and with their exact form bodies; on android-sim the
// host records the calls the round makes. With the services off nothing is sent and the
// round plays out the same.
#include <chrono>
#include <regex>
#include <string>
#include <vector>

#include "binary_fixture.h"
#include "tests/game/sdk/local_http_server.h"

namespace {

using Json = nlohmann::ordered_json;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

// Keys of an object in the order they were sent.
std::vector<std::string> Keys(const Json& j) {
  std::vector<std::string> keys;
  for (auto it = j.begin(); it != j.end(); ++it) keys.push_back(it.key());
  return keys;
}

class SdkRunThroughTest : public BinaryTest {
 protected:
  // The results' doubling video, then home. The results are up at about 40.5 s of the
  // round; the game-over interstitial is switched off there, so the card is free to tap.
  static constexpr const char* kDesktopRound =
      "at 2.0 tap Canvas/MainPanel/PlayBtn\n"
      "at 6.0 down D\n"
      "at 42.0 tap LevelRoot(Clone)/Canvas/FinishPanel/Card/DoubleBtn\n"
      "at 44.0 tap LevelRoot(Clone)/Canvas/FinishPanel/Card/HomeBtn\n";

  // What both runs of a round must agree on, whatever the services did.
  struct Round {
    std::vector<std::string> scenes;
    int coins = 0;
    int doubled = 0;
    std::string storedCoins;
  };
  Round RoundOf(const RunResult& run) const {
    Round r;
    for (const auto& e : Events("scene_loaded")) r.scenes.push_back(e.value("scene", ""));
    const auto results = Events("level_results");
    if (results.size() == 1) r.coins = results[0]["coins"];
    const auto doubled = Events("coins_doubled");
    if (doubled.size() == 1) r.doubled = doubled[0]["coins"];
    r.storedCoins = PrintedPrefs(run.output)["Coin"];
    return r;
  }
};

TEST_F(SdkRunThroughTest, OnTheDesktopTheServerGetsTheLoginTheLevelReportsAndTheRoundsAdEvents) {
  LocalHttpServer server;
  server.Answer("/as/login/v2", 200, R"({"code":0,"data":{"uid":4242}})");
  for (const char* path : {"/ae/glevel", "/ae/event", "/ae/ad"}) server.Answer(path, 200, R"({"code":0})");
  Write("configs.json", R"({"other": {"vr_app_id": "rampline-test"},
      "test": {"interstitial_show_interval_time": 0, "is_privacy": true, "is_more_game": true,
               "ad_location_configs": [{"location": 6, "show_banner_ad": true, "show_intersitial_ad": false}]}})");
  const std::string args = "--sdk-config " + Path("configs.json") + " --sdk-server " + server.base() +
                           " --seconds 60 --print-prefs";
  const std::int64_t startMs = NowMs();
  const RunResult on = Play("--sdk on " + args, kDesktopRound);
  const std::int64_t endMs = NowMs();
  ASSERT_EQ(on.exitCode, 0) << on.output;
  const Round played = RoundOf(on);
  ASSERT_EQ(played.scenes, (std::vector<std::string>{"Boot", "Main", "Game", "Main"})) << "home at the end";
  ASSERT_GT(played.coins, 0);
  ASSERT_EQ(played.doubled, played.coins) << "the video was watched and paid";

  const std::vector<std::string> statics = {"app_id", "sdk_version", "app_type", "country", "uuid", "uid", "is_aes"};
  auto withStatics = [&](std::vector<std::string> own, bool before) {
    std::vector<std::string> all = before ? own : statics;
    all.insert(all.end(), (before ? statics : own).begin(), (before ? statics : own).end());
    return all;
  };
  const auto seen = server.seen();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().path, "/as/login/v2") << "the login comes first";
  std::string uuid;
  std::vector<int> levelStatuses;
  std::vector<std::pair<int, int>> adEvents;
  size_t winAt = 0, videoUploadAt = 0;
  for (size_t i = 0; i < seen.size(); ++i) {
    SCOPED_TRACE(seen[i].path + " " + seen[i].data);
    EXPECT_EQ(seen[i].method, "POST");
    EXPECT_EQ(seen[i].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[i].body.rfind("data=", 0), 0u) << "one form field, \"data\"";
    const Json data = Json::parse(seen[i].data);
    // The static parameters: the same installation id in every request, the user id the
    // login gave in every one after it.
    EXPECT_EQ(data["app_id"], "rampline-test");
    EXPECT_EQ(data["sdk_version"], "1.0.8");
    EXPECT_EQ(data["app_type"], 3);
    EXPECT_EQ(data["country"], "CN");
    EXPECT_EQ(data["is_aes"], false);
    EXPECT_EQ(data["uid"], i == 0 ? -1 : 4242);
    if (uuid.empty()) uuid = data["uuid"];
    EXPECT_EQ(data["uuid"], uuid);
    EXPECT_TRUE(std::regex_match(uuid, std::regex("[0-9a-f]{32}"))) << uuid;
    if (seen[i].path == "/as/login/v2") {
      EXPECT_EQ(Keys(data), statics);
    } else if (seen[i].path == "/ae/glevel") {
      EXPECT_EQ(Keys(data), withStatics({"level_id", "status", "time"}, true));
      EXPECT_EQ(data["level_id"], 1);
      EXPECT_GE(data["time"].get<std::int64_t>(), startMs);
      EXPECT_LE(data["time"].get<std::int64_t>(), endMs);
      levelStatuses.push_back(data["status"]);
      if (data["status"] == 2) winAt = i;
    } else if (seen[i].path == "/ae/ad") {
      EXPECT_EQ(Keys(data), withStatics({"ad_data"}, false));
      ASSERT_TRUE(data["ad_data"].is_string()) << "the events as JSON text";
      const Json events = Json::parse(data["ad_data"].get<std::string>());
      ASSERT_TRUE(events.is_array());
      for (const Json& e : events) {
        EXPECT_EQ(Keys(e), (std::vector<std::string>{"ad_type", "ad_status", "time"}));
        EXPECT_GE(e["time"].get<std::int64_t>(), startMs);
        EXPECT_LE(e["time"].get<std::int64_t>(), endMs);
        adEvents.emplace_back(e["ad_type"], e["ad_status"]);
        if (e["ad_type"] == 3 && videoUploadAt == 0) videoUploadAt = i;
      }
    } else {
      ADD_FAILURE() << "nothing else is sent in this round";
    }
  }
  EXPECT_EQ(levelStatuses, (std::vector<int>{1, 2})) << "the start, then the win";
  // Banners shown (1, 3): the menu's, the riding HUD's two asks, the results'; the doubling
  // video asked for (3, 0) and granted (3, 6); the menu's banner again at home.
  const std::vector<std::pair<int, int>> expected = {{1, 3}, {1, 3}, {1, 3}, {1, 3}, {3, 0}, {3, 6}, {1, 3}};
  EXPECT_EQ(adEvents, expected);
  EXPECT_GT(videoUploadAt, winAt) << "the video's events go out after the win they followed";
  EXPECT_EQ(PrintedPrefs(on.output)["st_key_uuid"], uuid);

  // Off: the same round, nothing sent.
  server.Clear();
  const RunResult off = Play("--sdk off " + args, kDesktopRound);
  ASSERT_EQ(off.exitCode, 0) << off.output;
  const Round offRound = RoundOf(off);
  EXPECT_EQ(offRound.scenes, played.scenes);
  EXPECT_EQ(offRound.coins, played.coins);
  EXPECT_EQ(offRound.doubled, played.doubled);
  EXPECT_EQ(offRound.storedCoins, played.storedCoins);
  EXPECT_TRUE(server.seen().empty());
  EXPECT_EQ(PrintedPrefs(off.output).count("st_key_uuid"), 0u);
}

TEST_F(SdkRunThroughTest, OnAndroidSimTheHostRecordsTheRoundsCallsInOrder) {
  Write("host.json", R"({"app_id": "test", "interstitial_show_interval_time": 0,
      "ad_location_configs": [{"location": 6, "show_banner_ad": true, "show_intersitial_ad": false}]})");
  // The host's video runs 5 s of real time before its close pays.
  const std::string round =
      "at 2.0 tap Canvas/MainPanel/PlayBtn\n"
      "at 6.0 down D\n"
      "at 42.0 tap LevelRoot(Clone)/Canvas/FinishPanel/Card/DoubleBtn\n"
      "at 48.0 tap AndroidSimHost/RewardVideo/BtnClose\n"
      "at 50.0 tap LevelRoot(Clone)/Canvas/FinishPanel/Card/HomeBtn\n";
  const std::string args = "--platform android-sim --sdk-config " + Path("host.json") + " --seconds 54 --print-prefs";
  const RunResult on = Play("--sdk on " + args, round);
  ASSERT_EQ(on.exitCode, 0) << on.output;
  const Round played = RoundOf(on);
  ASSERT_EQ(played.scenes, (std::vector<std::string>{"Boot", "Main", "Game", "Main"}));
  ASSERT_EQ(played.doubled, played.coins);

  std::vector<std::string> calls;
  for (const auto& e : Events("sdk_host")) {
    std::string c = e.value("call", "");
    if (e.contains("location")) c += " " + std::to_string(e["location"].get<int>());
    if (e.contains("status")) c += " " + e["level"].dump() + " " + e["status"].get<std::string>();
    calls.push_back(c);
  }
  const std::vector<std::string> expected = {
      "getLocalConfig",
      "showBanner 1",  // the menu
      "eventLevel 1 start",
      "showBanner 4",  // the riding HUD asks twice
      "showBanner 4",
      "hideNativeIcon",  // the HUD goes at the line
      "eventLevel 1 complete",
      "showBanner 6",  // the results; their interstitial is switched off
      "showVideo",
      "rewarded video watched to the end",
      "rewarded video closed",
      "rewardVideoAdCallBack",
      "showBanner 1",  // home
  };
  EXPECT_EQ(calls, expected);

  // Off, the video pays at once and there is no host overlay to close.
  std::string offRound = round;
  offRound.erase(offRound.find("at 48.0"), offRound.find("at 50.0") - offRound.find("at 48.0"));
  const RunResult off = Play("--sdk off " + args, offRound);
  ASSERT_EQ(off.exitCode, 0) << off.output;
  EXPECT_TRUE(Events("sdk_host").empty()) << "nothing of the host with the services off";
  const Round offPlayed = RoundOf(off);
  EXPECT_EQ(offPlayed.scenes, played.scenes);
  EXPECT_EQ(offPlayed.coins, played.coins);
  EXPECT_EQ(offPlayed.doubled, played.doubled);
  EXPECT_EQ(offPlayed.storedCoins, played.storedCoins);
}

TEST_F(SdkRunThroughTest, TheMenusCrossPromotionIconReportsItsClickAsACustomEventAndIsAbsentWhenOff) {
  LocalHttpServer server;
  server.Answer("/as/login/v2", 200, R"({"code":0,"data":{"uid":7}})");
  server.Answer("/ae/event", 200, R"({"code":0})");
  Write("configs.json", R"({"other": {"vr_app_id": "rampline-test"},
      "test": {"show_log_to_console": true, "is_cross_promotion": true, "cross_promotion_game_id": "rampline-pro"}})");
  const std::string args = "--sdk-config " + Path("configs.json") + " --sdk-server " + server.base() + " --seconds 5";
  const std::string tap = "at 3.0 tap Canvas/MainPanel/RecommentIcon(Clone)/BackGround/BtnDownLoad\n";
  const RunResult on = Play("--sdk on " + args, tap);
  ASSERT_EQ(on.exitCode, 0) << on.output;
  const auto seen = server.seen();
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].path, "/as/login/v2");
  EXPECT_EQ(seen[1].path, "/ae/event");
  const Json data = Json::parse(seen[1].data);
  const std::string uuid = data["uuid"];
  EXPECT_EQ(seen[1].data, R"({"event_key":"点击了互推","event_type":2,"event_value_type":0,"app_id":"rampline-test",)"
                          R"("sdk_version":"1.0.8","app_type":3,"country":"CN","uuid":")" +
                              uuid + R"(","uid":7,"is_aes":false})");
  EXPECT_NE(RunLog().find("跳转到小游戏 #gameId：rampline-pro"), std::string::npos);

  server.Clear();
  const RunResult off = Play("--sdk off " + args, tap);
  EXPECT_NE((off.output + RunLog()).find("no active object at \"Canvas/MainPanel/RecommentIcon(Clone)"), std::string::npos)
      << "no icon on the menu with the services off";
  EXPECT_TRUE(server.seen().empty());
}

TEST_F(SdkRunThroughTest, AdEventsTheServerRefusedGoOutWithTheNextRunsOnes) {
  LocalHttpServer server;
  server.Answer("/as/login/v2", 200, R"({"code":0,"data":{"uid":7}})");
  server.Answer("/ae/ad", 200, R"({"code":1})");
  Write("configs.json", R"({"other": {"vr_app_id": "rampline-test"}, "test": {}})");
  // Both runs keep the same preference store, as two launches of the game do.
  const std::string args = "--headless --sdk on --sdk-config " + Path("configs.json") + " --sdk-server " + server.base() +
                           " --prefs " + Path("kept_prefs") + " --seconds 12";
  auto uploaded = [&] {
    std::vector<std::vector<std::int64_t>> uploads;  // the events' times, per upload
    for (const auto& s : server.seen()) {
      if (s.path != "/ae/ad") continue;
      uploads.emplace_back();
      for (const Json& e : Json::parse(Json::parse(s.data)["ad_data"].get<std::string>())) {
        EXPECT_EQ(e["ad_type"], 1);
        uploads.back().push_back(e["time"]);
      }
    }
    return uploads;
  };
  ASSERT_EQ(Run(args).exitCode, 0);
  const auto refused = uploaded();
  ASSERT_EQ(refused.size(), 1u) << "one tick of the upload in 12 s";
  ASSERT_EQ(refused[0].size(), 1u) << "the menu's banner";

  server.Clear();
  server.Answer("/ae/ad", 200, R"({"code":0})");
  const std::int64_t secondRun = NowMs();
  ASSERT_EQ(Run(args).exitCode, 0);
  const auto taken = uploaded();
  ASSERT_EQ(taken.size(), 1u);
  ASSERT_EQ(taken[0].size(), 2u) << "the first run's banner, then this run's";
  EXPECT_EQ(taken[0][0], refused[0][0]) << "with the time it was shown";
  EXPECT_GE(taken[0][1], secondRun);

  // Taken: a third run has nothing left over to send.
  server.Clear();
  ASSERT_EQ(Run(args).exitCode, 0);
  const auto third = uploaded();
  ASSERT_EQ(third.size(), 1u);
  EXPECT_EQ(third[0].size(), 1u);
}

}  // namespace
