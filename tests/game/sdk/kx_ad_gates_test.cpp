// The switched-on ad manager's gates (start delay, interstitial spacing, per-location
// switches), the delayed interstitial, the banner and icon refresh, the automatic
// interstitial and the game-over ad choice, against a scripted host.
#include <fmt/format.h>

#include "ad_fixture.h"
#include "game/sdk/kx_ad_agent_native_android.h"
#include "game/sdk/kx_game_analytics.h"

namespace {

using AdGatesTest = AdTest;

// Each case starts a manager with its own delay, moves the clock and asks for one banner and one
// full-screen video, so both kinds of request must pass or fail the gate together. Elapsed time is
// cut to whole seconds before the comparison: 29.9 counts as 29 and is refused against 30, while
// exactly 30 passes.
TEST_F(AdGatesTest, NoAdBeforeTheStartDelayHasPassed) {
  struct Case {
    const char* what;
    KxJson firstShow;  // null: key absent
    double at;         // seconds after launch
    bool shown;
  };
  const Case cases[] = {
      {"no delay configured", nullptr, 0.0, true},
      {"30 s, at 10 s", 30, 10.0, false},
      {"30 s, at 29.9 s (whole seconds count)", 30, 29.9, false},
      {"30 s, at 30 s", 30, 30.0, true},
      {"as text", "30", 10.0, false},
      {"negative means none", -5, 0.0, true},
      {"unreadable means none", "soon", 0.0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The host's list grows across cases, so without this clear the counts below would include the
    // previous case's ads.
    host->calls.clear();
    KxJson cfg = KxJson::object();
    // A null delay leaves the key out altogether, which tests the missing-key path rather than a
    // JSON null value.
    if (!c.firstShow.is_null()) cfg["first_show_ad_time"] = c.firstShow;
    KxAdManager& m = Start(cfg);
    AtSeconds(c.at);
    engine::ScopedLogCapture cap;
    m.showBannerAd(KxAdLocation::Home);
    m.showIntersitialVideoAd();
    EXPECT_EQ(host->Count("showBanner"), c.shown ? 1 : 0);
    EXPECT_EQ(host->Count("showFullScreenVideo"), c.shown ? 1 : 0);
    // The JSON number 30 does not equal the text "30", so of the two cases at 10 s only the
    // numeric one checks the logged delay and elapsed time.
    if (c.firstShow == 30 && c.at == 10.0) {
      EXPECT_TRUE(cap->Contains("[KxCommon]:验证当前广告显示时间：#showAdTime=30 #interval=10"));
    }
  }
}

// One manager runs through all the steps, so each result depends on the times accepted before it
// and the rows cannot be reordered. The gap is 60 s and is measured from the last request that
// passed the spacing check, whether or not an ad then appeared.
TEST_F(AdGatesTest, InterstitialsKeepTheirSpacingFromTheLastAcceptedOne) {
  KxAdManager& m = Start(KxJson::parse(R"({"interstitial_show_interval_time": 60, "first_show_ad_time": 5,
      "ad_location_configs": [{"location": 3, "show_banner_ad": true, "show_intersitial_ad": false}]})"));
  struct Step {
    const char* what;
    double at;
    int location;
    int shownSoFar;
  };
  // Had the refusal at 2 s started a gap, the request at 10 s would be only 8 s later and would
  // fail. At 70 the distance from 10 is exactly 60, which is enough. The request at 140 passes the
  // spacing but Skin has interstitials off; it still moves the mark, so 170 is 30 s later and
  // refused, although it is 100 s after the last ad shown. At 200 the distance from 140 is 60
  // again.
  const Step steps[] = {
      {"refused by the start delay: the spacing is not touched", 2, KxAdLocation::Over, 0},
      {"the first after launch is accepted", 10, KxAdLocation::Over, 1},
      {"20 s later it is refused", 30, KxAdLocation::Over, 1},
      {"60 s after the first it is accepted", 70, KxAdLocation::Over, 2},
      {"accepted but refused by its location: still starts the gap", 140, KxAdLocation::Skin, 2},
      {"so 30 s later another is refused", 170, KxAdLocation::Over, 2},
      {"and 60 s after the refused one it shows", 200, KxAdLocation::Over, 3},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    AtSeconds(s.at);
    m.showIntersititialAd(s.location);
    // The count is cumulative because the host's list is not cleared between steps; a refused step
    // shows as an unchanged number.
    EXPECT_EQ(host->Count("showInterstitial"), s.shownSoFar);
  }
}

// Locations 1 and 6 have opposite switches, and 6 gives them as text in mixed letter case, so both
// JSON booleans and text are read. Location 4 is not listed and falls back to an entry logged as
// location -1 with both switches on.
TEST_F(AdGatesTest, TheServerSwitchesEachLocation) {
  KxAdManager& m = Start(KxJson::parse(R"({"ad_location_configs": [
      {"location": 1, "show_banner_ad": false, "show_intersitial_ad": true},
      {"location": 6, "show_banner_ad": "true", "show_intersitial_ad": "FALSE"}]})"));
  struct Case {
    int location;
    bool banner, interstitial;
  };
  for (const Case c : {Case{1, false, true}, Case{6, true, false}, Case{4, true, true}}) {
    SCOPED_TRACE(c.location);
    host->calls.clear();
    // All three cases run at second 1000 on one manager, so an interstitial accepted in one case
    // would be zero seconds before the next. Clearing the mark keeps the spacing check out of a
    // test about the switches.
    m._insertLastShowTime = 0;
    AtSeconds(1000);
    engine::ScopedLogCapture cap;
    m.showBannerAd(c.location);
    m.showIntersititialAd(c.location);
    EXPECT_EQ(host->Count("showBanner"), c.banner ? 1 : 0);
    // A banner switched off here takes down the one shown elsewhere.
    EXPECT_EQ(host->Count("hideBanner []"), c.banner ? 0 : 1);
    EXPECT_EQ(host->Count("showInterstitial"), c.interstitial ? 1 : 0);
    if (c.location == 4) {
      EXPECT_TRUE(cap->Contains("当前位置服务器Banner的配置：#location=-1 #show_banner_ad=True #show_intersitial_ad=True"));
    }
    if (!c.banner) EXPECT_TRUE(cap->Contains("当前位置不显示Banner！"));
    if (!c.interstitial) EXPECT_TRUE(cap->Contains("当前位置不显示插屏！"));
  }
}

// The list is read in order and reading stops at the first bad entry: what came before stays, what
// follows is lost even if it is well formed. In the repeated-location case the third entry, for
// location 2, is valid but never reached, so one entry is kept rather than two.
TEST_F(AdGatesTest, ABrokenLocationListKeepsTheEntriesBeforeTheFault) {
  struct Case {
    const char* what;
    const char* list;
    size_t kept;
  };
  const Case cases[] = {
      {"all good", R"([{"location":1,"show_banner_ad":false,"show_intersitial_ad":true},
                      {"location":2,"show_banner_ad":true,"show_intersitial_ad":false}])", 2},
      {"a repeated location", R"([{"location":1,"show_banner_ad":false,"show_intersitial_ad":true},
                                 {"location":1,"show_banner_ad":true,"show_intersitial_ad":true},
                                 {"location":2,"show_banner_ad":true,"show_intersitial_ad":false}])", 1},
      {"a missing key", R"([{"location":1,"show_banner_ad":false}])", 0},
      {"an unreadable switch", R"([{"location":1,"show_banner_ad":false,"show_intersitial_ad":true},
                                  {"location":2,"show_banner_ad":"maybe","show_intersitial_ad":true}])", 1},
      {"not an object", R"([7])", 0},
      {"not a list", R"({"location":1})", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KxAdManager& m = Start(KxJson{{"ad_location_configs", KxJson::parse(c.list)}});
    // The parsed switches belong to the Android agent and not to its base class, hence the cast.
    // The assertion ends the test if another agent was created, before the pointer is used.
    auto* agent = dynamic_cast<KxAdAgentNativeAndroid*>(m.adAgent.get());
    ASSERT_NE(agent, nullptr);
    EXPECT_EQ(agent->adConfigs.size(), c.kept);
    // Entries are looked up by location, not by position. In the repeated case the second entry
    // for location 1 has the banner on, so reading false here proves that it did not overwrite the
    // first.
    if (c.kept > 0) EXPECT_FALSE(agent->adConfigs.at(1).show_banner_ad) << "the first entry is the one kept";
  }
}

// The request is accepted at second 100 but reaches the host only when a 2 s timer fires. The runs
// add up to 1.9 s and then 2.1 s, one on each side of the delay.
TEST_F(AdGatesTest, ADelayedInterstitialShowsAfterItsDelayAndNotBefore) {
  KxAdManager& m = Start(KxJson::parse(R"({"interstitial_delay_show_time": 2,
      "interstitial_show_interval_time": 60})"));
  AtSeconds(100);
  engine::ScopedLogCapture cap;
  m.showIntersititialAd(KxAdLocation::Over);
  EXPECT_TRUE(cap->Contains("延迟：2秒，展示插屏广告 #location=6"));
  // The mark is in milliseconds, so 100 s after launch is kLaunch + 100000. It is read before the
  // timer has run, which shows that the waiting time is already part of the 60 s gap.
  EXPECT_EQ(m._insertLastShowTime, kLaunch + 100000) << "the gap counts from acceptance";
  Run(1.9);
  EXPECT_EQ(host->Count("showInterstitial"), 0);
  Run(0.2);
  EXPECT_EQ(host->Count("showInterstitial"), 1);
  // Another 5 s is more than two further delays, so a timer that repeated instead of firing once
  // would raise the count.
  Run(5.0);
  EXPECT_EQ(host->Count("showInterstitial"), 1);
}

// The first show goes to the host with isTimeRefresh false and the timer's repeats with true, so
// the host can tell a request by the game from a refresh. The runs stop at 4.9 s and 5.1 s, on
// each side of the 5 s period.
TEST_F(AdGatesTest, BannersRefreshOnTheirPeriodUntilHidden) {
  KxAdManager& m = Start(KxJson::parse(R"({"banner_refresh_time": 5})"));
  m.showBannerAd(KxAdLocation::Over);
  ASSERT_EQ(host->Count("showBanner"), 1);
  EXPECT_NE(host->calls[0].find(R"("location":6,"isTimeRefresh":false)"), std::string::npos) << host->calls[0];
  Run(4.9);
  EXPECT_EQ(host->Count("showBanner"), 1);
  Run(0.2);
  ASSERT_EQ(host->Count("showBanner"), 2);
  EXPECT_NE(host->calls.back().find(R"("isTimeRefresh":true)"), std::string::npos) << host->calls.back();
  // A new show replaces the timer: one refresh per period, not two.
  m.showBannerAd(KxAdLocation::Home);
  // The clock goes from about 5.1 s to 10.15 s. The new timer fires near 10.1 s and makes the
  // fourth show; the old one, had it survived, would have fired near 10 s and made a fifth.
  Run(5.05);
  EXPECT_EQ(host->Count("showBanner"), 4);
  m.hideBannerAd();
  // Twenty seconds would hold four refreshes, so an unchanged count proves that hiding stopped the
  // timer.
  Run(20);
  EXPECT_EQ(host->Count("showBanner"), 4);
  EXPECT_EQ(host->Count("hideBanner []"), 1);
}

// Shows are counted over 31 s with the first one at once. A period of 3 is replaced by 15, giving
// shows at 0, 15 and 30 s; a period of 20 gives 0 and 20 s.
TEST_F(AdGatesTest, IconsRefreshEveryPeriodOfAtLeastFourSeconds) {
  struct Case {
    const char* what;
    KxJson period;  // null: absent
    int shows;      // in 31 s
  };
  const Case cases[] = {
      {"absent: the manager refuses icons", nullptr, 0},
      {"0: refused", 0, 0},
      {"3 is too short: every 15 s", 3, 3},
      {"20 s", 20, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host->calls.clear();
    // Icon timers left from the previous case would go on firing during this one's 31 s and spoil
    // its count.
    KxTimer::ClearTimers();
    KxJson cfg = KxJson::object();
    if (!c.period.is_null()) cfg["native_icon_refresh_time"] = c.period;
    KxAdManager& m = Start(cfg);
    engine::ScopedLogCapture cap;
    m.showNativeIconAd(KxAdParame(nullptr, -1, 280, 0, -1));
    Run(31);
    EXPECT_EQ(host->Count("showNativeIcon"), c.shows);
    if (c.shows == 0) EXPECT_TRUE(cap->Contains("服务器未开启原生悬浮ICON"));
    if (c.period == 3) EXPECT_TRUE(cap->Contains("悬浮ICON必须大于3秒，当前默认为15秒刷新"));
    m.hideNativeIcon();
  }
  ASSERT_FALSE(host->calls.empty());
  // The last case ran with a 20 s period, so the list ends with its refresh at 20 s followed by
  // the hide. The entry before last is therefore a timed show, and it must still carry the top and
  // right values of the original request.
  const std::string last = host->calls[host->calls.size() - 2];
  EXPECT_NE(last.find(R"("top":280.0,"right":0.0)"), std::string::npos) << last;
  EXPECT_EQ(host->calls.back(), "hideNativeIcon");
  // Forty seconds covers two more periods of 20 s, enough for a surviving timer to add a show
  // after the hide.
  Run(40);
  EXPECT_EQ(host->calls.back(), "hideNativeIcon") << "hidden icons are not refreshed";
}

// A 10 s interval fires at 10 and 20 s within the 25 s run, hence two. In the editor the presence
// of a location list decides, not its contents: an empty list is enough to start the timer.
TEST_F(AdGatesTest, TheAutomaticInterstitialStartsOnlyWhereItsPlatformStartsIt) {
  struct Case {
    const char* what;
    KxPlatform platform;
    const char* config;
    int inTwentyFiveSeconds;
  };
  const Case cases[] = {
      {"phone, no location list", KxPlatform::AndroidSim, R"({"interval_time_show_cp": 10})", 2},
      {"editor, no location list", KxPlatform::Editor, R"({"interval_time_show_cp": 10})", 0},
      {"editor with a list", KxPlatform::Editor, R"({"interval_time_show_cp": 10, "ad_location_configs": []})", 2},
      {"phone, switched off", KxPlatform::AndroidSim, R"({"interval_time_show_cp": -1})", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KxTimer::ClearTimers();
    Start(KxJson::parse(c.config), c.platform);
    engine::ScopedLogCapture cap;
    Run(25);
    // Requests are counted by their log line, which appears on both platforms. The location in the
    // text marks the automatic request.
    EXPECT_EQ(cap->Count("展示插屏广告 #location=99999"), c.inTwentyFiveSeconds);
  }
}

// With an interval of 3 and the "success" type, the video needs both a level divisible by 3 and a
// win. Level 6 lost meets only the first condition and level 7 won only the second, so both fall
// back to the interstitial.
TEST_F(AdGatesTest, TheGameOverAdFollowsTheLevelAndItsResult) {
  struct Case {
    const char* what;
    bool win;
    int level;
    const char* expected;  // the host call
  };
  const Case cases[] = {
      {"a win on level 6: the video", true, 6, "showFullScreenVideo"},
      {"a loss on level 6: not a success", false, 6, "showInterstitial"},
      {"a win on level 7: not the period", true, 7, "showInterstitial"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host->calls.clear();
    KxAdManager& m = Start(KxJson::parse(R"({"auto_video_interval": 3, "auto_video_show_type": "success"})"));
    // Two of the cases expect an interstitial, so the spacing mark is cleared to keep the gap
    // check from deciding the result.
    m._insertLastShowTime = 0;
    AtSeconds(1000);
    if (c.win) {
      KxGameAnalytics::GameWin(c.level);
    } else {
      KxGameAnalytics::GameFail(c.level);
    }
    // This must be an assertion that stops the test, because the next lines index both entries.
    // The order matters as well: the ad is requested before the level result is reported.
    ASSERT_EQ(host->calls.size(), 2u) << "the ad, then the report";
    EXPECT_EQ(host->calls[0], c.expected);
    EXPECT_EQ(host->calls[1], fmt::format("eventLevel {} {}", c.level, c.win ? "complete" : "fail"));
  }
  // A rewarded video as the game-over ad has no reward to give; the host's answer finds
  // nothing pending.
  KxAdManager& m = Start(KxJson::parse(R"({"auto_video_interval": 2, "auto_video_type": "reward_video"})"));
  host->calls.clear();
  KxGameAnalytics::GameFail(4);
  EXPECT_EQ(host->calls, (std::vector<std::string>{"showVideo", "eventLevel 4 fail"}));
  // The request came from the services and not from the game, so no callback may be stored.
  EXPECT_FALSE(m.rewardVideoCallBackObj);
}

// GameStart only reports, while GameWin and GameFail each ask for an ad first. Both endings happen
// at second 1000 and both get their interstitial, since no spacing is configured. The complete
// list is compared, so an extra call or a changed order fails too.
TEST_F(AdGatesTest, OnThePhoneReportsGoToTheHostAfterTheirGameOverAd) {
  Start(KxJson::object());
  AtSeconds(1000);
  host->calls.clear();
  KxGameAnalytics::GameStart(5);
  KxGameAnalytics::GameWin(12, "对战：");
  KxGameAnalytics::GameFail(3);
  KxGameAnalytics::EventWithName("race_lost");
  // Text, number and JSON values each have their own host call. The Int variant takes a float and
  // must pass 2.5 on without rounding it.
  KxGameAnalytics::EventWithNameAndstringValue("skin", "red");
  KxGameAnalytics::EventWithNameAndIntValue("coins", 2.5f);
  KxGameAnalytics::EventWithNameAndJsonValue("bike", KxJson{{"id", 3}});
  const std::vector<std::string> expected = {
      "eventLevel 5 start",
      "showInterstitial",
      "eventLevel 12 complete 对战：",
      "showInterstitial",
      "eventLevel 3 fail",
      "eventWithName race_lost",
      "eventWithNameAndstringValue skin red",
      "eventWithNameAndIntValue coins 2.5",
      R"(eventWithNameAndJsonValue bike {"id":3})",
  };
  EXPECT_EQ(host->calls, expected);
}

}  // namespace
