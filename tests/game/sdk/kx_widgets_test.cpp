// The services' widgets: when the privacy and more-games buttons show, where they sit,
// that one replaces the last, and the cross-promotion icon's wobble and clicks.
#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/rect_transform.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_timer.h"
#include "game/sdk/kx_widgets.h"
#include "sdk_fixture.h"

namespace {

// The panel is 1080 × 1920 and its children are placed from its centre, so its right edge is at x
// = 540 and its top at y = 960; the positions expected below follow from that. The facade is put
// in KxUtils::instance by hand because no start-up runs here. Tests set the static switches
// themselves, then reach the widgets through the show and hide calls of KxUtils or create one
// straight from its template.
class WidgetTest : public SdkTest {
 protected:
  void SetUp() override {
    SdkTest::SetUp();
    KxUtils::directShowLog = true;
    facade = engine::GameObject::Create("Facade")->AddComponent<KxUtils>();  // services off: templates only
    KxUtils::instance = facade;
    panel = engine::GameObject::Create("Panel");
    panel->AddComponent<engine::RectTransform>()->sizeDelta = {1080, 1920};
  }
  // Looks at direct children only. Tests tick a frame between hiding or replacing a widget and
  // counting, so that the removal has taken effect.
  template <class Widget>
  int WidgetsOnPanel() {
    int n = 0;
    for (int i = 0; i < panel->transform().childCount(); ++i) {
      n += panel->transform().GetChild(i)->gameObject().GetComponent<Widget>() ? 1 : 0;
    }
    return n;
  }
  // Built with the fixture, so it exists before SetUp creates the objects, and it outlives the
  // static reset in TearDown.
  engine::Runtime rt;
  KxUtils* facade = nullptr;
  engine::GameObject* panel = nullptr;
};

TEST_F(WidgetTest, ShownOnlyWhenInitialisedAndAllowedByTheConfiguration) {
  struct Case {
    const char* name;
    bool on;
    bool initialised;
    KxJson config;
    bool shown;
    // Null means that no log line is checked for the case.
    const char* logLine;
  };
  // The last case gives is_privacy as the string "TRUE" where the others use a boolean: the
  // upper-case text form has to count as a yes too.
  const Case cases[] = {
      {"off", false, true, {{"is_privacy", true}, {"is_more_game", true}}, false, nullptr},
      {"before server init", true, false, {{"is_privacy", true}, {"is_more_game", true}}, false, nullptr},
      {"not allowed", true, true, {{"is_privacy", false}}, false, "warn:用户协议挂件组件不显示！"},
      {"allowed", true, true, {{"is_privacy", "TRUE"}, {"is_more_game", true}}, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KxUtils::openAd = c.on;
    KxUtils::commonIsInit = c.initialised;
    KxUtils::configJsonData = c.config;
    engine::ScopedLogCapture cap;
    // After the parent come the left, top, right and bottom margins, with -1 for a side that is
    // not used, then the scale. This one hangs 150 below the top, against the right edge.
    KxUtils::showPrivacyWidget(KxAdParame(&panel->transform(), -1, 150, 0, -1));
    KxUtils::showMoreGamesWidget(KxAdParame(&panel->transform(), 0, -1, -1, 250, 0.8f));
    EXPECT_EQ(WidgetsOnPanel<PrivacyWidget>(), c.shown ? 1 : 0);
    if (c.logLine) {
      EXPECT_TRUE(cap->Contains(c.logLine));
    }
    // The request is logged ahead of the initialisation and permission checks, so the line is
    // expected even in the two switched-on cases that show nothing.
    if (c.on) {
      EXPECT_TRUE(cap->Contains("ShowPrivacyWidget #adParame=adParame: #location=0"));
    }
    KxUtils::hidePrivacyWidget();
    KxUtils::hideMoreGamesWidget();
    // This frame clears the panel; without it the next case could still count this one's widget.
    rt.Tick(0.02);
  }
}

TEST_F(WidgetTest, TheCrossPromotionIconShowsOnlyWhenAllowedAndOpensTheConfiguredGame) {
  struct Case {
    const char* name;
    bool on;
    bool initialised;
    KxJson config;
    bool shown;
  };
  // The third case leaves is_cross_promotion out altogether: a missing permission counts as a
  // refusal, even with a game id present.
  const Case cases[] = {
      {"off", false, true, {{"is_cross_promotion", true}}, false},
      {"before server init", true, false, {{"is_cross_promotion", true}}, false},
      {"not allowed", true, true, {{"cross_promotion_game_id", "g7"}}, false},
      {"allowed", true, true, {{"is_cross_promotion", true}, {"cross_promotion_game_id", "g7"}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    KxUtils::openAd = c.on;
    KxUtils::commonIsInit = c.initialised;
    KxUtils::configJsonData = c.config;
    KxUtils::showCrossPromotionWidget(KxAdParame(&panel->transform(), -1, 280, 12, -1));
    EXPECT_EQ(WidgetsOnPanel<RecommentIcon>(), c.shown ? 1 : 0);
    if (c.shown) {
      engine::GameObject* icon = KxUtils::_crossPromotionWidget.Get();
      ASSERT_NE(icon, nullptr);
      EXPECT_EQ(icon->GetComponent<RecommentIcon>()->gameId, "g7");
      // 170 × 210, 12 in from the right edge, 280 below the top of a 1080 × 1920 panel.
      EXPECT_EQ(icon->transform().localPosition(), glm::vec3(443, 1920 / 2 - 105 - 280, 0));
      KxUtils::showCrossPromotionWidget(KxAdParame(&panel->transform(), -1, 280, 12, -1));
      rt.Tick(0.02);
      EXPECT_EQ(WidgetsOnPanel<RecommentIcon>(), 1) << "a second ask replaces the first";
    }
    // Also runs for the cases that showed nothing, so hiding has to work without a widget.
    KxUtils::hideCrossPromotionWidget();
    rt.Tick(0.02);
    EXPECT_EQ(WidgetsOnPanel<RecommentIcon>(), 0);
  }
}

TEST_F(WidgetTest, WidgetsSitWhereTheMainMenuPutsThemAndANewOneReplacesTheOld) {
  SwitchOnWith(KxJson{{"is_privacy", true}, {"is_more_game", true}}, true);
  KxUtils::showPrivacyWidget(KxAdParame(&panel->transform(), -1, 150, 0, -1));
  KxUtils::showMoreGamesWidget(KxAdParame(&panel->transform(), 0, -1, -1, 250, 0.8f));
  engine::GameObject* privacy = KxUtils::_privacyWidget.Get();
  engine::GameObject* more = KxUtils::_moreGamesWidget.Get();
  ASSERT_TRUE(privacy && more);
  EXPECT_EQ(privacy->transform().parent(), &panel->transform());
  // 200 × 100 widgets on a 1080 × 1920 panel.
  EXPECT_EQ(privacy->transform().localPosition(), glm::vec3(440, 760, 0));
  // The 0.8 scale makes the widget 160 × 80, and the margins apply to that size: x = -540 + 0 + 80
  // = -460 and y = -960 + 250 + 40 = -670.
  EXPECT_EQ(more->transform().localPosition(), glm::vec3(-460, -670, 0));
  EXPECT_NE(privacy->GetComponent<PrivacyWidget>(), nullptr);
  EXPECT_NE(more->GetComponent<MoreGameWidget>(), nullptr);

  KxUtils::showPrivacyWidget(KxAdParame(&panel->transform(), -1, -1, 0, 400));
  rt.Tick(0.02);
  EXPECT_EQ(WidgetsOnPanel<PrivacyWidget>(), 1);
  // Only the addresses are compared. The old widget went with the tick, so the pointer must not be
  // followed any more.
  EXPECT_NE(KxUtils::_privacyWidget.Get(), privacy);

  engine::ScopedLogCapture cap;
  KxUtils::hidePrivacyWidget();
  KxUtils::hideMoreGamesWidget();
  rt.Tick(0.02);
  EXPECT_EQ(WidgetsOnPanel<PrivacyWidget>() + WidgetsOnPanel<MoreGameWidget>(), 0);
  EXPECT_TRUE(cap->Contains("隐藏隐私协议挂件！"));
  EXPECT_TRUE(cap->Contains("warn:隐藏更多游戏挂件！"));
}

TEST_F(WidgetTest, AMissingTemplateIsLoggedAndShowsNothing) {
  SwitchOnWith(KxJson{{"is_privacy", true}, {"is_more_game", true}}, true);
  // The services are on and both widgets are allowed, which leaves the empty template as the
  // reason for showing nothing.
  facade->privacyWidgetPrefabs = nullptr;
  facade->moreGamesWidgetPrefabs = nullptr;
  engine::ScopedLogCapture cap;
  KxUtils::showPrivacyWidget(KxAdParame(&panel->transform()));
  KxUtils::showMoreGamesWidget(KxAdParame(&panel->transform()));
  EXPECT_TRUE(cap->Contains("erro , 隐私协议挂件预制体不存在！"));
  EXPECT_TRUE(cap->Contains("erro , 更多游戏挂件预制体不存在！"));
  EXPECT_FALSE(KxUtils::_privacyWidget);
}

TEST_F(WidgetTest, TheCrossPromotionIconSwingsSixTimesRestsFiveSecondsAndSwingsAgain) {
  // Lets the single five-second tick further down reach the icon whole instead of being cut to a
  // smaller maximum.
  engine::Time::SetMaximumDeltaTime(10.0f);
  engine::GameObject* go = engine::Runtime::Current().Instantiate(*kx_widget_templates::CrossPromotion(), &panel->transform());
  auto* icon = go->GetComponent<RecommentIcon>();
  ASSERT_NE(icon, nullptr);
  engine::GameObject* bg = icon->backGround.Get();
  ASSERT_NE(bg, nullptr);
  float lowest = 0;
  int frames = 0;
  // A thousand frames is more than 16 seconds of play. The bound ends the loop if the icon never
  // comes to rest, and the assertion after it then fails instead of the test hanging.
  while (icon->isRotate && frames < 1000) {
    rt.Tick(1.0 / 60.0);
    lowest = std::min(lowest, icon->dir.z);
    ++frames;
  }
  ASSERT_FALSE(icon->isRotate);
  EXPECT_EQ(icon->count, 6);
  // The swing has to get as far as -3 and may overshoot by no more than 2 before it turns.
  EXPECT_LE(lowest, -3.0f);
  EXPECT_GE(lowest, -5.0f) << "a swing turns back past maxRotate by one step at most";
  // At rest it eases back to upright.
  for (int i = 0; i < 10; ++i) rt.Tick(1.0 / 60.0);
  EXPECT_GE(icon->dir.z, 0.0f);
  EXPECT_FALSE(icon->isRotate);
  // The long tick uses up the rest; the short one gives the icon a frame in which to start
  // swinging, with its count back at 0.
  rt.Tick(5.0);
  rt.Tick(1.0 / 60.0);
  EXPECT_TRUE(icon->isRotate);
  EXPECT_EQ(icon->count, 0);

  // Close hides the tile; it comes back when the icon is activated again.
  icon->OnBtnClickListener("BtnClose");
  EXPECT_FALSE(bg->activeSelf());
  // BtnClose hid only the background, so the icon's own object is still active and must be
  // switched off before activating it can change anything.
  go->SetActive(false);
  go->SetActive(true);
  EXPECT_TRUE(bg->activeSelf());
}

TEST_F(WidgetTest, ACrossPromotionClickWithoutAGameIdReportsNothing) {
  SwitchOnWith(KxJson::object(), true);
  PlatUtils::platform = KxPlatform::Editor;
  engine::GameObject* go = engine::Runtime::Current().Instantiate(*kx_widget_templates::CrossPromotion(), &panel->transform());
  auto* icon = go->GetComponent<RecommentIcon>();
  engine::ScopedLogCapture cap;
  icon->OnBtnClickListener("BtnDownLoad");
  EXPECT_TRUE(cap->Contains("点击了互推"));
  EXPECT_TRUE(cap->Contains("未设置跳转小游戏的appID"));
  // The capture keeps the lines of both clicks, so this absence has to be checked before the
  // second one. It also proves that the earlier match was not this report line, which contains the
  // same words.
  EXPECT_FALSE(cap->Contains("上报自定义事件:点击了互推"));
  icon->gameId = "g42";
  icon->OnBtnClickListener("BtnHideDownLoad");
  EXPECT_TRUE(cap->Contains("上报自定义事件:点击了互推"));
  EXPECT_TRUE(cap->Contains("跳转到小游戏 #gameId：g42"));
}

}  // namespace
