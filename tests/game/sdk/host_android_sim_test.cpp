// The android-sim host: what its overlays do with the player's touches and the clocks, how
// it answers a rewarded video, and the editor's imitation widgets.
#include <nlohmann/json.hpp>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/platform/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "game/sdk/host/android_sim_host.h"
#include "game/sdk/host/editor_ad_widgets.h"
#include "game/sdk/host/host_texts.h"
#include "game/texts/texts.h"
#include "sdk_fixture.h"

namespace {

// Drives the simulated phone host through its public calls, presses the overlay's buttons and
// reads what comes back. A request such as showVideo puts a panel on the overlay, Click closes it,
// and ticks of the runtime let the answer reach the messenger, which stores it in answers as
// "object.method text". Ticks also move the real clock that the video countdown runs on, even
// while the overlay holds game time at zero. The second fixture, further down, covers the editor's
// imitation widgets, which are made through KxUtils instead of a host.
class AndroidSimHostTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    engine::Resources::SetRoot(RAMPLINE_TEST_RESOURCES_DIR);
    host = std::make_shared<AndroidSimHost>();
    host->SetGameMessenger([this](std::string_view object, std::string_view method, std::string_view text) {
      answers.push_back(std::string(object) + "." + std::string(method) + " " + std::string(text));
    });
  }
  void TearDown() override {
    // The configuration path is static and would otherwise carry over into the next test.
    AndroidSimHost::SetConfigFile("");
    SdkTest::TearDown();
  }
  // Clicks the button on the object at `path` under the overlay.
  bool Click(const std::string& path) {
    // The button's event is invoked directly, without a pointer or hit test, so this proves what a
    // button does and not that it can be reached on screen. A missing or hidden object, or one
    // without a Button, gives false, so the ASSERT around a click also proves that the panel was
    // up.
    engine::Transform* t = host->overlay()->transform().Find(path);
    if (!t || !t->gameObject().activeInHierarchy()) return false;
    auto* b = t->gameObject().GetComponent<engine::Button>();
    if (!b) return false;
    b->onClick.Invoke();
    return true;
  }
  // At the default step ten frames are one second of real time.
  void Frames(int n, double dt = 0.1) {
    for (int i = 0; i < n; ++i) rt.Tick(dt);
  }

  // Members are destroyed in reverse order, so the host is released before the runtime.
  engine::Runtime rt;
  std::shared_ptr<AndroidSimHost> host;
  std::vector<std::string> answers;
};

TEST_F(AndroidSimHostTest, AVideoWatchedToTheEndIsGrantedAFrameAfterItCloses) {
  // Sets a known scale, because the end of the test expects this value to be restored.
  engine::Time::SetTimeScale(1.0f);
  host->showVideo();
  AndroidSimOverlay* o = host->overlay();
  ASSERT_TRUE(o->videoShown());
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "no game time runs under a video";
  // Read after the video has opened, so the exact comparison below covers only frames spent under
  // it.
  const float gameTimeAtStart = engine::Time::time();
  Frames(52);  // 5.2 s of real time
  EXPECT_EQ(o->videoRemaining(), 0.0f);
  EXPECT_EQ(engine::Time::time(), gameTimeAtStart) << "the countdown ran on the real clock only";
  ASSERT_TRUE(Click("RewardVideo/BtnClose"));
  EXPECT_FALSE(o->videoShown());
  EXPECT_TRUE(answers.empty()) << "the phone answers later, not from inside the tap";
  // The answer is sent from a later frame, so without these ticks the list would still be empty.
  Frames(2);
  // Fatal, because the next lines index the first answer.
  ASSERT_EQ(answers.size(), 1u);
  const std::string prefix = "KxUtils.rewardVideoAdCallBack ";
  // rfind with position 0 matches only at the start, so this is a prefix test on the receiving
  // object and method. What follows the prefix is the JSON text.
  ASSERT_EQ(answers[0].rfind(prefix, 0), 0u) << answers[0];
  const auto j = nlohmann::json::parse(answers[0].substr(prefix.size()));
  EXPECT_EQ(j["code"], 1);
  EXPECT_EQ(j["msg"], Texts::Get(host_texts::kVideoGranted));
  EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "game time comes back";
}

TEST_F(AndroidSimHostTest, AVideoClosedEarlyFailsWithTheTablesMessage) {
  host->showVideo();
  Frames(20);
  // After 2 s more than 2.5 s must remain, so the close below comes well before the end.
  EXPECT_GT(host->overlay()->videoRemaining(), 2.5f);
  ASSERT_TRUE(Click("RewardVideo/BtnClose"));
  Frames(2);
  ASSERT_EQ(answers.size(), 1u);
  // Object and method names contain no space, so the JSON begins after the first one, even if its
  // message has spaces of its own.
  const auto j = nlohmann::json::parse(answers[0].substr(answers[0].find(' ') + 1));
  EXPECT_EQ(j["code"], AndroidSimOverlay::kCodeClosedEarly);
  // Code 1 is the one that grants the reward, so the early-close code must differ from it.
  EXPECT_NE(j["code"], 1);
  EXPECT_EQ(j["msg"], Texts::Get(host_texts::kVideoClosedEarly));
}

TEST_F(AndroidSimHostTest, ASecondVideoRequestWhileOnePlaysGetsNoSecondAnswer) {
  host->showVideo();
  host->showVideo();
  // Six seconds are enough for the video to run out, so closing it counts as watched.
  Frames(60);
  ASSERT_TRUE(Click("RewardVideo/BtnClose"));
  // More frames than one answer needs, to give a wrongly queued second answer time to show up.
  Frames(5);
  EXPECT_EQ(answers.size(), 1u);
}

TEST_F(AndroidSimHostTest, FullScreenAdsHoldGameTimeUntilTheLastOneClosesAndKeepWhatTheGameSet) {
  engine::Time::SetTimeScale(0.25f);  // the finish slow motion
  // Two full-screen ads are open at once; game time may return only when both are closed.
  host->showInterstitial();
  host->showNativeMoreGame();
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  // The slow motion ends on the real clock while the ad is up.
  engine::Time::SetTimeScale(1.0f);
  // The overlay needs a frame to notice that the game changed the scale, keep the new value for
  // later and hold time at zero again.
  Frames(1);
  EXPECT_EQ(engine::Time::timeScale(), 0.0f);
  ASSERT_TRUE(Click("Interstitial/Card/BtnClose"));
  EXPECT_EQ(engine::Time::timeScale(), 0.0f) << "the page is still up";
  ASSERT_TRUE(Click("Page/Card/BtnClose"));
  // The scale that returns is the 1.0 set during the ad, not the 0.25 in force when it opened.
  // Restoring the older value would leave the game in slow motion.
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_EQ(host->overlay()->fullScreenCount(), 0);
  EXPECT_TRUE(answers.empty()) << "only rewarded videos are answered";
}

TEST_F(AndroidSimHostTest, BannersAndIconsStayBesideTheGameWhichKeepsRunning) {
  host->showBanner(R"({"location":1,"isTimeRefresh":false})");
  // Only top and right carry a distance here; the sides set to -1 take no part in the placement.
  host->showNativeIcon(R"({"location":0,"left":-1,"top":280,"right":0,"bottom":-1,"scale":1})");
  AndroidSimOverlay* o = host->overlay();
  EXPECT_TRUE(o->bannerShown());
  EXPECT_TRUE(o->iconShown());
  EXPECT_EQ(engine::Time::timeScale(), 1.0f);
  const auto* icon = o->transform().Find("Icon")->gameObject().GetComponent<engine::RectTransform>();
  EXPECT_EQ(icon->anchorMin, glm::vec2(1.0f, 1.0f)) << "placed from the top right corner";
  // The offset is negative because y points up and the anchor is at the top: 280 from the request
  // plus 100 gives -380.
  EXPECT_FLOAT_EQ(icon->anchoredPosition.y, -(280.0f + 100.0f));
  // A refresh replaces the banner rather than stacking another.
  host->showBanner(R"({"location":1,"isTimeRefresh":true})");
  // The banner being replaced may stay a child until the frame ends, so the count waits for one.
  Frames(1);
  int banners = 0;
  // Each comparison adds 0 or 1, which counts the overlay's direct children with that name.
  for (int i = 0; i < o->transform().childCount(); ++i) banners += o->transform().GetChild(i)->gameObject().name == "Banner";
  EXPECT_EQ(banners, 1);
  host->hideBanner("");
  host->hideNativeIcon();
  EXPECT_FALSE(o->bannerShown());
  EXPECT_FALSE(o->iconShown());
  // Garbage placements are logged and still show something sane.
  engine::ScopedLogCapture cap;
  host->showNativeIcon("not json");
  EXPECT_TRUE(cap->Contains("ad placement is not a JSON object"));
  EXPECT_TRUE(o->iconShown());
}

TEST_F(AndroidSimHostTest, ReportsAndVibrationAreRecordedAndTheConfigurationComesFromItsFile) {
  engine::ScopedLogCapture cap;
  host->eventLevel(5, "start", std::nullopt);
  host->eventLevel(12, "complete", std::string("对战："));
  host->vibrateLong();
  // The closing brace right after the status shows that an absent game name is left out, not
  // written as null or empty text.
  EXPECT_TRUE(cap->Contains("[AndroidSim] eventLevel {\"level\":5,\"status\":\"start\"}"));
  EXPECT_TRUE(cap->Contains("\"gameName\":\"对战：\""));
  EXPECT_TRUE(cap->Contains("[AndroidSim] vibrateLong"));

  // Read before the path is changed below, so this is the configuration found by default.
  const auto shipped = nlohmann::json::parse(host->getLocalConfig());
  EXPECT_EQ(shipped["app_id"], "rampline-android-sim");
  AndroidSimHost::SetConfigFile("/nonexistent/rampline/host.json");
  // An unreadable file gives an empty text and a log line, not an exception, so a caller has to
  // cope with an empty configuration.
  EXPECT_EQ(host->getLocalConfig(), "");
  EXPECT_TRUE(cap->Contains("getLocalConfig: cannot read /nonexistent/rampline/host.json"));
}

TEST_F(AndroidSimHostTest, EveryTextOfTheAdsIsInBothTables) {
  ASSERT_TRUE(Texts::Load().empty());
  // Going through the full key list makes a key that was added to only one language fail here by
  // name.
  for (const std::string_view key : host_texts::kAll) {
    for (const Language l : {Language::English, Language::Chinese}) {
      EXPECT_TRUE(Texts::Table(l)->Has(key)) << key << " in " << Texts::TablePath(l);
    }
  }
  // The countdown takes the seconds in both languages.
  EXPECT_NE(Texts::Format(host_texts::kVideoCountdown, 4).find('4'), std::string::npos);
  // If a translation lost its placeholder, the number would vanish from the text. Chinese is named
  // explicitly, so this check does not depend on the current language.
  EXPECT_NE(Texts::FormatArgs(host_texts::kVideoCountdown, {"4"}, Language::Chinese).find('4'), std::string::npos);
}

TEST_F(AndroidSimHostTest, OnlyThePhonesHostClassExists) {
  EXPECT_NE(CreateNativeHost("aa.b.c.a"), nullptr);
  // An unknown class name gives null, so the result needs a check before use.
  EXPECT_EQ(CreateNativeHost("com.example.Other"), nullptr);
}

// Sets up the editor platform with a 1920 by 1080 canvas, under which the widgets are placed, and
// a KxUtils component that creates them and keeps a handle to the current one of each kind.
class EditorAdsTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    PlatUtils::platform = KxPlatform::Editor;
    canvas = engine::GameObject::Create("Canvas");
    auto* r = canvas->AddComponent<engine::RectTransform>();
    r->sizeDelta = {1920, 1080};
    canvas->AddComponent<engine::Canvas>();
    facade = engine::GameObject::Create("KxUtils")->AddComponent<KxUtils>();
  }
  engine::Runtime rt;
  engine::GameObject* canvas = nullptr;
  KxUtils* facade = nullptr;
};

TEST_F(EditorAdsTest, AtMostOneOfEachWidgetAndItsButtonsDoWhatTheySay) {
  engine::GameObject* first = facade->createNativeBanner();
  engine::GameObject* second = facade->createNativeBanner();
  ASSERT_NE(second, nullptr);
  // Read before any tick: the replaced banner is switched off at once, and the raw pointer must
  // not be used after a frame that may remove it.
  EXPECT_FALSE(first->activeSelf()) << "the previous banner goes";
  EXPECT_EQ(second->transform().parent(), &canvas->transform());
  ASSERT_NE(facade->createNativeIntersitial(), nullptr);
  ASSERT_NE(facade->createNativeIcon(KxAdParame(nullptr, -1, 300, 0, -1)), nullptr);
  rt.Tick(0.1);

  engine::ScopedLogCapture cap;
  auto* icon = facade->_nativeIconAd.Get();
  ASSERT_NE(icon, nullptr);
  // Calls the handler by button name, while the interstitial below is closed through its real
  // Button and so also proves the wiring.
  icon->GetComponent<NativeIconAd>()->OnBtnClick("BtnDownLoad");
  EXPECT_TRUE(cap->Contains("NativeIcon btnName >>>BtnDownLoad"));
  EXPECT_TRUE(cap->Contains("[KxCommon]:点击了原生悬浮ICON广告"));
  auto* inter = facade->_nativeIntersitialAd.Get();
  inter->transform().Find("Card/BtnClose")->gameObject().GetComponent<engine::Button>()->onClick.Invoke();
  EXPECT_TRUE(cap->Contains("[KxCommon]:NativeIntersititialAd btnName >>>BtnClose"));
  // Closing takes effect by the next frame; after it the handle tests false, because the object it
  // pointed to is gone.
  rt.Tick(0.1);
  EXPECT_FALSE(facade->_nativeIntersitialAd) << "closed by its own button";
  facade->destroyBanner();
  facade->destroyNativeIcon();
  rt.Tick(0.1);
  EXPECT_FALSE(facade->_nativeBannerAd);
  EXPECT_FALSE(facade->_nativeIconAd);

  // The banner was already destroyed above, so the null result can only come from the missing
  // template.
  facade->nativeBannerAdPrefabs = nullptr;
  EXPECT_EQ(facade->createNativeBanner(), nullptr);
  EXPECT_TRUE(cap->Contains("原生Banner预制体不存在！"));
}

}  // namespace
