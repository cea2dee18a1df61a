// The race results as the finishing order hands them over: the place, the reward by place
// and flips, paid once when the player leaves.
#include "../hud/hud_fixture.h"
#include "engine/core/log.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/platform/player_prefs.h"
#include "game/race/fail_panel.h"
#include "game/race/win_panel.h"
#include "game/results/finish.h"

namespace {

const std::string kRace = "PVERoot(Clone)/Canvas";

class RaceOrderResultsTest : public LevelUiTest {
 protected:
  void SetUp() override {
    LevelUiTest::SetUp();
    // The instance is static and outlives a test, so it is cleared before the new line is made and
    // again in TearDown.
    Finish::instance.Reset();
    BootServices();
    GlobalValuesManager::isBattle = true;
    ASSERT_NE(Instantiate(LevelConfig::PVE_ROOT_PATH), nullptr);
    engine::GameObject* go = engine::GameObject::Create("Finish");
    line = go->AddComponent<Finish>();
    // Gives the race UI and the finish line their first frame before a rider crosses.
    Frames(1);
  }
  void TearDown() override {
    Finish::instance.Reset();
    LevelUiTest::TearDown();
  }
  // A shape of a rider's bike, nested as the finish line expects.
  engine::Collider2D* Shape(int layer, const std::string& rootName) {
    // The rider's name sits on the root and the layer on the collider two levels below, so both
    // have to be set for a crossing to be told apart.
    engine::GameObject* root = engine::GameObject::Create(rootName);
    engine::GameObject* bike = engine::GameObject::Create("Bike", &root->transform());
    engine::GameObject* shape = engine::GameObject::Create("BodyCollider", &bike->transform());
    shape->SetLayer(layer);
    return shape->AddComponent<engine::BoxCollider2D>();
  }
  // `ahead` AI riders cross, then the player; the chosen panel is up 2 s later.
  void Cross(int ahead) {
    // Crossing order, so `ahead` may be 0 to 4; the player's place is then ahead + 1. Calling the
    // trigger directly needs no physics or movement.
    const char* riders[] = {"EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite"};
    for (int i = 0; i < ahead; ++i) line->OnTriggerEnter2D(*Shape(engine::Layers::Enemy, riders[i]));
    line->OnTriggerEnter2D(*Shape(engine::Layers::Player, "BikeAndCharacter"));
    // Just past the two-second delay, so the panel is already up when this returns.
    Seconds(2.1);
  }
  Finish* line = nullptr;
};

TEST_F(RaceOrderResultsTest, ThePlacePicksThePanelAndTheRewardAndLeavingPaysItOnce) {
  struct Case {
    int ahead, flips;
    const char* panel;
    int coins;
  };
  // First to third earn 2000, 1500 and 1000, and a flip adds 100: first with three flips is 2000 +
  // 300 = 2300, while fourth with two flips gets just the 200.
  const Case cases[] = {
      {0, 3, "WinPanel", 2300},                            // first with three flips
      {1, 0, "WinPanel", 1500}, {2, 0, "WinPanel", 1000},  // third with no flips
      {3, 2, "FailPanel", 200},                            // fourth: the flips only
      {4, 0, "FailPanel", 0},                              // fifth
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.panel + std::string(" after ") + std::to_string(c.ahead));
    TearDown();
    SetUp();
    // Set after SetUp, which boots the services, and before the crossing, so that the result panel
    // finds these values when it works out the reward.
    GlobalValuesManager::flips = c.flips;
    GlobalValuesManager::coin = 100;
    GlobalValuesManager::currentPVELevel = 4;
    Cross(c.ahead);
    const bool win = std::string(c.panel) == "WinPanel";
    EXPECT_EQ(Shown(kRace + "/WinPanel"), win);
    EXPECT_EQ(Shown(kRace + "/FailPanel"), !win);
    EXPECT_EQ(Shown(kRace + "/CaidaiPanel"), !win) << "the banner comes with a lower place";
    const int place = c.ahead + 1;
    EXPECT_EQ(line->PlayerPlace(), place);
    // The coins are counted up on the screen: a second, then up to three counts of 0.5 s.
    Seconds(2.6);
    int sum = 0;
    if (win) {
      auto* panel = Get<WinPanel>(kRace + "/WinPanel");
      EXPECT_EQ(panel->ranking, place);
      sum = panel->sumCoin;
      EXPECT_EQ(panel->totalCoin->text, std::to_string(c.coins));
      // Leaving is what pays and moves the counter, so the second press must change neither: first
      // place with three flips ends at 100 + 2300 = 2400 coins, not 4700, and race 4 becomes 5,
      // not 6.
      panel->HomeBtnClick();
      panel->HomeBtnClick();  // a second press while the menu loads
      EXPECT_EQ(GlobalValuesManager::currentPVELevel, 5) << "a win moves the race counter on";
      EXPECT_EQ(engine::PlayerPrefs::GetInt("CurrentPVELevel", 0), 5);
    } else {
      auto* panel = Get<FailPanel>(kRace + "/FailPanel");
      EXPECT_EQ(panel->ranking, place);
      sum = panel->sumCoin;
      EXPECT_EQ(panel->totalCoin->text, std::to_string(c.coins));
      panel->HomeBtnClick();
      panel->HomeBtnClick();
      // Fourth and fifth leave the race counter where it was.
      EXPECT_EQ(GlobalValuesManager::currentPVELevel, 4);
    }
    EXPECT_EQ(sum, c.coins);
    EXPECT_EQ(GlobalValuesManager::coin, 100 + c.coins) << "paid once";
    EXPECT_FALSE(GlobalValuesManager::isBattle);
  }
}

// The streak is held in two flags. A win with neither set turns on FirstWin, a win with FirstWin
// already on turns on SecondWin, and a lower place clears both.
TEST_F(RaceOrderResultsTest, RematchesKeepOrBreakTheWinStreak) {
  Cross(0);
  Get<WinPanel>(kRace + "/WinPanel")->ReMatch();
  EXPECT_TRUE(GlobalValuesManager::FirstWin);
  EXPECT_FALSE(GlobalValuesManager::SecondWin);
  EXPECT_TRUE(GlobalValuesManager::isBattle) << "straight into the next race";

  TearDown();
  SetUp();
  // Stands in for an earlier win; set after SetUp so that the fresh start does not come after it.
  // Second place counts as a win here.
  GlobalValuesManager::FirstWin = true;
  Cross(1);
  Get<WinPanel>(kRace + "/WinPanel")->ReMatch();
  EXPECT_TRUE(GlobalValuesManager::SecondWin) << "two wins in a row";

  TearDown();
  SetUp();
  GlobalValuesManager::FirstWin = GlobalValuesManager::SecondWin = true;
  Cross(3);
  Get<FailPanel>(kRace + "/FailPanel")->ReMatch();
  EXPECT_FALSE(GlobalValuesManager::FirstWin);
  EXPECT_FALSE(GlobalValuesManager::SecondWin);
}

TEST_F(RaceOrderResultsTest, ARematchOnARaceWithoutAMatchScreenStartsTheNextRaceItself) {
  // Before, such a rematch closed the screen and left the player on the finished track.
  for (bool win : {true, false}) {
    SCOPED_TRACE(win ? "win" : "lower place");
    TearDown();
    SetUp();
    auto log = std::make_shared<engine::CaptureSink>();
    engine::Log::AddSink(log);
    int loads = 0;
    // Replaces building the track with a counter, so the test sees how often the next race is
    // asked for.
    rt->RegisterScene("Game", [&loads](engine::Scene&) { ++loads; });
    // Removed at once and before the crossing, so the result panel finds no match screen when the
    // rematch is pressed.
    rt->DestroyImmediate(Find(kRace + "/MatchPanel"));
    GlobalValuesManager::flips = 2;
    Cross(win ? 0 : 3);
    if (win) {
      Get<WinPanel>(kRace + "/WinPanel")->ReMatch();
    } else {
      Get<FailPanel>(kRace + "/FailPanel")->ReMatch();
    }
    // Checked before another frame runs: the rematch itself resets the flips and the game-over
    // flag, ahead of the scene load.
    EXPECT_EQ(GlobalValuesManager::flips, 0) << "the next race pays only its own flips";
    EXPECT_FALSE(GlobalValuesManager::isGameOver);
    // Gives the requested load time to run; a count of one also rules out a double load.
    Frames(2);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(log->Contains("this race has no match screen"));
    // The sink list is global, so without this the first round's sink would still be attached
    // during the second.
    engine::Log::RemoveSink(log);
  }
}

}  // namespace
