// The switched-on start-up on each platform (over a scripted host on Android), the toast,
// the platform tools behind the facade's wrappers, and the services' storage.
#include <unistd.h>

#include <filesystem>

#include "ad_fixture.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/resources.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/sdk/kx_ad_agent_debug.h"
#include "game/sdk/kx_ad_agent_native_android.h"
#include "game/sdk/kx_local_storage.h"
#include "game/sdk/kx_tool_debug.h"
#include "game/sdk/kx_tool_native_android.h"

namespace {

// Start-up cases choose the platform and the host's configuration text first and make the facade
// last, because adding the component runs the whole start-up before it returns. The outcome is
// then read from the static state of KxUtils, the calls the scripted host recorded and the log, so
// a log capture has to be open before the facade is made. Toast cases add a canvas and move the
// clock by hand. The wrapper cases put a tool into KxUtils::kxTool themselves instead of running
// the start-up, and the storage case works on a real file without either fixture.
class StartupTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    engine::Resources::SetRoot(RAMPLINE_TEST_RESOURCES_DIR);
    host = ScriptedHost::Install();
    // Has to be on before a facade exists: with the switch off, adding the component gives only an
    // entry point for the host and starts no services.
    KxUtils::SetOpenADSetting(true);
  }
  // Callers look at the services straight after this without a tick, so the start-up must finish
  // inside AddComponent.
  KxUtils* MakeFacade() { return engine::GameObject::Create("KxUtils")->AddComponent<KxUtils>(); }

  engine::Runtime rt;
  std::shared_ptr<ScriptedHost> host;
};

TEST_F(StartupTest, OnThePhoneTheHostsConfigurationStartsEverythingAtOnce) {
  PlatUtils::platform = KxPlatform::AndroidSim;
  host->configText = R"({"app_id": "A9", "channel": "store", "show_log_to_console": true,
      "ad_location_configs": [{"location": 6, "show_banner_ad": false, "show_intersitial_ad": true}]})";
  engine::ScopedLogCapture cap;
  MakeFacade();
  // The configuration is the first thing asked of the host; the remaining steps depend on its
  // text.
  EXPECT_EQ(host->calls.front(), "getLocalConfig");
  EXPECT_TRUE(KxUtils::commonIsInit);
  EXPECT_TRUE(KxUtils::show_log_to_console);
  ASSERT_TRUE(KxUtils::adManager);
  auto* agent = dynamic_cast<KxAdAgentNativeAndroid*>(KxUtils::adManager->adAgent.get());
  // Stops the case here if another agent was chosen, since the next check reads through the
  // pointer.
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent->adConfigs.size(), 1u) << "server init built the location map";
  EXPECT_NE(dynamic_cast<KxToolNativeAndroid*>(KxUtils::kxTool.get()), nullptr);
  EXPECT_EQ(PlatUtils::native_channel, "store");
  EXPECT_TRUE(cap->Contains("[KxCommon]:组件配置初始化完成，执行广告配置初始化！"));
  EXPECT_TRUE(cap->Contains("ad_location_configs:[{\"location\":6"));
  EXPECT_TRUE(KxUtils::instance);

  // A second facade (the start-up scene again) moves the launch time and nothing else.
  const auto manager = KxUtils::adManager.get();
  // An old stamp makes the move visible: two real launches within the same clock step could carry
  // equal times.
  KxUtils::luanch_time = 1;
  // Emptied so that the later check sees only what the second facade asks, which must be nothing,
  // not even the configuration.
  host->calls.clear();
  MakeFacade();
  EXPECT_GT(KxUtils::luanch_time, 1);
  EXPECT_EQ(KxUtils::adManager.get(), manager);
  EXPECT_TRUE(host->calls.empty());
}

// The four texts are an empty answer, one that is not JSON, valid JSON that is an array rather
// than an object, and an object cut off in the middle. Each must end in the same state: no
// manager, no server init.
TEST_F(StartupTest, AHostConfigurationThatDoesNotReadLeavesTheServicesDownAndTheGameSafe) {
  PlatUtils::platform = KxPlatform::AndroidSim;
  for (const char* text : {"", "<html>", "[]", "{\"app_id\": "}) {
    SCOPED_TRACE(text);
    // Every round starts afresh; the switch and the platform are set again after the reset so that
    // the round does not depend on what the reset leaves in them.
    KxUtils::ResetStaticState();
    KxUtils::SetOpenADSetting(true);
    PlatUtils::platform = KxPlatform::AndroidSim;
    host = ScriptedHost::Install();
    host->configText = text;
    engine::ScopedLogCapture cap;
    MakeFacade();
    EXPECT_TRUE(cap->Contains("本地配置验证失败，请先检查本地配置！"));
    EXPECT_FALSE(KxUtils::adManager);
    EXPECT_FALSE(KxUtils::commonIsInit);
    bool answered = false;
    // These calls go through a manager that has just tested false. They must return without
    // running either callback, so a caller gets no failure message here, unlike the case where the
    // manager exists but server init is still to come.
    KxUtils::adManager->showReardVideoAd(
        RewardVideoCallBack([&] { answered = true; }, [&](const std::string&) { answered = true; }));
    KxUtils::adManager->showBannerAd(KxAdLocation::Home);
    EXPECT_FALSE(answered);
    // The host is new in this round, so this one entry also shows that neither ad request reached
    // it.
    EXPECT_EQ(host->calls, (std::vector<std::string>{"getLocalConfig"}));
  }
}

// The login's answer and server init are both expected without a tick, so nothing in the editor
// start-up may wait for a later frame.
TEST_F(StartupTest, InTheEditorTheLoginAnswersAtOnceAndAdsAreImitated) {
  PlatUtils::platform = KxPlatform::Editor;
  engine::ScopedLogCapture cap;
  MakeFacade();
  EXPECT_TRUE(cap->Contains("[KxCommon]:当前平台为：编辑器"));
  EXPECT_TRUE(cap->Contains("[KxCommon]:[VrAnalytics] --- 调用登录接口"));
  EXPECT_TRUE(cap->Contains("[KxCommon]:测试模式拉取配置成功"));
  EXPECT_TRUE(KxUtils::commonIsInit);
  EXPECT_NE(dynamic_cast<KxAdAgentDebug*>(KxUtils::adManager->adAgent.get()), nullptr);
  EXPECT_NE(dynamic_cast<KxToolDebug*>(KxUtils::kxTool.get()), nullptr);
  EXPECT_TRUE(host->calls.empty()) << "the editor never talks to the phone's host";
}

// Sets no platform, so it runs on the one the base fixture leaves in place.
TEST_F(StartupTest, OnTheDesktopTheLoginFailsWithoutTransportAndAdsStillStart) {
  engine::ScopedLogCapture cap;
  MakeFacade();
  EXPECT_TRUE(cap->Contains("[KxCommon]:测试模式拉取配置失败"));
  EXPECT_TRUE(KxUtils::commonIsInit) << "server init follows a failed login too";
}

TEST_F(StartupTest, AToastGoesAfterThreeRealSecondsEvenWhileTheGameStandsStill) {
  // Raised so that steps of a second and more count in full instead of being cut to the engine's
  // frame limit.
  engine::Time::SetMaximumDeltaTime(10.0f);
  PlatUtils::platform = KxPlatform::Editor;
  MakeFacade();
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  engine::Time::SetTimeScale(0.0f);  // paused, or a full-screen ad up
  KxUtils::showMsg("paused toast");
  ASSERT_EQ(canvas->transform().childCount(), 1);
  auto* text = canvas->transform().GetChild(0)->gameObject().GetComponentInChildren<engine::Text>();
  rt.Tick(1.0);
  EXPECT_FLOAT_EQ(text->color.a, 1.0f);
  // The age is now 1.0 + 1.75 = 2.75 s. Half the opacity with 0.25 s left means that the fade
  // fills the last half second.
  rt.Tick(1.75);  // a quarter second before the end: half faded
  EXPECT_NEAR(text->color.a, 0.5f, 0.01f);
  // Takes the age to 3.05 s, just past the end, so rounding in the sums cannot decide the result.
  rt.Tick(0.3);
  EXPECT_EQ(canvas->transform().childCount(), 0) << "gone on the real clock";
  engine::Time::SetTimeScale(1.0f);
}

TEST_F(StartupTest, AToastShowsOnTheCanvasForThreeSeconds) {
  engine::Time::SetMaximumDeltaTime(10.0f);
  PlatUtils::platform = KxPlatform::Editor;
  MakeFacade();
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  canvas->AddComponent<engine::RectTransform>();
  canvas->AddComponent<engine::Canvas>();
  const glm::vec2 size = canvas->GetComponent<engine::Canvas>()->size();
  // Unequal sides give the width check below its meaning: 70% of the height would be a different
  // number.
  ASSERT_GT(size.x, size.y) << "a landscape screen";
  KxUtils::showMsg("Video closed early");
  rt.Tick(1.0);
  // Made one second after the first, so the two must end one second apart.
  KxUtils::showMsg("second");
  std::vector<engine::GameObject*> toasts;
  for (int i = 0; i < canvas->transform().childCount(); ++i) {
    toasts.push_back(&canvas->transform().GetChild(i)->gameObject());
  }
  ASSERT_EQ(toasts.size(), 2u);
  // The width follows the canvas, for example 700 on one 1000 wide, while the height is fixed.
  const auto* rect = toasts[0]->GetComponent<engine::RectTransform>();
  EXPECT_FLOAT_EQ(rect->sizeDelta.x, size.x * 0.7f);
  EXPECT_FLOAT_EQ(rect->sizeDelta.y, 80.0f);
  EXPECT_EQ(toasts[0]->GetComponentInChildren<engine::Text>()->text, "Video closed early");
  EXPECT_EQ(toasts[0]->GetComponentInChildren<engine::Text>()->fontSize, 45);
  rt.Tick(1.0);
  // The first toast is now 3.05 s old and goes, while the second is at 2.05 s and stays; the next
  // tick takes that one to 3.05 s as well.
  rt.Tick(1.05);  // the first one's third second
  EXPECT_EQ(canvas->transform().childCount(), 1);
  rt.Tick(1.0);
  EXPECT_EQ(canvas->transform().childCount(), 0) << "each toast has its own timer";

  // Switched off, nothing is shown.
  KxUtils::openAd = false;
  KxUtils::showMsg("off");
  EXPECT_EQ(canvas->transform().childCount(), 0);
}

class ToolsTest : public AdTest {};

TEST_F(ToolsTest, ThePhoneToolCallsTheHostAndTheEditorToolOnlyLogs) {
  struct Case {
    const char* what;
    std::function<void()> call;
    const char* log;
    const char* hostCall;
  };
  const std::vector<Case> cases = {
      {"short vibration", [] { KxUtils::vibrate(); }, "调用了短震动", "vibrateShort"},
      {"long vibration", [] { KxUtils::vibrate(VibrateType::Long); }, "调用了长震动", "vibrateLong"},
      {"exit", [] { KxUtils::exitGame(); }, "调用退出游戏功能", "gameExit"},
      {"privacy", [] { KxUtils::jumpPravicy(); }, "点击了隐私协议挂件", "showPrivacyAgreement"},
      {"more games", [] { KxUtils::jumpMoreGame(); }, "点击了更多游戏挂件", "showNativeMoreGame"},
  };
  for (KxPlatform platform : {KxPlatform::AndroidSim, KxPlatform::Editor}) {
    Start(KxJson::object(), platform);
    if (platform == KxPlatform::AndroidSim) {
      // Chosen by hand after Start, so that the wrappers reach exactly the tool this round is
      // about.
      KxUtils::kxTool = std::make_shared<KxToolNativeAndroid>();
    } else {
      KxUtils::kxTool = std::make_shared<KxToolDebug>();
    }
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(PlatUtils::PlatformName(platform)) + ": " + c.what);
      // Drops whatever Start and the previous row sent, leaving only this wrapper's call.
      host->calls.clear();
      engine::ScopedLogCapture cap;
      c.call();
      // Exactly one line: the wrapper and the tool must not both log the same action.
      EXPECT_EQ(cap->Lines().size(), 1u);
      EXPECT_TRUE(cap->Contains(c.log));
      EXPECT_EQ(host->calls, platform == KxPlatform::AndroidSim ? std::vector<std::string>{c.hostCall}
                                                                : std::vector<std::string>{});
    }
  }
  // Off, none of them does anything.
  KxUtils::openAd = false;
  host->calls.clear();
  engine::ScopedLogCapture cap;
  // The editor tool of the last round is still in place and logs each of these actions, so an
  // empty log shows that the wrappers return before reaching it.
  for (const Case& c : cases) c.call();
  EXPECT_TRUE(host->calls.empty());
  EXPECT_TRUE(cap->Lines().empty());
}

TEST_F(ToolsTest, TheRealNamePanelFollowsTheServerOnThePhoneOnly) {
  struct Case {
    const char* what;
    KxPlatform platform;
    KxJson realName;  // null: absent
    bool hostCalled;
    const char* log;
  };
  const Case cases[] = {
      {"phone, -1: suppressed", KxPlatform::AndroidSim, -1, false, "服务器配置不显示实名弹窗！"},
      {"phone, 0", KxPlatform::AndroidSim, 0, true, "调用原生实名制认证弹窗"},
      {"phone, absent", KxPlatform::AndroidSim, nullptr, true, "调用原生实名制认证弹窗"},
      {"editor", KxPlatform::Editor, 0, false, "当前平台不显示实名弹窗！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KxJson cfg = KxJson::object();
    // A null row leaves the key out altogether. Only -1 suppresses the panel; 0 and a missing key
    // both show it.
    if (!c.realName.is_null()) cfg["kx_game_real_name"] = c.realName;
    Start(cfg, c.platform);
    // The phone's tool is used in the editor row too, so the refusal there comes from the platform
    // and not from the kind of tool.
    KxUtils::kxTool = std::make_shared<KxToolNativeAndroid>();
    host->calls.clear();
    engine::ScopedLogCapture cap;
    KxUtils::showKxRealNameAuthPanel();
    EXPECT_EQ(host->Count("showRealNameAuthPanel []"), c.hostCalled ? 1 : 0);
    EXPECT_TRUE(cap->Contains(c.log));
  }
}

// Start is not called here, so no services are up. Two requests are made and one call is expected,
// which leaves the editor's request unsent.
TEST_F(ToolsTest, TheHomePageIsAskedOnThePhoneEvenWithTheServicesOff) {
  PlatUtils::platform = KxPlatform::AndroidSim;
  KxUtils::jumpToHp();
  PlatUtils::platform = KxPlatform::Editor;
  KxUtils::jumpToHp();
  EXPECT_EQ(host->calls, (std::vector<std::string>{"jumpToHp"}));
}

TEST_F(ToolsTest, TheDebugToolHandsBackDeviceInformationAndThePhoneToolDoesNot) {
  bool debugOk = false, phoneCalled = false;
  // The flag is read right after the call, so the debug tool has to answer before it returns.
  KxToolDebug().getDeviceInfo(KxJson::object(), [&](bool ok, const std::string&) { debugOk = ok; });
  KxToolNativeAndroid().getDeviceInfo(KxJson::object(), [&](bool, const std::string&) { phoneCalled = true; });
  EXPECT_TRUE(debugOk);
  EXPECT_FALSE(phoneCalled);
}

TEST(LocalStorageTest, ValuesSurviveARestartOfTheGame) {
  // The process id keeps test runs going on at the same time out of each other's file; the removal
  // below clears a leftover from an earlier process with the same id.
  const auto file = std::filesystem::temp_directory_path() / ("kx_storage_" + std::to_string(::getpid()) + ".sqlite3");
  std::filesystem::remove(file);
  {
    engine::PlayerPrefs::Use(engine::PrefsStore::Open(file.string()));
    // A key that was never written gives back the caller's default, here -1.
    EXPECT_EQ(KXLocalStorage::getIntItem("st_key_uid", -1), -1);
    EXPECT_EQ(KXLocalStorage::getStringItem("st_key_uuid", "none"), "none");
    KXLocalStorage::setIntItem("st_key_uid", 42);
    KXLocalStorage::setStringItem("st_key_uuid", "0123456789abcdef0123456789abcdef");
    KXLocalStorage::setFloatItem("kx_float", 2.5f);
    // No explicit save and no orderly close: the process just goes away.
  }
  // The argument is evaluated first, so the new store opens while the old one is still installed.
  // The values must therefore have reached the file when they were set; a store that wrote only on
  // closing would fail here.
  engine::PlayerPrefs::Use(engine::PrefsStore::Open(file.string()));
  EXPECT_EQ(KXLocalStorage::getIntItem("st_key_uid", -1), 42);
  EXPECT_EQ(KXLocalStorage::getStringItem("st_key_uuid", ""), "0123456789abcdef0123456789abcdef");
  EXPECT_FLOAT_EQ(KXLocalStorage::getFloatItem("kx_float", 0.0f), 2.5f);
  EXPECT_FLOAT_EQ(KXLocalStorage::getFloatItem("absent", 7.0f), 7.0f);
  // Moves the preferences off the file before it is deleted, so that no later test works on it.
  engine::PlayerPrefs::Use(engine::PrefsStore::CreateInMemory());
  std::filesystem::remove(file);
}

}  // namespace
