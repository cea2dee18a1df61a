// Start-up screen, the menu scene and the main menu.
#include "flow_fixture.h"

#include "engine/core/time.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_screen.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/menus/main_panel.h"
#include "game/state/local_date_time.h"

#include <fmt/format.h>

#include <string>
#include "game/flow/level_notice.h"
#include "game/state/level_config.h"
#include "game/flow/load_panel.h"
#include "game/flow/main_root.h"
#include "game/flow/startup_objects.h"

namespace {

using engine::GameObject;

class StartupFlowTest : public FlowTest {
 protected:
  // The real start-up and menu scenes, with the loading delay given; "Game" is a stand-in.
  void RegisterScenes(float delay) {
    rt->RegisterScene(content::scenes::kStartupScene, [delay](engine::Scene&) {
      content::scenes::BuildLoadingScreen();
      engine::FindObjectOfType<LoadPanel>(true)->delayLoadPlayingScene = delay;
    });
    rt->RegisterScene("Main", [](engine::Scene&) { content::scenes::BuildMenuScene(); });
    rt->RegisterScene("Game", [](engine::Scene&) { GameObject::Create("GameStandIn"); });
  }
  engine::Slider* Bar() {
    LoadPanel* panel = engine::FindObjectOfType<LoadPanel>();
    return panel ? panel->loadSlider.Get() : nullptr;
  }
};

TEST_F(StartupFlowTest, SliderFillsWithElapsedTimeAndTheMenuLoadsAfterTheDelay) {
  struct Case {
    float delay;
  };
  for (const Case c : {Case{1.0f}, Case{3.0f}}) {
    TearDown();
    SetUp();
    RegisterScenes(c.delay);
    rt->LoadScene(content::scenes::kStartupScene);
    Frames(1);
    ASSERT_EQ(ActiveScene(), content::scenes::kStartupScene);
    const int half = static_cast<int>(c.delay * 30.0f);
    Frames(half);
    ASSERT_TRUE(Bar());
    EXPECT_NEAR(Bar()->value(), 0.5f, 0.03f) << c.delay;
    EXPECT_EQ(ActiveScene(), content::scenes::kStartupScene) << "nothing is loaded before the delay";
    EXPECT_EQ(engine::Time::targetFrameRate(), 60);
    Frames(half);
    ASSERT_EQ(ActiveScene(), content::scenes::kStartupScene) << c.delay;
    EXPECT_NEAR(Bar()->value(), 1.0f, 1e-4f) << "full after the delay, whatever the load does";
    // The menu arrives a frame or two later, asynchronously.
    EXPECT_LE(FramesUntil([&] { return ActiveScene() == "Main"; }), 3) << c.delay;
    EXPECT_NE(GameObject::Find("MainNew(Clone)/Canvas/MainPanel/PlayBtn"), nullptr) << "MainRoot built the menu";
  }
}

TEST_F(StartupFlowTest, NoDelayFillsTheSliderAtOnce) {
  RegisterScenes(0.0f);
  rt->LoadScene(content::scenes::kStartupScene);
  Frames(2);
  ASSERT_TRUE(Bar());
  EXPECT_FLOAT_EQ(Bar()->value(), 1.0f);
  EXPECT_LE(FramesUntil([&] { return ActiveScene() == "Main"; }), 3);
}

TEST_F(StartupFlowTest, MenuSceneWithoutItsTemplateStaysUp) {
  engine::Resources::Reset();
  rt->RegisterScene("Main", [](engine::Scene&) { content::scenes::BuildMenuScene(); });
  rt->LoadScene("Main");
  Frames(2);
  EXPECT_EQ(ActiveScene(), "Main");
  EXPECT_NE(GameObject::Find("MainRoot"), nullptr);
  EXPECT_EQ(GameObject::Find("MainNew(Clone)"), nullptr);
  EXPECT_TRUE(log->Contains("MainNew"));
}

class MainMenuTest : public StartupFlowTest {
 protected:
  void OpenMenu() {
    RegisterScenes(1.0f);
    rt->LoadScene("Main");
    Frames(2);
    ASSERT_EQ(ActiveScene(), "Main");
    menu = engine::FindObjectOfType<MainPanel>();
    ASSERT_NE(menu, nullptr);
  }
  // A finger taps the Play button where it is drawn.
  void TapPlay() {
    GameObject* play = GameObject::Find("Canvas/MainPanel/PlayBtn");
    ASSERT_NE(play, nullptr);
    const auto at = engine::UiScreenCentre(*play);
    ASSERT_TRUE(at);
    rt->input().QueuePointer({engine::PointerEvent::Type::Down, 1, *at});
    Frames(1);
    rt->input().QueuePointer({engine::PointerEvent::Type::Up, 1, *at});
    Frames(1);
  }
  MainPanel* menu = nullptr;
};

TEST_F(MainMenuTest, PlayStartsTheCurrentLevelWithAFreshRun) {
  GlobalValuesManager::coin = 1234;
  GlobalValuesManager::currentLevel = 5;  // no skin offer's period: Play goes straight in
  GlobalValuesManager::maxLevel = 120;
  GlobalValuesManager::passLevel = 3;
  GlobalValuesManager::isBattle = true;
  GlobalValuesManager::isGameOver = true;
  GlobalValuesManager::revivePoint = {3.0f, 4.0f, 0.0f};
  GlobalValuesManager::flips = 5;
  KxUtils::openAd = true;
  OpenMenu();
  EXPECT_EQ(menu->cointxt->text, "1234");
  EXPECT_EQ(menu->levelTxt->text, "第5关");
  GlobalValuesManager::isEnglish = true;  // the language switched while the menu is up
  Frames(1);
  EXPECT_EQ(menu->levelTxt->text, "LEVEL 5");
  GlobalValuesManager::coin = 4234;  // a reward lands while the menu is up
  Frames(1);
  EXPECT_EQ(menu->cointxt->text, "4234");

  TapPlay();
  EXPECT_EQ(ActiveScene(), "Game");
  EXPECT_FALSE(GlobalValuesManager::isBattle);
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
  EXPECT_EQ(GlobalValuesManager::revivePoint, glm::vec3(0.0f));
  EXPECT_EQ(GlobalValuesManager::flips, 0);
  EXPECT_EQ(GlobalValuesManager::currentLevel, 5);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentLevel", -1), 5);
  EXPECT_EQ(KxGameAnalytics::cur_level, 5) << "the start is reported with the level";
}

// A saved level past the content (the player finished the last one there is) used to send
// every Play into a blank sky. The menu says so instead, in the player's language, and
// leaves the saved progress alone so a later version with that level starts right there.
TEST_F(MainMenuTest, PlayOnALevelWithoutContentStaysInTheMenuSaysSoAndStoresNothing) {
  // The first level nobody has authored yet, whatever the ladder has grown to.
  const int next = LevelConfig::LevelsWithContent().back() + 1;
  const std::string n = std::to_string(next);
  for (const bool english : {false, true}) {
    SCOPED_TRACE(english ? "English" : "Chinese");
    TearDown();
    SetUp();
    engine::PlayerPrefs::SetInt("CurrentLevel", next);
    engine::PlayerPrefs::SetInt("UnlockLevel", next);
    const auto stored = engine::PlayerPrefs::Entries();
    GlobalValuesManager::isEnglish = english;
    GlobalValuesManager::currentLevel = next;
    GlobalValuesManager::maxLevel = 120;
    GlobalValuesManager::passLevel = next - 1;
    OpenMenu();
    EXPECT_EQ(menu->levelTxt->text, english ? "LEVEL " + n : "第" + n + "关");
    GameObject* notice = GameObject::Find("Canvas/MainPanel/NoticeMsg", true);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->activeSelf());

    TapPlay();
    Frames(2);
    ASSERT_EQ(ActiveScene(), "Main");  // the notice belongs to the menu: gone with it otherwise
    EXPECT_TRUE(notice->activeSelf());
    const std::string text = english ? "Level " + n + " is coming soon!" : "第" + n + "关即将推出，敬请期待！";
    EXPECT_EQ(notice->transform().Find("Text")->gameObject().GetComponent<engine::Text>()->text, text);
    EXPECT_TRUE(log->Contains("MainPanel: level " + n + " has no content yet, so it is not started"));
    const auto after = engine::PlayerPrefs::Entries();
    ASSERT_EQ(after.size(), stored.size());
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].key, stored[i].key);
      EXPECT_EQ(after[i].value, stored[i].value) << after[i].key;
    }
    // The toast goes; a second tap brings it back.
    Frames(200);
    EXPECT_FALSE(notice->activeSelf());
    TapPlay();
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_EQ(ActiveScene(), "Main");
  }
}

// The game came back from a level it could not build: the menu shows why as it opens.
TEST_F(MainMenuTest, ANoticeLeftByAnotherSceneIsShownWhenTheMenuOpens) {
  GlobalValuesManager::isEnglish = true;
  LevelNotice::LevelFailed(3);
  OpenMenu();
  GameObject* notice = GameObject::Find("Canvas/MainPanel/NoticeMsg");
  ASSERT_NE(notice, nullptr);
  EXPECT_EQ(notice->transform().Find("Text")->gameObject().GetComponent<engine::Text>()->text,
            "Level 3 could not be loaded.");
  EXPECT_FALSE(LevelNotice::HasPending()) << "shown once";
}

TEST_F(MainMenuTest, AfterTheWholeLadderPlayDrawsAnotherLevel) {
  GlobalValuesManager::maxLevel = 120;
  GlobalValuesManager::passLevel = 120;
  OpenMenu();
  for (int i = 0; i < 200; ++i) {
    const int before = 1 + i % 120;
    GlobalValuesManager::currentLevel = before;
    menu->LoadScene();
    EXPECT_NE(GlobalValuesManager::currentLevel, before);
    EXPECT_GE(GlobalValuesManager::currentLevel, 1);
    EXPECT_LE(GlobalValuesManager::currentLevel, 120);
  }
  EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentLevel", -1), GlobalValuesManager::currentLevel);
}

TEST_F(MainMenuTest, ALadderOfOneLevelReplaysItInsteadOfSpinningForever) {
  GlobalValuesManager::maxLevel = 1;
  GlobalValuesManager::passLevel = 3;
  GlobalValuesManager::currentLevel = 1;
  OpenMenu();
  menu->LoadScene();
  EXPECT_EQ(GlobalValuesManager::currentLevel, 1);
  Frames(1);
  EXPECT_EQ(ActiveScene(), "Game");
}

}  // namespace

// The skin offer's turn (levels that are multiples of its periods): with the offer in the
// menu it opens half a second later and the level waits for it; a menu built without one
// starts the level as it would have.
TEST_F(MainMenuTest, PlayWithTheSkinOfferDueOpensItHalfASecondLaterOrStartsWithoutIt) {
  for (const bool withOffer : {true, false}) {
    SCOPED_TRACE(withOffer ? "offer in the menu" : "no offer yet");
    TearDown();
    SetUp();
    GlobalValuesManager::maxLevel = 120;
    GlobalValuesManager::currentLevel = 4;  // a multiple of the bike offer's period, 4
    GlobalValuesManager::carTrialOpenChance = 4;
    OpenMenu();
    GameObject* offer = nullptr;
    menu->skinTrialPanel = nullptr;
    if (withOffer) {
      offer = GameObject::Create("SkinTrialStandIn", &menu->transform());
      offer->SetActive(false);
      menu->skinTrialPanel = offer;
    }
    TapPlay();
    EXPECT_TRUE(GlobalValuesManager::skinTrialOpen);
    if (!withOffer) {
      EXPECT_EQ(ActiveScene(), "Game");
      EXPECT_TRUE(log->Contains("MainPanel: the skin offer is not in this menu yet; starting the level"));
      continue;
    }
    Frames(20);
    EXPECT_FALSE(offer->activeSelf());
    Frames(20);
    EXPECT_TRUE(offer->activeSelf());
    EXPECT_EQ(ActiveScene(), "Main");
  }
}

TEST_F(MainMenuTest, TheSignInDotShowsUntilTodayIsSignedIn) {
  const LocalDate today = LocalDateOf(LocalClock::Now());
  const std::string todayText = fmt::format("{:04}-{:02}-{:02} 00:00:00", today.year, today.month, today.day);
  struct Case {
    const char* what;
    std::string stored;
    bool dot;
  };
  const Case cases[] = {{"never signed in", "", true},
                        {"an unreadable date", "not a date", true},
                        {"signed in long ago", "2001-02-03 00:00:00", true},
                        {"signed in today", todayText, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    if (!c.stored.empty()) engine::PlayerPrefs::SetString(GlobalValuesManager::SIGN_IN_DATE_KEY, c.stored);
    OpenMenu();
    GameObject* dot = GameObject::Find("Canvas/MainPanel/SignBtn/RedPoint", true);
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(dot->activeSelf(), c.dot);
  }
  EXPECT_TRUE(MainPanel::SignInDue("2026-12-24 23:59:59", LocalDate{2026, 12, 25}));
  EXPECT_FALSE(MainPanel::SignInDue("12/25/2026 10:13:05 AM", LocalDate{2026, 12, 25}));
}

// With the services off the video is granted at once: the coins fly, and 1.5 s later the
// balance is 3000 higher and the counter counts up to it over a second.
TEST_F(MainMenuTest, TheVideoPaysThreeThousandCoinsCountedUp) {
  // The services as a run with them switched off has them.
  KxUtils::SetOpenADSetting(false);
  engine::PlayerPrefs::SetInt("Coin", 500);
  BuildStartupObjects();
  Frames(1);
  ASSERT_EQ(GlobalValuesManager::coin, 500);
  OpenMenu();
  GameObject* button = GameObject::Find("Canvas/MainPanel/GetCoinBtn");
  ASSERT_NE(button, nullptr);
  const auto at = engine::UiScreenCentre(*button);
  rt->input().QueuePointer({engine::PointerEvent::Type::Down, 1, *at});
  Frames(1);
  rt->input().QueuePointer({engine::PointerEvent::Type::Up, 1, *at});
  Frames(1);
  EXPECT_NE(GameObject::Find("MainNew(Clone)/Canvas/UI_CoinTween(Clone)"), nullptr) << "the coins fly";
  Frames(80);  // 1.37 s
  EXPECT_EQ(GlobalValuesManager::coin, 500);
  Frames(30);  // past 1.5 s
  EXPECT_EQ(GlobalValuesManager::coin, 3500);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Coin"), 3500);
  Frames(20);
  const int shown = std::stoi(menu->cointxt->text);
  EXPECT_GT(shown, 500);
  EXPECT_LT(shown, 3500) << "still counting";
  Frames(60);
  EXPECT_EQ(menu->cointxt->text, "3500");
}

// A menu built without its daily panels: their buttons click and say so, and the menu stays
// as it was.
TEST_F(MainMenuTest, ButtonsOfPanelsNotYetBuiltSaySoAndChangeNothing) {
  OpenMenu();
  menu->SignPanel = nullptr;
  menu->TurntablePanel = nullptr;
  for (const char* path : {"Canvas/MainPanel/SignBtn", "Canvas/MainPanel/SpinBtn"}) {
    GameObject* b = GameObject::Find(path);
    ASSERT_NE(b, nullptr) << path;
    const auto at = engine::UiScreenCentre(*b);
    rt->input().QueuePointer({engine::PointerEvent::Type::Down, 1, *at});
    Frames(1);
    rt->input().QueuePointer({engine::PointerEvent::Type::Up, 1, *at});
    Frames(1);
  }
  EXPECT_TRUE(log->Contains("MainPanel: the sign-in panel is not in this menu yet"));
  EXPECT_TRUE(log->Contains("MainPanel: the lucky wheel is not in this menu yet"));
  EXPECT_TRUE(menu->gameObject().activeInHierarchy());
  EXPECT_EQ(ActiveScene(), "Main");
}
