// Ad events from the real ad manager: what each show, click and rewarded-video outcome of
// the desktop's imitation ads queues, the exact "ae/ad" body that carries them to a server
// on the loopback address, the phone (whose host reports its own ads) queueing nothing,
// and the queue kept across a restart, bounded, with a stored text that does not read
// dropped instead of trusted.
#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "engine/ui/rect_transform.h"
#include "game/sdk/host/editor_ad_widgets.h"
#include "game/sdk/kx_ad_agent_native_android.h"
#include "game/sdk/kx_ad_manager.h"
#include "game/sdk/kx_constant.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_local_storage.h"
#include "game/sdk/kx_tool_debug.h"
#include "http_fixture.h"
#include "scripted_host.h"

namespace {

constexpr std::int64_t kNow = 1'735'689'600'123;

class AdEventsTest : public HttpTest {
 protected:
  void SetUp() override {
    HttpTest::SetUp();
    KxUtils::SetClock([] { return kNow; });
    KxUtils::directShowLog = true;
    facade = engine::GameObject::Create("KxUtils")->AddComponent<KxUtils>();  // switched off: templates only
    KxUtils::instance = facade;
    engine::GameObject::Create("Canvas")->AddComponent<engine::RectTransform>()->sizeDelta = {1920, 1080};
    KXLocalStorage::setStringItem(KxConstant::ST_KEY_UUID, "0123456789abcdef0123456789abcdef");
    server.Answer("/as/login/v2", 200, R"({"code":0,"data":{"uid":8}})");
    server.Answer("/ae/ad", 200, R"({"code":0})");
    StartServices(KxPlatform::Desktop);
  }
  // The switched-on services after server init on `platform`: the results location shows
  // no banner, icons refresh every 20 s.
  void StartServices(KxPlatform platform) {
    PlatUtils::platform = platform;
    SwitchOnWith(KxJson::parse(R"({"native_icon_refresh_time": 20, "ad_location_configs":
        [{"location": 6, "show_banner_ad": false, "show_intersitial_ad": true}]})"),
                 /*initialised=*/true);
    KxUtils::config = std::make_shared<KxCommonConfig>();
    KxUtils::config->otherConfig->vr_app_id = "A1";
    KxUtils::kxTool = std::make_shared<KxToolDebug>();
    KxGameAnalytics::SetConfiguredMainUrl(server.base());
    auto m = KxAdManager::Create();
    KxUtils::adManager = m;
    m->initAdConfig();
  }
  // (ad_type, ad_status) of every queued event, oldest first.
  static std::vector<std::pair<int, int>> Queued() {
    std::vector<std::pair<int, int>> out;
    for (const auto& e : KxGameAnalytics::eventAdList) out.emplace_back(static_cast<int>(e.type()), static_cast<int>(e.status()));
    return out;
  }
  bool Login() {
    bool called = false;
    KxGameAnalytics::login([&](bool, const std::string&) { called = true; });
    return RunUntil([&] { return called; });
  }
  bool Drain() { return RunUntil([] { return KxHttpRequest::inFlight() == 0; }); }
  static std::string StoredQueue() { return KXLocalStorage::getStringItem(KxConstant::ST_KEY_AD_EVENTS, "<none>"); }

  KxUtils* facade = nullptr;
};

TEST_F(AdEventsTest, EveryShowClickAndRewardOutcomeIsQueuedInOrderAndUploadedWithItsExactBody) {
  int granted = 0;
  std::vector<std::string> failed;
  KxAdManager& m = *KxUtils::adManager;
  m.showBannerAd(KxAdLocation::Home);
  m.showBannerAd(KxAdLocation::Over);  // switched off there: no ad, no event
  m.showIntersititialAd(KxAdLocation::Over);
  ASSERT_NE(facade->_nativeIntersitialAd.Get(), nullptr);
  facade->_nativeIntersitialAd.Get()->GetComponent<NativeIntersititialAd>()->OnBtnClick("BtnDownLoad");
  facade->_nativeIntersitialAd.Get()->GetComponent<NativeIntersititialAd>()->OnBtnClick("BtnClose");  // no status for a close
  m.showReardVideoAd(RewardVideoCallBack([&] { ++granted; }, [&](const std::string& msg) { failed.push_back(msg); }));
  m.showNativeIconAd(KxAdParame(nullptr, -1, 300, 0, -1));
  ASSERT_NE(facade->_nativeIconAd.Get(), nullptr);
  facade->_nativeIconAd.Get()->GetComponent<NativeIconAd>()->OnBtnClick("BtnDownLoad");
  m.hideNativeIcon();
  m.hideBannerAd();

  EXPECT_EQ(granted, 1);
  EXPECT_TRUE(failed.empty());
  const std::vector<std::pair<int, int>> expected = {{1, 3}, {2, 3}, {2, 5}, {3, 0}, {3, 6}, {7, 3}, {7, 5}};
  ASSERT_EQ(Queued(), expected);

  ASSERT_TRUE(Login());
  server.Clear();
  KxGameAnalytics::processEventAdQueue();
  ASSERT_TRUE(Drain());
  const auto seen = server.seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].path, "/ae/ad");
  std::string events;
  for (const auto& [type, status] : expected) {
    events += (events.empty() ? "" : ",") + fmt::format(R"({{"ad_type":{},"ad_status":{},"time":{}}})", type, status, kNow);
  }
  EXPECT_EQ(seen[0].data, R"({"app_id":"A1","sdk_version":"1.0.8","app_type":3,"country":"CN",)"
                          R"("uuid":"0123456789abcdef0123456789abcdef","uid":8,"is_aes":false,"ad_data":)" +
                              KxJson("[" + events + "]").dump() + "}");
  EXPECT_TRUE(KxGameAnalytics::eventAdList.empty());
  EXPECT_EQ(StoredQueue(), "[]") << "what the server took is gone from the store too";
  EXPECT_LT(longestFrameMs, kFrameBudgetMs);
}

TEST_F(AdEventsTest, AFailedRewardCarriesItsMessageAndAWidgetThatCannotBeMadeIsAFailedShow) {
  // The phone's agent on the desktop's queue: the host's answer is the outcome.
  auto host = ScriptedHost::Install();
  KxUtils::adManager->adAgent = std::make_shared<KxAdAgentNativeAndroid>();
  KxUtils::adManager->adAgent->init();
  std::vector<std::string> failed;
  KxUtils::adManager->showReardVideoAd(RewardVideoCallBack([] {}, [&](const std::string& m) { failed.push_back(m); }));
  host->AnswerVideo(R"({"code": 0, "msg": "closed early"})");
  ASSERT_EQ(failed, (std::vector<std::string>{"closed early"}));
  ASSERT_EQ(KxGameAnalytics::eventAdList.size(), 2u);
  EXPECT_EQ(KxGameAnalytics::eventAdList[1].toJsonData().dump(),
            R"({"ad_type":3,"ad_status":7,"ad_info":{"adId":"","msg":"closed early"},"time":)" + std::to_string(kNow) + "}");

  StartServices(KxPlatform::Desktop);
  KxGameAnalytics::eventAdList.clear();
  engine::Destroy(engine::GameObject::Find("Canvas"));
  rt.Tick(1.0 / 60.0);
  KxUtils::adManager->showBannerAd(KxAdLocation::Home);
  EXPECT_EQ(Queued(), (std::vector<std::pair<int, int>>{{1, 4}}));
}

TEST_F(AdEventsTest, OnThePhoneTheHostReportsItsOwnAdsAndNothingIsQueued) {
  auto host = ScriptedHost::Install();
  StartServices(KxPlatform::AndroidSim);
  int granted = 0;
  KxUtils::adManager->showBannerAd(KxAdLocation::Home);
  KxUtils::adManager->showReardVideoAd(RewardVideoCallBack([&] { ++granted; }, [](const std::string&) {}));
  host->AnswerVideo(R"({"code": 1, "msg": "ok"})");
  EXPECT_EQ(granted, 1);
  EXPECT_EQ(host->Count("showBanner"), 1);
  EXPECT_EQ(host->Count("showVideo"), 1);
  EXPECT_TRUE(KxGameAnalytics::eventAdList.empty());
  EXPECT_EQ(StoredQueue(), "<none>");
}

TEST_F(AdEventsTest, EventsTheServerNeverTookGoOutAfterARestart) {
  server.Answer("/ae/ad", 200, R"({"code":1})");
  ASSERT_TRUE(Login());
  KxGameAnalytics::EventAdWithObj(VrAdType::REWARD_VIDEO, VrAdStatus::REWARD_FAIL, AdEventParameter("v1", 3, "m", "t"));
  KxGameAnalytics::EventAd(VrAdType::BANNER, VrAdStatus::CLICK);
  KxGameAnalytics::processEventAdQueue();
  ASSERT_TRUE(Drain());
  ASSERT_EQ(KxGameAnalytics::eventAdList.size(), 2u) << "refused, so kept";
  const std::string before = KxGameAnalytics::eventAdList[0].toJsonData().dump() + "|" +
                             KxGameAnalytics::eventAdList[1].toJsonData().dump();

  // A new process: statics from scratch, the preference store as the last one left it.
  KxUtils::ResetStaticState();
  KxUtils::SetClock([] { return kNow + 60'000; });
  StartServices(KxPlatform::Desktop);
  EXPECT_TRUE(KxGameAnalytics::eventAdList.empty());
  // This run's first event comes before the start-up's restore: it must not overwrite the
  // stored ones, and it is the newest.
  KxGameAnalytics::EventAd(VrAdType::INTERSTITIAL, VrAdStatus::SHOW_SUCCESS);
  KxGameAnalytics::restoreEventAdQueue();
  ASSERT_EQ(KxGameAnalytics::eventAdList.size(), 3u);
  EXPECT_EQ(KxGameAnalytics::eventAdList[0].toJsonData().dump() + "|" + KxGameAnalytics::eventAdList[1].toJsonData().dump(),
            before)
      << "the same events with the times they were made";
  EXPECT_EQ(KxGameAnalytics::eventAdList[2].timeMs(), kNow + 60'000);

  server.Answer("/ae/ad", 200, R"({"code":0})");
  ASSERT_TRUE(Login());
  server.Clear();
  KxGameAnalytics::processEventAdQueue();
  ASSERT_TRUE(Drain());
  ASSERT_EQ(server.seen().size(), 1u);
  const KxJson sent = KxJson::parse(KxJson::parse(server.seen()[0].data)["ad_data"].get<std::string>());
  EXPECT_EQ(sent.size(), 3u);
  EXPECT_TRUE(KxGameAnalytics::eventAdList.empty());
}

TEST_F(AdEventsTest, AStoredQueueIsReadAsOutsideInputAndNeverPastItsBound) {
  const std::string good = R"({"ad_type":1,"ad_status":5,"time":12})";
  std::string many = "[";
  for (size_t i = 0; i < KxGameAnalytics::kMaxQueuedAdEvents + 40; ++i) many += (i ? "," : "") + good;
  many += "]";
  struct Case {
    const char* name;
    std::string stored;
    size_t restored;
    bool warned;
  };
  const Case cases[] = {
      {"not JSON", "{[ not json", 0, true},
      {"an object, not a list", R"({"ad_type":1})", 0, true},
      {"wrong types skipped, good kept",
       R"([{"ad_type":"1","ad_status":5,"time":1},{"ad_type":1,"ad_status":5,"time":1.5},)"
       R"({"ad_type":1,"ad_status":5,"time":2,"ad_info":{"adId":7}},{"ad_type":1,"ad_status":5},)"
       R"({"ad_type":-1,"ad_status":5,"time":3},)" +
           good + "]",
       1, false},
      {"past the bound", many, KxGameAnalytics::kMaxQueuedAdEvents, false},
      {"empty list", "[]", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KxGameAnalytics::ResetStaticState();  // a new run: the store read afresh
    KXLocalStorage::setStringItem(KxConstant::ST_KEY_AD_EVENTS, c.stored);
    engine::ScopedLogCapture cap;
    KxGameAnalytics::restoreEventAdQueue();
    EXPECT_EQ(KxGameAnalytics::eventAdList.size(), c.restored);
    EXPECT_EQ(cap->Contains("保存的广告事件队列无法读取，已丢弃"), c.warned);
    // Whatever was stored, what is stored now is what the queue holds.
    EXPECT_EQ(KxGameAnalytics::ReadStoredAdQueue(StoredQueue()).size(), c.restored);
  }
  // A full queue stays full: the newest event is the one dropped, and the store agrees.
  KxGameAnalytics::ResetStaticState();
  KxGameAnalytics::SetConfiguredMainUrl(server.base());
  KXLocalStorage::setStringItem(KxConstant::ST_KEY_AD_EVENTS, many);
  KxGameAnalytics::EventAd(VrAdType::BANNER, VrAdStatus::REQUEST);
  EXPECT_EQ(KxGameAnalytics::eventAdList.size(), KxGameAnalytics::kMaxQueuedAdEvents);
  EXPECT_EQ(KxGameAnalytics::ReadStoredAdQueue(StoredQueue()).size(), KxGameAnalytics::kMaxQueuedAdEvents);
}

}  // namespace
