// The built binary on the desktop with the services on and the analytics base URL pointed
// at a server of the test's own: the login, then a level start and a win of level 1 ridden
// from the menu. With the services off the same ride sends nothing.
#include "binary_fixture.h"
#include "tests/game/sdk/local_http_server.h"

namespace {

class SdkReportsAppTest : public BinaryTest {
 protected:
  void SetUp() override {
    BinaryTest::SetUp();
    server.Answer("/as/login/v2", 200, R"({"code":0,"data":{"uid":4242}})");
    for (const char* path : {"/ae/glevel", "/ae/event", "/ae/ad"}) server.Answer(path, 200, R"({"code":0})");
    Write("configs.json", R"({"other": {"vr_app_id": "rampline-test"},
        "test": {"show_log_to_console": true, "interstitial_show_interval_time": 0,
                 "is_privacy": true, "is_more_game": true}})");
  }
  // Play from the menu and hold the throttle through level 1.
  static constexpr const char* kRide = "at 2.0 tap Canvas/MainPanel/PlayBtn\nat 6.0 down D\n";
  LocalHttpServer server;
};

TEST_F(SdkReportsAppTest, ALevelOneWinFromTheMenuReachesTheServerAfterTheLogin) {
  const RunResult run = Play("--sdk on --sdk-config " + Path("configs.json") + " --sdk-server " + server.base() +
                                 " --seconds 46",
                             kRide);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(Events("level_finished").size(), 1u) << "the ride reached the line";
  std::vector<std::pair<std::string, int>> levelReports;
  const auto seen = server.seen();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.front().path, "/as/login/v2");
  for (const auto& s : seen) {
    EXPECT_EQ(s.contentType, "application/x-www-form-urlencoded");
    const auto data = nlohmann::ordered_json::parse(s.data);
    EXPECT_EQ(data["app_id"], "rampline-test");
    if (s.path == "/ae/glevel") {
      EXPECT_EQ(data["uid"], 4242) << "the id the login gave";
      levelReports.emplace_back(std::to_string(data["level_id"].get<int>()), data["status"].get<int>());
    }
  }
  const std::vector<std::pair<std::string, int>> expected = {{"1", 1}, {"1", 2}};
  EXPECT_EQ(levelReports, expected);
}

TEST_F(SdkReportsAppTest, WithTheServicesOffNothingIsSent) {
  const RunResult run = Play("--sdk off --sdk-config " + Path("configs.json") + " --sdk-server " + server.base() +
                                 " --seconds 46",
                             kRide);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  ASSERT_EQ(Events("level_finished").size(), 1u);
  EXPECT_TRUE(server.seen().empty());
}

}  // namespace
