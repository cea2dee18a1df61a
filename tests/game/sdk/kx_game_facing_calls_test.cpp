// Every call the game makes into the services, as it answers with the master switch off,
// and the few switched-on answers that exist before the services have started.
#include "engine/core/game_object.h"
#include "engine/platform/resources.h"
#include "game/sdk/kx_ad_manager.h"
#include "game/sdk/kx_game_analytics.h"
#include "sdk_fixture.h"

namespace {

// Writes each call down in order and does nothing else. Only banners and interstitials note their
// location. It never answers a video request, so a callback stays pending until the test looks at
// it, and its icon call returns null.
class RecordingAgent final : public AdAgent {
 public:
  std::vector<std::string> calls;
  void init() override { calls.push_back("init"); }
  void showBannerAd(const KxAdParame& p) override { calls.push_back("banner " + std::to_string(p.location)); }
  void hideBannerAd() override { calls.push_back("hideBanner"); }
  void showIntersititialAd(const KxAdParame& p) override {
    calls.push_back("interstitial " + std::to_string(p.location));
  }
  void showReardVideo(const RewardVideoCallBack*) override { calls.push_back("video"); }
  engine::GameObject* showNativeIcon(const KxAdParame&) override {
    calls.push_back("icon");
    return nullptr;
  }
  void hideNativeIcon() override { calls.push_back("hideIcon"); }
  void showIntersititialVideoAd() override { calls.push_back("interstitialVideo"); }
  void initAdConfig() override { calls.push_back("initAdConfig"); }
  void showCustomAd(const KxAdParame&) override { calls.push_back("custom"); }
  // The argument is not recorded, so hiding 5 and hiding 6 leave identical entries.
  void hideCustomAd(int) override { calls.push_back("hideCustom"); }
};

class GameFacingCallsTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    // The editor prints every services line, so an empty log really means silence.
    PlatUtils::platform = KxPlatform::Editor;
  }

  // Makes every banner, interstitial, icon and custom-ad call the game makes.
  static void CallEveryAdOperation(KxAdManager& m) {
    // The order of these calls is the order of the list expected in the switched-on test; a call
    // added or moved here must be changed there too. The banner call without an argument reaches
    // the agent as location 0.
    m.showBannerAd(KxAdLocation::Home);
    m.showBannerAd();
    m.hideBannerAd();
    m.showIntersititialAd(KxAdLocation::Over);
    m.showIntersitialVideoAd();
    // Null is right in every test that uses this helper: a refused request returns it, and so does
    // the recording agent when it is reached.
    EXPECT_EQ(m.showNativeIconAd(KxAdParame(nullptr, -1, 280, 0, -1)), nullptr);
    m.hideNativeIcon();
    m.showCustomAd(KxAdParame(KxAdLocation::Pause));
    m.hideCustomAd(5);
    m.hideCustomAd(6);
  }
};

// Adding the component runs the start-up at once, so the results can be read without running a
// frame. Switched off, it still creates a manager, because the game calls through it, but gives it
// no agent and does not mark the services as initialised.
TEST_F(GameFacingCallsTest, CreatingTheFacadeSwitchedOffLeavesAnInertManager) {
  engine::Runtime rt;
  engine::ScopedLogCapture cap;
  auto* go = engine::GameObject::Create("KxUtils");
  auto* facade = go->AddComponent<KxUtils>();
  EXPECT_FALSE(facade->OpenAD);
  EXPECT_FALSE(KxUtils::openAd);
  EXPECT_TRUE(cap->Contains("广告已手动关闭。"));
  ASSERT_TRUE(KxUtils::adManager);
  EXPECT_EQ(KxUtils::adManager->adAgent, nullptr);
  EXPECT_FALSE(KxUtils::commonIsInit);
  EXPECT_FALSE(KxUtils::instance) << "the facade only becomes the live one in a switched-on start-up";
  EXPECT_EQ(KxUtils::kxTool, nullptr);
}

TEST_F(GameFacingCallsTest, TheCommandLineSettingDecidesTheSwitchOfNewFacades) {
  engine::Resources::SetRoot(RAMPLINE_TEST_RESOURCES_DIR);
  engine::Runtime rt;
  // The setting must come before the facade is created, since a new facade takes its switch from
  // it during start-up.
  KxUtils::SetOpenADSetting(true);
  engine::ScopedLogCapture cap;
  auto* facade = engine::GameObject::Create("KxUtils")->AddComponent<KxUtils>();
  EXPECT_TRUE(facade->OpenAD);
  EXPECT_TRUE(KxUtils::openAd);
  EXPECT_FALSE(cap->Contains("广告已手动关闭。"));
  EXPECT_GT(KxUtils::luanch_time, 0);
  // The switched-on start-up: in the editor the login answers at once, so the services are
  // up with the imitation-ad agent, which grants rewarded videos on the spot.
  ASSERT_TRUE(KxUtils::adManager);
  EXPECT_NE(KxUtils::adManager->adAgent, nullptr);
  EXPECT_TRUE(KxUtils::commonIsInit);
  bool granted = false;
  // The imitation agent answers inside the call, so the flag can be checked straight away; the
  // recording agent used elsewhere would leave the request pending.
  KxUtils::adManager->showReardVideoAd(RewardVideoCallBack([&] { granted = true; }, nullptr));
  EXPECT_TRUE(granted);
}

// Services off is decided in the manager, before the agent is looked at, and nothing is logged
// either.
TEST_F(GameFacingCallsTest, SwitchedOffAdCallsDoNothingAndReachNoAgent) {
  KxUtils::adManager = std::make_shared<KxAdManager>();
  auto agent = std::make_shared<RecordingAgent>();
  KxUtils::adManager->adAgent = agent;  // even a stray agent is never reached while off
  engine::ScopedLogCapture cap;
  CallEveryAdOperation(*KxUtils::adManager);
  EXPECT_TRUE(agent->calls.empty());
  EXPECT_TRUE(cap->Lines().empty());
}

TEST_F(GameFacingCallsTest, SwitchedOffRewardedVideosPayOutBeforeTheCallReturns) {
  KxUtils::adManager = std::make_shared<KxAdManager>();
  // A counter rather than a flag, so that a reward paid twice would fail as well.
  int successes = 0;
  std::string failure;
  KxUtils::adManager->showReardVideoAd(
      RewardVideoCallBack([&] { ++successes; }, [&](const std::string& msg) { failure = msg; }));
  EXPECT_EQ(successes, 1) << "granted at once, not on a later frame";
  EXPECT_EQ(failure, "");
  EXPECT_FALSE(KxUtils::adManager->rewardVideoCallBackObj) << "nothing is left pending";

  // No callback, or one without a success action: nothing to run, and no crash.
  KxUtils::adManager->showReardVideoAd();
  // The missing success action must not be treated as a failure, so the failure callback stays
  // unused.
  KxUtils::adManager->showReardVideoAd(RewardVideoCallBack(nullptr, [&](const std::string& msg) { failure = msg; }));
  EXPECT_EQ(failure, "");
}

// Reports are dropped before they change anything: GameStart(5) leaves cur_level at 0. The widgets
// and the message call are equally silent.
TEST_F(GameFacingCallsTest, SwitchedOffFacadeAndReportCallsAreSilent) {
  engine::ScopedLogCapture cap;
  KxUtils::showMsg("hello");
  KxUtils::showPrivacyWidget(KxAdParame(nullptr, -1, 150, 0, -1));
  KxUtils::showMoreGamesWidget(KxAdParame(nullptr, 0, -1, -1, 250, 0.8f));
  KxGameAnalytics::GameStart(5);
  KxGameAnalytics::GameWin(12, "对战：");
  KxGameAnalytics::GameFail(3, "");
  KxGameAnalytics::EventWithName("race_lost");
  KxGameAnalytics::EventWithNameAndstringValue("a", "b");
  KxGameAnalytics::EventWithNameAndIntValue("a", 1.5f);
  KxGameAnalytics::EventWithNameAndJsonValue("a", KxJson::object());
  EXPECT_TRUE(cap->Lines().empty());
  EXPECT_EQ(KxGameAnalytics::cur_level, 0);
  EXPECT_FALSE(KxUtils::openAd);
}

// Having no manager differs from having one that is switched off: the latter pays the reward at
// once, while here neither callback runs.
TEST_F(GameFacingCallsTest, WithoutAnyManagerEveryAdCallIsRefusedSafely) {
  ASSERT_FALSE(KxUtils::adManager);
  CallEveryAdOperation(*KxUtils::adManager);
  bool granted = false;
  bool failed = false;
  KxUtils::adManager->showReardVideoAd(RewardVideoCallBack([&] { granted = true; }, [&](auto&) { failed = true; }));
  EXPECT_FALSE(granted);
  EXPECT_FALSE(failed);
}

// The switch is on but the services are not initialised. Requests are logged and then refused, so
// the log shows both the banner line and the refusal while the agent sees nothing. A rewarded
// video must report failure here, unlike the switched-off state, where it grants the reward.
TEST_F(GameFacingCallsTest, SwitchedOnBeforeServerInitAdsAreRefusedAndVideosFail) {
  SwitchOnWith(KxJson::object(), /*initialised=*/false);
  auto manager = std::make_shared<KxAdManager>();
  auto agent = std::make_shared<RecordingAgent>();
  manager->adAgent = agent;
  KxUtils::adManager = manager;

  engine::ScopedLogCapture cap;
  CallEveryAdOperation(*manager);
  EXPECT_TRUE(agent->calls.empty());
  EXPECT_TRUE(cap->Contains("[KxCommon]:展示Banner广告 #location=1"));
  EXPECT_TRUE(cap->Contains("组件未初始化成功！"));

  std::string failure;
  bool granted = false;
  manager->showReardVideoAd(RewardVideoCallBack([&] { granted = true; }, [&](const std::string& m) { failure = m; }));
  EXPECT_FALSE(granted);
  EXPECT_EQ(failure, "激励视频加载失败！");
}

TEST_F(GameFacingCallsTest, SwitchedOnAndInitialisedRequestsReachTheAgent) {
  SwitchOnWith(KxJson::object(), /*initialised=*/true);
  auto manager = std::make_shared<KxAdManager>();
  auto agent = std::make_shared<RecordingAgent>();
  manager->adAgent = agent;
  CallEveryAdOperation(*manager);
  // The whole list is compared, so every request must reach the agent exactly once and in the
  // order made. Icons and custom ads are passed on here even though the configuration is empty.
  EXPECT_EQ(agent->calls,
            (std::vector<std::string>{"banner 1", "banner 0", "hideBanner", "interstitial 6", "interstitialVideo",
                                      "icon", "hideIcon", "custom", "hideCustom", "hideCustom"}));

  int successes = 0;
  manager->showReardVideoAd(RewardVideoCallBack([&] { ++successes; }, nullptr));
  EXPECT_EQ(agent->calls.back(), "video");
  // The callback is stored when the request goes out and is held until an answer arrives; its
  // success action has not run yet.
  ASSERT_TRUE(manager->rewardVideoCallBackObj);
  EXPECT_EQ(successes, 0) << "the host answers later";
  manager->showReardVideoAd();
  EXPECT_TRUE(manager->rewardVideoCallBackObj) << "a request without a callback keeps the pending one";
}

TEST_F(GameFacingCallsTest, SwitchedOnLevelReportsLogInBothForms) {
  SwitchOnWith(KxJson::object(), true);
  engine::ScopedLogCapture cap;
  KxGameAnalytics::GameStart(5);
  KxGameAnalytics::GameWin(12, "对战：");
  // Only GameStart sets the current level: GameWin(12) is logged with its own number but leaves
  // the 5 in place.
  EXPECT_EQ(KxGameAnalytics::cur_level, 5);
  EXPECT_TRUE(cap->Contains("[KxCommon]:GameStart #level=5"));
  // A win with a game name is logged in a longer form than the start line, with the name placed
  // before the level.
  EXPECT_TRUE(cap->Contains("[KxCommon]:GameWin 游戏名: 对战：, 关卡数：12"));
}

}  // namespace
