// The solo results: stars, coins, records, unlocks and the move on.
#include "results_fixture.h"

#include "game/flow/level_notice.h"
#include "game/state/level_config.h"

#include "engine/core/scene_manager.h"

#include <fmt/format.h>

namespace {

TEST(FinishPanelRules, StarsAgainstThePassTime) {
  struct Case {
    float seconds, pass;
    int stars;
  };
  const Case cases[] = {
      {60.0f, 60.0f, 3}, {59.0f, 60.0f, 3}, {75.0f, 60.0f, 2}, {75.1f, 60.0f, 1}, {500.0f, 60.0f, 1},
      // A level the table does not list is rated against 200 s.
      {200.0f, 200.0f, 3}, {215.0f, 200.0f, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FinishPanel::StarsFor(c.seconds, c.pass), c.stars) << c.seconds << " s against " << c.pass;
  }
  EXPECT_EQ(FinishPanel::CoinsFor(2, 3), 1300);
  EXPECT_EQ(FinishPanel::CoinsFor(3, 0), 1500);
}

TEST_F(ResultsTest, ARunIsRatedByTheLevelsOwnPassTimeAndALevelMissingFromTheTableUses200) {
  SoloLevel(3);
  const int pass = GlobalValuesManager::levelConfig->GetCurLevelPassTime(3);
  ASSERT_GT(pass, 0);
  EXPECT_EQ(ShowResults(static_cast<float>(pass) + 15.0f, 0)->starSum, 2);

  TearDown();
  SetUp();
  SoloLevel(4);
  GlobalValuesManager::levelConfig->levelPassTime.erase(4);
  FinishPanel* panel = ShowResults(199.0f, 0);
  EXPECT_EQ(panel->starSum, 3);
  EXPECT_EQ(panel->AniType, 3);
}

TEST_F(ResultsTest, PaysStarsAndFlipsCountsThemUpAndOffersTheDoubleOnce) {
  SoloLevel(2);
  const int pass = GlobalValuesManager::levelConfig->GetCurLevelPassTime(2);
  const int before = GlobalValuesManager::coin;
  FinishPanel* panel = ShowResults(static_cast<float>(pass) + 5.0f, 3);  // two stars
  ASSERT_EQ(panel->starSum, 2);
  EXPECT_EQ(panel->totalCoin, 1300);
  EXPECT_EQ(GlobalValuesManager::coin, before + 1300);
  EXPECT_EQ(StoredInt("Coin"), before + 1300);
  EXPECT_EQ(Text(kResults + "/Card/DoubleBtn/Caption/Text"), "+2600");

  // The numbers count: stars over 1.2 s, then flips, then the total, a second each.
  Seconds(0.6);
  const int midway = std::stoi(Text(kResults + "/Card/StarCoins/Value/Number/Text"));
  EXPECT_GT(midway, 0);
  EXPECT_LT(midway, 1000);
  Seconds(0.7);
  EXPECT_EQ(Text(kResults + "/Card/StarCoins/Value/Number/Text"), "1000");
  EXPECT_EQ(Text(kResults + "/Card/TotalCoins/Value/Number/Text"), "0") << "the total waits for the flips";
  Seconds(1.1);
  EXPECT_EQ(Text(kResults + "/Card/FlipCoins/Value/Number/Text"), "300");
  Seconds(1.1);
  EXPECT_EQ(Text(kResults + "/Card/TotalCoins/Value/Number/Text"), "1300");

  // With the services off the video is granted at once and pays the run once more; the
  // button then goes grey, so a second tap pays nothing.
  Tap(kResults + "/Card/DoubleBtn");
  EXPECT_EQ(GlobalValuesManager::coin, before + 2600);
  EXPECT_EQ(StoredInt("Coin"), before + 2600);
  EXPECT_FALSE(panel->doubleBtn->interactable);
  Tap(kResults + "/Card/DoubleBtn");
  EXPECT_EQ(GlobalValuesManager::coin, before + 2600);

  // Switched off and on again (another panel over it), it does not pay the run twice.
  panel->gameObject().SetActive(false);
  panel->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(GlobalValuesManager::coin, before + 2600);
}

TEST_F(ResultsTest, AFailedDoublingVideoPaysNothing) {
  SoloLevel(2);
  InstallAds(FakeAds::Answer::Fail);
  const int before = GlobalValuesManager::coin;
  ShowResults(1.0f, 0);
  Tap(kResults + "/Card/DoubleBtn");
  EXPECT_EQ(GlobalValuesManager::coin, before + 1500);
  EXPECT_EQ(StoredInt("Coin"), before + 1500);
}

TEST_F(ResultsTest, WithoutFlipsTheTotalFollowsTheStarsDirectly) {
  SoloLevel(2);
  ShowResults(1.0f, 0);
  Seconds(1.3);
  EXPECT_EQ(Text(kResults + "/Card/StarCoins/Value/Number/Text"), "1500");
  Seconds(1.1);
  EXPECT_EQ(Text(kResults + "/Card/TotalCoins/Value/Number/Text"), "1500");
  EXPECT_EQ(Text(kResults + "/Card/FlipCoins/Value/Number/Text"), "0");
}

TEST_F(ResultsTest, StarRecordUnlockAndTheNextLevel) {
  struct Case {
    const char* what;
    int level, unlock, passed;
    int storedStars;  // -1: never finished
    float seconds;
    int wantStars, wantUnlock, wantCurrent;
  };
  // Level 5's pass time decides the stars of the 1.0 s and 500 s runs.
  const Case cases[] = {
      {"the frontier level unlocks the next", 5, 5, 4, -1, 1.0f, 3, 6, 6},
      {"a worse run keeps the record", 5, 9, 8, 3, 500.0f, 3, 9, 6},
      {"a better run raises it", 5, 9, 8, 1, 1.0f, 3, 9, 6},
      {"an older level unlocks nothing and still moves on", 3, 9, 8, -1, 500.0f, 1, 9, 4},
      {"the 120th win advances normally", 7, 9, 119, -1, 1.0f, 3, 9, 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    if (c.storedStars >= 0) engine::PlayerPrefs::SetInt("StarLevel" + std::to_string(c.level), c.storedStars);
    engine::PlayerPrefs::SetInt("UnlockLevel", c.unlock);
    engine::PlayerPrefs::SetInt("PassedLevelCount", c.passed);
    SoloLevel(c.level);
    GlobalValuesManager::unlockLevel = c.unlock;
    GlobalValuesManager::passLevel = c.passed;
    GlobalValuesManager::currentLevel = c.level;
    ShowResults(c.seconds, 0);
    EXPECT_EQ(StoredInt(("StarLevel" + std::to_string(c.level)).c_str()), c.wantStars);
    EXPECT_EQ(StoredInt("UnlockLevel"), c.wantUnlock);
    EXPECT_EQ(GlobalValuesManager::currentLevel, c.wantCurrent);
    EXPECT_EQ(StoredInt("CurrentLevel"), c.wantCurrent);
    EXPECT_EQ(StoredInt("PassedLevelCount"), c.passed + 1);
  }
}

TEST_F(ResultsTest, AfterTheLadderEveryWinDrawsAnotherLevelAndReportsFreePlayNumbers) {
  SoloLevel(40);
  GlobalValuesManager::unlockLevel = 120;
  GlobalValuesManager::passLevel = 120;
  ShowResults(1.0f, 0);
  EXPECT_NE(GlobalValuesManager::currentLevel, 40);
  EXPECT_GE(GlobalValuesManager::currentLevel, 1);
  EXPECT_LE(GlobalValuesManager::currentLevel, 120);
  EXPECT_EQ(StoredInt("PassedLevelCount"), 121);
  EXPECT_EQ(GlobalValuesManager::unlockLevel, 120) << "nothing past the last level to unlock";
  EXPECT_EQ(GlobalValuesManager::ReportedLevelNumber(), 10002) << "the win was free-play level 10001";
}

TEST_F(ResultsTest, WinningTheLastLevelShortOfFreePlayNeverNamesALevelPastTheLadder) {
  SoloLevel(120);
  GlobalValuesManager::unlockLevel = 120;
  GlobalValuesManager::passLevel = 50;  // replays can leave the count behind the ladder
  ShowResults(1.0f, 0);
  EXPECT_GE(GlobalValuesManager::currentLevel, 1);
  EXPECT_LT(GlobalValuesManager::currentLevel, 120);
  EXPECT_EQ(StoredInt("CurrentLevel"), GlobalValuesManager::currentLevel);
}

TEST_F(ResultsTest, StarsPopWithTheirSoundsThenTheAnimationIdles) {
  struct Case {
    float seconds;
    int stars;
    double firstAt;
  };
  for (const Case& c : {Case{500.0f, 1, 1.2}, Case{1.0f, 3, 1.0}}) {
    SCOPED_TRACE(c.stars);
    TearDown();
    SetUp();
    SoloLevel(2);
    FinishPanel* panel = ShowResults(c.seconds, 0);
    ASSERT_EQ(panel->starSum, c.stars);
    ASSERT_NE(panel->skeletonGraphic->GetCurrent(0), nullptr);
    EXPECT_EQ(panel->skeletonGraphic->GetCurrent(0)->animationName, fmt::format("x{}-c", c.stars));
    Seconds(c.firstAt - 0.1);
    EXPECT_EQ(SoundsStarted("UI_Star"), 0);
    EXPECT_FALSE(panel->stars[0]->activeSelf());
    Seconds(0.15);
    EXPECT_EQ(SoundsStarted("UI_Star"), 1);
    EXPECT_TRUE(panel->stars[0]->activeSelf());
    Seconds(1.0);
    EXPECT_EQ(SoundsStarted("UI_Star"), c.stars);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(panel->stars[static_cast<size_t>(i)]->activeSelf(), i < c.stars);
    Seconds(2.0);
    EXPECT_EQ(panel->skeletonGraphic->GetCurrent(0)->animationName, fmt::format("x{}-daiji", c.stars));
    EXPECT_TRUE(panel->skeletonGraphic->GetCurrent(0)->loop);
  }
}

TEST_F(ResultsTest, NextWaitsForTheCameraToGiveTimeBackThenLoadsTheGame) {
  rt->RegisterScene("Game", [](engine::Scene&) { engine::GameObject::Create("GameRoot"); });
  rt->RegisterScene("Main", [](engine::Scene&) { engine::GameObject::Create("MainRoot"); });
  SoloLevel(2);
  Camera2DNew* cam = Camera();
  cam->SetFinish();
  ShowResults(1.0f, 2);
  GlobalValuesManager::revivePoint = {5.0f, 1.0f, 0.0f};
  Seconds(0.3);  // the slide in
  Tap(kResults + "/Card/NextBtn");
  EXPECT_EQ(GlobalValuesManager::flips, 0);
  EXPECT_EQ(GlobalValuesManager::revivePoint, glm::vec3(0.0f));
  EXPECT_EQ(ActiveSceneName(), "Untitled") << "time stands still until the slow motion has run out";
  // The camera's four seconds of real time, then 0.8 s of game time.
  Seconds(4.5);
  EXPECT_EQ(ActiveSceneName(), "Game");
}

// Next on the results of the last level there is used to load the next one anyway: a
// blank sky with no way out. The win is stored (the next level included, so a later version
// that brings it starts there); Next goes to the menu at once, which says why.
TEST_F(ResultsTest, NextPastTheLastLevelWithContentGoesToTheMenuKeepingTheStoredWin) {
  rt->RegisterScene("Game", [](engine::Scene&) { engine::GameObject::Create("GameRoot"); });
  rt->RegisterScene("Main", [](engine::Scene&) { engine::GameObject::Create("MainRoot"); });
  // The last level the shipped ladder has, however far it has grown.
  const int last = LevelConfig::LevelsWithContent().back();
  const std::string next = std::to_string(last + 1);
  SoloLevel(last);
  GlobalValuesManager::isEnglish = true;
  GlobalValuesManager::unlockLevel = last;
  GlobalValuesManager::passLevel = last - 1;
  GlobalValuesManager::currentLevel = last;
  ShowResults(1.0f, 0);
  EXPECT_EQ(StoredInt(("StarLevel" + std::to_string(last)).c_str()), 3);
  EXPECT_EQ(StoredInt("CurrentLevel"), last + 1);
  EXPECT_EQ(StoredInt("UnlockLevel"), last + 1);
  Seconds(0.3);
  const auto stored = engine::PlayerPrefs::Entries();
  engine::ScopedLogCapture cap;
  Tap(kResults + "/Card/NextBtn");
  Frames(1);
  EXPECT_EQ(ActiveSceneName(), "Main");
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(cap->Contains("FinishPanel: level " + next + " has no content yet, so it is not started"));
  EXPECT_EQ(LevelNotice::TakePending(), "Level " + next + " is coming soon!");
  const auto after = engine::PlayerPrefs::Entries();
  ASSERT_EQ(after.size(), stored.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].value, stored[i].value) << after[i].key;
}

// A sandbox is ridden with --level 901 and up: its results used to store "CurrentLevel"
// 902 and pay coins, so the menu then pointed at a level no player can reach.
TEST_F(ResultsTest, ASandboxRunIsShownButPaysAndStoresNothingAndNextGoesHome) {
  rt->RegisterScene("Main", [](engine::Scene&) { engine::GameObject::Create("MainRoot"); });
  SoloLevel(901);
  engine::PlayerPrefs::SetInt("CurrentLevel", 4);
  GlobalValuesManager::passLevel = 3;
  GlobalValuesManager::currentLevel = 901;
  const int coins = GlobalValuesManager::coin;
  const auto stored = engine::PlayerPrefs::Entries();
  ShowResults(1.0f, 2);
  Seconds(0.3);
  EXPECT_EQ(GlobalValuesManager::coin, coins);
  EXPECT_EQ(GlobalValuesManager::passLevel, 3);
  EXPECT_EQ(GlobalValuesManager::currentLevel, 4) << "back to the player's own level";
  const auto after = engine::PlayerPrefs::Entries();
  ASSERT_EQ(after.size(), stored.size());
  for (size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i].value, stored[i].value) << after[i].key;
  Tap(kResults + "/Card/NextBtn");
  Frames(1);
  EXPECT_EQ(ActiveSceneName(), "Main");
}

TEST_F(ResultsTest, HomeLoadsTheMenuAndClearsTheFlips) {
  rt->RegisterScene("Main", [](engine::Scene&) { engine::GameObject::Create("MainRoot"); });
  SoloLevel(2);
  ShowResults(1.0f, 2);
  Seconds(0.3);
  Tap(kResults + "/Card/HomeBtn");
  Frames(1);
  EXPECT_EQ(ActiveSceneName(), "Main");
  EXPECT_EQ(GlobalValuesManager::flips, 0);
}

}  // namespace
