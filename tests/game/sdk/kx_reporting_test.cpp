// The reporting protocol on the desktop against a real server on the loopback address:
// the login, level, custom and ad-event requests with their exact form bodies and order,
// what each kind of bad answer does, and that nothing leaves the game while the services
// are off or in the editor.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/platform/player_prefs.h"
#include "game/sdk/kx_constant.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_local_storage.h"
#include "game/sdk/kx_timer.h"
#include "game/sdk/kx_tool_debug.h"
#include "http_fixture.h"

namespace {

// The time all reports carry, in milliseconds. Holding the clock at one value lets the bodies be
// compared as exact text, and this one is too large for 32 bits, so a narrowed time would show.
constexpr std::int64_t kNow = 1'735'689'600'123;

class ReportingTest : public HttpTest {
 protected:
  // One test calls this again between its cases to undo what the case changed, so each step here
  // has to be repeatable.
  void SetUp() override {
    HttpTest::SetUp();
    KxUtils::SetClock([] { return kNow; });
    KxUtils::directShowLog = true;
    SwitchOnWith(KxJson::object(), /*initialised=*/true);
    KxUtils::config = std::make_shared<KxCommonConfig>();
    // The new configuration already holds its otherConfig, so the id can be set at once. Without
    // an id nothing is reported.
    KxUtils::config->otherConfig->vr_app_id = "A1";
    KxUtils::kxTool = std::make_shared<KxToolDebug>();
    KxUtils::adManager = std::make_shared<KxAdManager>();
    KxGameAnalytics::SetConfiguredMainUrl(server.base());
    // Stored beforehand so that the bodies are predictable; with no stored id the first request
    // makes a random one.
    KXLocalStorage::setStringItem(KxConstant::ST_KEY_UUID, "0123456789abcdef0123456789abcdef");
    // Level, event and ad reports are accepted unless a test says otherwise. The login address has
    // no answer here, so each test that logs in arranges its own.
    for (const char* path : {"/ae/glevel", "/ae/event", "/ae/ad"}) server.Answer(path, 200, R"({"code":0})");
  }
  // The static parameters as a desktop build sends them, after the request's own keys.
  static std::string Static(int uid = -1) {
    // A fragment without its braces, to be joined to a request's own keys. Bodies are compared as
    // text, so the order of these keys matters as well as their values. A uid of -1 is what is
    // sent before a login has stored one.
    return R"("app_id":"A1","sdk_version":"1.0.8","app_type":3,"country":"CN","uuid":"0123456789abcdef0123456789abcdef","uid":)" +
           std::to_string(uid) + R"(,"is_aes":false)";
  }
  // Starts a login and runs frames until its callback comes. The result says only that an answer
  // came back to the caller; okOut, if given, receives the callback's own flag.
  bool Login(bool* okOut = nullptr) {
    bool called = false;
    KxGameAnalytics::login([&](bool ok, const std::string&) {
      called = true;
      if (okOut) *okOut = ok;
    });
    return RunUntil([&] { return called; });
  }
  // Runs frames until no request is under way. Ad events still waiting in the queue are not
  // requests and do not hold it up.
  bool Drain() { return RunUntil([] { return KxHttpRequest::inFlight() == 0; }); }
  std::vector<std::string> Paths() {
    std::vector<std::string> out;
    for (const auto& s : server.seen()) out.push_back(s.path);
    return out;
  }
};

TEST_F(ReportingTest, LoginThenEveryKindOfReportArrivesInOrderWithItsExactBody) {
  server.Answer("/as/login/v2", 200,
                R"({"code":0,"data":{"uid":77},"app_data":{"show_log_to_console":true,"is_privacy":true}})");
  bool ok = false;
  ASSERT_TRUE(Login(&ok));
  EXPECT_TRUE(ok);
  // The answer's uid goes into local storage, and the reports below take it from there: the login
  // body carries -1 and the later ones 77.
  EXPECT_EQ(KXLocalStorage::getIntItem(KxConstant::ST_KEY_UID, -1), 77);
  EXPECT_TRUE(KxUtils::getConfigBooleanValue("is_privacy", false)) << "the answer's app_data is the configuration now";
  EXPECT_TRUE(KxUtils::show_log_to_console);

  // Each report is drained before the next one starts. Requests sent together could reach the
  // server in another order, and the list below is compared by position.
  KxGameAnalytics::GameStart(1);
  ASSERT_TRUE(Drain());
  KxGameAnalytics::GameWin(1);
  ASSERT_TRUE(Drain());
  // The text argument does not reach the wire: the expected body for this call has just the level,
  // the status and the time.
  KxGameAnalytics::GameFail(3, "对战：");
  ASSERT_TRUE(Drain());
  KxGameAnalytics::EventWithName("点击了互推");
  ASSERT_TRUE(Drain());
  KxGameAnalytics::EventWithNameAndstringValue("s", "v");
  ASSERT_TRUE(Drain());
  KxGameAnalytics::EventWithNameAndIntValue("n", 2.5f);
  ASSERT_TRUE(Drain());
  KxGameAnalytics::EventWithNameAndJsonValue("j", KxJson{{"a", 1}});
  ASSERT_TRUE(Drain());

  const auto seen = server.seen();
  const std::string t = std::to_string(kNow);
  // An event without a value leaves out event_value and has value type 0; a number is 1, a string
  // 2 and JSON 3. A JSON value travels as a string holding its text, which is why its inner quotes
  // are escaped.
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"/as/login/v2", "{" + Static() + "}"},
      {"/ae/glevel", R"({"level_id":1,"status":1,"time":)" + t + "," + Static(77) + "}"},
      {"/ae/glevel", R"({"level_id":1,"status":2,"time":)" + t + "," + Static(77) + "}"},
      {"/ae/glevel", R"({"level_id":3,"status":3,"time":)" + t + "," + Static(77) + "}"},
      {"/ae/event", R"({"event_key":"点击了互推","event_type":2,"event_value_type":0,)" + Static(77) + "}"},
      {"/ae/event", R"({"event_key":"s","event_type":2,"event_value":"v","event_value_type":2,)" + Static(77) + "}"},
      {"/ae/event", R"({"event_key":"n","event_type":2,"event_value":2.5,"event_value_type":1,)" + Static(77) + "}"},
      {"/ae/event", R"({"event_key":"j","event_type":2,"event_value":"{\"a\":1}","event_value_type":3,)" + Static(77) + "}"},
  };
  // Must stop the test on a mismatch, since the loop below indexes both lists by the same number.
  ASSERT_EQ(seen.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(seen[i].method, "POST");
    EXPECT_EQ(seen[i].path, expected[i].first);
    EXPECT_EQ(seen[i].contentType, "application/x-www-form-urlencoded");
    EXPECT_EQ(seen[i].data, expected[i].second);
  }
  EXPECT_LT(longestFrameMs, kFrameBudgetMs);
}

TEST_F(ReportingTest, TheAdQueueUploadsEveryTenSecondsAndRemovesOnlyWhatTheServerTook) {
  // The engine limits how much time one frame may add. Raised to 10 s so that the single long tick
  // further down counts in full and reaches the upload timer.
  engine::Time::SetMaximumDeltaTime(10.0f);
  server.Answer("/as/login/v2", 200, R"({"code":0,"data":{"uid":5}})");
  ASSERT_TRUE(Login());
  // Forgets the login request, so the ad uploads are counted from zero.
  server.Clear();
  for (int i = 0; i < 3; ++i) KxGameAnalytics::EventAd(VrAdType::BANNER, VrAdStatus::SHOW_SUCCESS);
  // The server holds the answer while two more events come in.
  server.AnswerLate("/ae/ad", 0.3, R"({"code":0})");
  // Starts the upload by hand without waiting for the timer. The flag is already set when the call
  // returns and stays set until the answer has been dealt with.
  KxGameAnalytics::processEventAdQueue();
  EXPECT_TRUE(KxGameAnalytics::isProcessQueue);
  // These two join the queue while the first three are on their way. Removal has to take just the
  // three that were sent; emptying the whole list on success would lose these.
  KxGameAnalytics::EventAdWithObj(VrAdType::REWARD_VIDEO, VrAdStatus::REWARD_FAIL, AdEventParameter("vid7", 3, "closed"));
  KxGameAnalytics::EventAdWithObj(VrAdType::INTERSTITIAL, VrAdStatus::CLICK, AdEventParameter(""));
  KxGameAnalytics::processEventAdQueue();  // one upload at a time
  ASSERT_TRUE(Drain());
  EXPECT_FALSE(KxGameAnalytics::isProcessQueue);
  ASSERT_EQ(KxGameAnalytics::eventAdList.size(), 2u) << "exactly the three sent are gone";
  auto seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  const std::string one = R"({"ad_type":1,"ad_status":3,"time":)" + std::to_string(kNow) + "}";
  const std::string ad3 = "[" + one + "," + one + "," + one + "]";
  // ad_data is a JSON string that contains the array's text, not an array. Wrapping the text in
  // KxJson and dumping it adds the quotes and escapes found in the body.
  EXPECT_EQ(seen[0].data, "{" + Static(5) + R"(,"ad_data":)" + KxJson(ad3).dump() + "}");

  // A refusal keeps everything; the 10 s tick offers it again.
  server.Answer("/ae/ad", 200, R"({"code":1})");
  server.Clear();
  // One frame of 10 s, with no direct call to the queue, so the request that follows can only come
  // from the timer.
  rt.Tick(10.0);
  ASSERT_TRUE(Drain());
  EXPECT_EQ(KxGameAnalytics::eventAdList.size(), 2u);
  seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  const std::string t = std::to_string(kNow);
  // An event given an id carries it as ad_id and inside ad_info. With an empty id, ad_id is left
  // out while ad_info still has an empty adId, and code and msg appear only where they were given.
  const std::string ad2 = R"([{"ad_type":3,"ad_status":7,"ad_id":"vid7","ad_info":{"adId":"vid7","code":3,"msg":"closed"},"time":)" +
                          t + R"(},{"ad_type":2,"ad_status":5,"ad_info":{"adId":""},"time":)" + t + "}]";
  EXPECT_EQ(seen[0].data, "{" + Static(5) + R"(,"ad_data":)" + KxJson(ad2).dump() + "}");

  // Garbage and a dead server keep the queue too, and never leave an upload stuck.
  for (const char* body : {"<html>", "", "{\"code\":\"0\"}"}) {
    SCOPED_TRACE(body);
    // The last of these bodies is valid JSON, but its code is the string "0". Only the number 0
    // means that the server took the events.
    server.Answer("/ae/ad", 200, body);
    KxGameAnalytics::processEventAdQueue();
    ASSERT_TRUE(Drain());
    EXPECT_FALSE(KxGameAnalytics::isProcessQueue);
    EXPECT_EQ(KxGameAnalytics::eventAdList.size(), 2u);
  }
}

TEST_F(ReportingTest, BadLoginAnswersChangeNothingAndStillAnswerTheCaller) {
  KxHttpRequest::Limits limits;
  // One second, so the case with an answer 10 s late ends quickly through the time limit.
  limits.totalTimeoutMs = 1000;
  KxHttpRequest::SetLimits(limits);
  struct Case {
    const char* name;
    std::function<void()> arrange;
    // The flag expected by the login callback. It reports whether an HTTP answer arrived, not
    // whether the login was accepted, so garbage and code 1 still give true.
    bool transportOk;
  };
  // The refused case has to stay last: it changes the main address, and no later case sets it
  // back. 99999999999 is above the largest 32-bit int, 2147483647, so that uid must be ignored,
  // not cut down to fit.
  const Case cases[] = {
      {"404", [&] { server.Answer("/as/login/v2", 404, "{}"); }, false},
      {"empty 200", [&] { server.Answer("/as/login/v2", 200, ""); }, true},
      {"garbage", [&] { server.Answer("/as/login/v2", 200, "\x01\xff{{not json"); }, true},
      {"code 1", [&] { server.Answer("/as/login/v2", 200, R"({"code":1,"data":{"uid":9},"app_data":{"x":1}})"); }, true},
      {"uid of the wrong type", [&] { server.Answer("/as/login/v2", 200, R"({"code":0,"data":{"uid":"9"},"app_data":[1]})"); }, true},
      {"uid too large", [&] { server.Answer("/as/login/v2", 200, R"({"code":0,"data":{"uid":99999999999}})"); }, true},
      {"10 s late", [&] { server.AnswerLate("/as/login/v2", 10.0, R"({"code":0,"data":{"uid":9}})"); }, false},
      {"refused", [&] { KxGameAnalytics::SetConfiguredMainUrl("http://127.0.0.1:" + std::to_string(LocalHttpServer::DeadPort()) + "/"); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A marker that any accepted app_data would replace. It is set again for each case.
    KxUtils::configJsonData = KxJson{{"keep", true}};
    c.arrange();
    engine::ScopedLogCapture cap;
    // Starts as the opposite of what is expected, so the check passes only if the callback really
    // wrote the flag.
    bool ok = !c.transportOk;
    ASSERT_TRUE(Login(&ok));
    EXPECT_EQ(ok, c.transportOk);
    // The fallback comes back, so no uid was stored, not even from the answers that contained one.
    EXPECT_EQ(KXLocalStorage::getIntItem(KxConstant::ST_KEY_UID, -1), -1);
    EXPECT_EQ(KxUtils::configJsonData, (KxJson{{"keep", true}}));
    if (!c.transportOk) {
      EXPECT_TRUE(cap->Contains("[VrAnalytics] --- 登录失败!"));
    }
  }
  EXPECT_LT(longestFrameMs, kFrameBudgetMs);
}

TEST_F(ReportingTest, TheFirstRequestMakesTheInstallationIdAndEveryLaterOneReusesIt) {
  // Removes the id that SetUp stored, so the first report has to make one.
  engine::PlayerPrefs::DeleteKey(KxConstant::ST_KEY_UUID);
  // Both reports start without waiting in between, so the id must be stored while the first body
  // is built and not when its answer arrives. The two may reach the server in either order, and
  // the checks below hold for both.
  KxGameAnalytics::GameStart(2);
  KxGameAnalytics::GameStart(3);
  ASSERT_TRUE(Drain());
  const auto seen = server.seen();
  ASSERT_EQ(seen.size(), 2u);
  const KxJson a = KxJson::parse(seen[0].data);
  const KxJson b = KxJson::parse(seen[1].data);
  const std::string uuid = a["uuid"];
  EXPECT_EQ(uuid.size(), 32u);
  EXPECT_EQ(b["uuid"], uuid);
  EXPECT_EQ(KXLocalStorage::getStringItem(KxConstant::ST_KEY_UUID, ""), uuid);
}

TEST_F(ReportingTest, LevelStatusesMapToTheirNumbersAndUnknownOnesCarryNone) {
  EXPECT_EQ(EventLevelInfo(4, "skip").toJsonData()["status"], 4);
  EXPECT_EQ(EventLevelInfo(4, "complete").toJsonData()["status"], 2);
  // A status text without a number leaves the key out altogether; the rest of the report is still
  // built.
  const KxJson other = EventLevelInfo(4, "paused").toJsonData();
  EXPECT_FALSE(other.contains("status"));
  EXPECT_EQ(other.dump(), R"({"level_id":4,"time":)" + std::to_string(kNow) + "}");
  // The empty third argument is dropped from the JSON, while code and tag stay.
  EXPECT_EQ(AdEventParameter("id", 1, "", "t").toJsonData().dump(), R"({"adId":"id","code":1,"tag":"t"})");
}

TEST_F(ReportingTest, NothingIsSentWithTheServicesOffInTheEditorOrWithoutAnAddress) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    // Null for the switched-off case, where the calls must not even be logged. The other cases log
    // the call and then the reason nothing is sent.
    const char* logLine;
  };
  const Case cases[] = {
      {"off", [] { KxUtils::openAd = false; }, nullptr},
      {"editor", [] { PlatUtils::platform = KxPlatform::Editor; }, "[VrAnalytics] --- 测试模式下，不进行服务器上报！"},
      {"no app id", [] { KxUtils::config->otherConfig->vr_app_id.clear(); }, "[VrAnalytics] --- vr_app_id 未配置，不进行上报！"},
      {"no address", [] { KxGameAnalytics::SetConfiguredMainUrl(""); }, "analytics_url 未配置"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    engine::ScopedLogCapture cap;
    KxGameAnalytics::GameStart(5);
    KxGameAnalytics::GameWin(5);
    KxGameAnalytics::EventWithName("e");
    KxGameAnalytics::EventAd(VrAdType::BANNER, VrAdStatus::CLICK);
    // One frame, in case a call had left its request to be started by the next tick.
    rt.Tick(1.0 / 60.0);
    EXPECT_EQ(KxHttpRequest::inFlight(), 0);
    // The ad event must not be queued either, or it would go out once reporting became possible
    // again.
    EXPECT_TRUE(KxGameAnalytics::eventAdList.empty());
    if (c.logLine) {
      EXPECT_TRUE(cap->Contains("GameStart #level=5"));
      EXPECT_TRUE(cap->Contains(c.logLine));
    } else {
      EXPECT_FALSE(cap->Contains("GameStart"));
    }
    // Undoes the case's change. Otherwise the services switched off by the first case would
    // silence the ones after it.
    SetUp();
  }
  // Real time for a stray request to reach the server before the list is read; an immediate check
  // could miss one.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_TRUE(server.seen().empty());
}

TEST_F(ReportingTest, AQueueTheServerNeverTakesStopsGrowingAtItsBound) {
  // Ten events past the bound. No frame runs and no upload is started here, so only the bound
  // itself can keep the list short.
  for (size_t i = 0; i < KxGameAnalytics::kMaxQueuedAdEvents + 10; ++i) {
    KxGameAnalytics::EventAd(VrAdType::BANNER, VrAdStatus::REQUEST);
  }
  EXPECT_EQ(KxGameAnalytics::eventAdList.size(), KxGameAnalytics::kMaxQueuedAdEvents);
}

// Needs no fixture, because parsing an answer works on the text alone and uses neither the server
// nor the engine.
TEST(ServerAnswer, ReadsOnlyWhatHasTheRightShape) {
  struct Case {
    const char* body;
    bool json;
    std::optional<std::int64_t> code;
    std::optional<int> uid;
    bool appData;
  };
  // Each field is judged on its own: a wrong type leaves that field unset and the others readable.
  // A code of 0.0 is not an integer, and 18446744073709551615 does not fit a signed 64-bit number,
  // so both give no code. -2147483648 is the smallest 32-bit int and is still accepted. [0] is
  // valid JSON, yet json is false because only an object counts as an answer.
  const Case cases[] = {
      {R"({"code":0,"data":{"uid":12},"app_data":{"a":1}})", true, 0, 12, true},
      {R"({"code":0})", true, 0, std::nullopt, false},
      {R"({"code":0.0})", true, std::nullopt, std::nullopt, false},
      {R"({"code":"0"})", true, std::nullopt, std::nullopt, false},
      {R"({"code":18446744073709551615})", true, std::nullopt, std::nullopt, false},
      {R"({"code":-3,"data":[1],"app_data":"x"})", true, -3, std::nullopt, false},
      {R"({"data":{"uid":-2147483648}})", true, std::nullopt, -2147483648, false},
      {R"([0])", false, std::nullopt, std::nullopt, false},
      {"", false, std::nullopt, std::nullopt, false},
      {"{\"code\":0", false, std::nullopt, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const KxServerAnswer a = ParseServerAnswer(c.body);
    EXPECT_EQ(a.json, c.json);
    EXPECT_EQ(a.code, c.code);
    EXPECT_EQ(a.uid, c.uid);
    // Presence only: a list or a string under app_data has to be treated as if the key were
    // absent.
    EXPECT_EQ(a.appData.has_value(), c.appData);
  }
  // Nesting past the JSON reader's limit is refused rather than recursed into.
  EXPECT_FALSE(ParseServerAnswer(std::string(100000, '[')).json);
}

}  // namespace
