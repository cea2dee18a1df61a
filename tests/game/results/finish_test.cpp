// The finish line: the solo crossing and its celebration, and the race order.
#include "results_fixture.h"

#include "game/race/rank_mgr.h"
#include "game/riding/bike_and_character.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Pushes bare colliders from Shape into the finish line by calling OnTriggerEnter2D directly, so
// no bike has to be ridden: the shape's layer and root name tell who crosses. The solo tests
// follow one crossing through the banner and the progress screen to the results. The race tests
// read finalRankList, which takes one name per finisher, and what hangs on it: the player's place,
// the panel shown and the standings. The line is made first and gets one frame before a shape
// enters. Tests that loop over cases call TearDown and SetUp themselves, so that each case gets a
// new level and a cleared Finish::instance.
TEST_F(ResultsTest, PlayerCrossingCelebratesSlowsTimeAndLeadsThroughTheProgressScreenToTheResults) {
  SoloLevel(2);
  Camera();
  Finish* line = Line();
  Frames(1);
  Go();
  Seconds(2.0);
  const float runTime = hud->totalTime_second;
  // The HUD clock must really have run, or the comparisons with runTime below would also hold for
  // a clock stuck at zero.
  ASSERT_GT(runTime, 1.9f);

  line->OnTriggerEnter2D(*Shape(engine::Layers::Player));
  EXPECT_TRUE(line->hasFinish);
  EXPECT_TRUE(log->Contains("冲过终点"));
  for (const auto& fire : line->fires) EXPECT_TRUE(fire->activeSelf());
  EXPECT_TRUE(line->animator->enabled());
  for (const char* clip : {"SFX_Fireworks", "SFX_Salute", "SFX_GameWin"}) EXPECT_EQ(SoundsStarted(clip), 1) << clip;
  // The run time is handed to the results at the crossing, while their panel is still hidden.
  EXPECT_FLOAT_EQ(Results()->totalTime, runTime);

  // The HUD slides out on real time and goes; its clock has stopped.
  Seconds(0.1);
  EXPECT_FLOAT_EQ(hud->totalTime_second, runTime);
  EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "full speed for the first 0.2 s";
  // 0.1 + 0.15 = 0.25 s after the crossing, just past the 0.2 s of full speed.
  Seconds(0.15);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
  Seconds(0.1);
  EXPECT_FALSE(Shown(kHud));

  // The banner half a second of game time after the line (stretched by the slow motion),
  // then the progress screen `delayTime` later, and only then the results.
  EXPECT_FALSE(Shown(kBanner));
  // Seconds counts real time here. Half a second of game time is 0.2 s at full speed plus 0.3 /
  // 0.25 = 1.2 s slowed, so the banner is due about 1.4 s after the line. The check falls at 1.95
  // s, when only some 0.64 s of game time has passed and the progress screen is still to come.
  Seconds(1.6);
  EXPECT_TRUE(Shown(kBanner));
  EXPECT_FALSE(Shown(kProgress));
  // The wait gives up after 600 frames, so the expectation after it is what tells arrival from
  // time-out.
  FramesUntil([&] { return Shown(kProgress); }, 600);
  EXPECT_TRUE(Shown(kProgress));
  EXPECT_FALSE(Shown(kResults));
  // The banner is still settling, but its title is whole on the screen by now.
  float titleTop = 1e9f;
  // Window y grows downwards, so the smallest corner y is the title's top edge. The huge start
  // value gives way to the first corner.
  for (const glm::vec2 c : Get<engine::RectTransform>(kBanner + "/Ribbon/Title")->worldCorners()) {
    titleTop = std::min(titleTop, c.y);
  }
  EXPECT_GE(titleTop, 0.0f) << "window coordinates: the top edge of the screen is 0";
  FramesUntil([&] { return Shown(kResults); }, 600);
  EXPECT_TRUE(Shown(kResults));
  auto* progress = Get<EndLoadingPanel>(kProgress);
  Seconds(0.3);
  EXPECT_EQ(AnchoredPos(kProgress), progress->endPos) << "the progress screen slides away as the results come";
}

TEST_F(ResultsTest, CrossingsThatDoNotFinishASoloLevel) {
  struct Case {
    const char* what;
    int layer;
    bool dead;
  };
  const Case cases[] = {
      {"an AI rider", engine::Layers::Enemy, false},
      {"the dead player's body", engine::Layers::Player, true},
      {"a prop", 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    SoloLevel(2);
    Finish* line = Line();
    Frames(1);
    // Set only after the level is up and just before the crossing, so the dead flag is the one
    // thing that sets the second case apart from a finish.
    GlobalValuesManager::isGameOver = c.dead;
    line->OnTriggerEnter2D(*Shape(c.layer));
    // Three seconds is well beyond the time a real finish needs to bring up the banner, so a late
    // banner would be caught too.
    Seconds(3.0);
    EXPECT_FALSE(line->hasFinish);
    EXPECT_FALSE(line->fires[0]->activeSelf());
    EXPECT_FALSE(Shown(kBanner));
    EXPECT_EQ(SoundsStarted("SFX_GameWin"), 0);
  }
}

TEST_F(ResultsTest, EveryShapeOfTheBikeEntersButTheRunFinishesOnce) {
  SoloLevel(2);
  Finish* line = Line();
  Frames(1);
  engine::Collider2D* shape = Shape(engine::Layers::Player);
  line->OnTriggerEnter2D(*shape);
  // The second entry must change nothing. The sound count shows it, as a repeated celebration
  // would start the clip again.
  line->OnTriggerEnter2D(*shape);
  EXPECT_EQ(SoundsStarted("SFX_GameWin"), 1);
}

TEST_F(ResultsTest, RacePlacesDecideBetweenTheWinAndTheLowerPlacePanel) {
  struct Case {
    int aheadOfThePlayer;
    bool win;
  };
  // The cases sit on both sides of the limit: two riders ahead make the player third, which still
  // wins, and three make the player fourth.
  for (const Case& c : {Case{2, true}, Case{3, false}}) {
    SCOPED_TRACE(c.aheadOfThePlayer);
    TearDown();
    SetUp();
    BootServices();
    GlobalValuesManager::isBattle = true;
    // The test hands these panels to nobody, so their names and nesting are the only link to the
    // code that switches them on. Both start inactive, so that activeSelf tells which one was
    // chosen.
    engine::GameObject* pve = engine::GameObject::Create("PVERoot(Clone)");
    engine::GameObject* canvas = engine::GameObject::Create("Canvas", &pve->transform());
    engine::GameObject* win = engine::GameObject::Create("WinPanel", &canvas->transform());
    engine::GameObject* fail = engine::GameObject::Create("FailPanel", &canvas->transform());
    win->SetActive(false);
    fail->SetActive(false);
    Finish* line = Line();
    Frames(1);
    const char* riders[] = {"EnemyBlue", "EnemyPurple", "EnemyWhite", "EnemyYellow"};
    for (int i = 0; i < c.aheadOfThePlayer; ++i) {
      engine::Collider2D* ai = Shape(engine::Layers::Enemy, riders[i]);
      line->OnTriggerEnter2D(*ai);
      line->OnTriggerEnter2D(*ai);  // every shape of it
    }
    ASSERT_EQ(line->finalRankList.size(), static_cast<size_t>(c.aheadOfThePlayer));
    line->OnTriggerEnter2D(*Shape(engine::Layers::Player));
    EXPECT_EQ(line->finalRankList.back(), "Player");
    // The panel is due two seconds after the player crosses: neither is on at 1.9 s, exactly one
    // at 2.1 s.
    Seconds(1.9);
    EXPECT_FALSE(win->activeSelf());
    EXPECT_FALSE(fail->activeSelf());
    Seconds(0.2);
    EXPECT_EQ(win->activeSelf(), c.win);
    EXPECT_EQ(fail->activeSelf(), !c.win);
  }
}

// The letter of the design skipped AI riders crossing while the player was down: they rode
// on past the line unstopped, and a player revived behind them took their place.
TEST_F(ResultsTest, AiRidersCrossingWhileThePlayerIsDeadStillFinishAheadOfThePlayer) {
  BootServices();
  GlobalValuesManager::isBattle = true;
  Finish* line = Line();
  Frames(1);
  GlobalValuesManager::isGameOver = true;
  engine::Collider2D* blue = Shape(engine::Layers::Enemy, "EnemyBlue");
  // Shape nests BodyCollider under Bike under the root, so two parents up is the rider's root.
  // Shape adds no rider component, and without one there would be no isStop to read.
  auto* rider = blue->transform().parent()->parent()->gameObject().AddComponent<BikeAndCharacter>();
  rider->isEnemy = true;
  line->OnTriggerEnter2D(*blue);
  ASSERT_EQ(line->finalRankList, std::vector<std::string>{"EnemyBlue"});
  EXPECT_TRUE(rider->isStop) << "told to stop like any finisher";

  line->OnTriggerEnter2D(*Shape(engine::Layers::Player));
  EXPECT_EQ(line->finalRankList.size(), 1u) << "the player's wreck crossing does not finish the race";
  // Place 0 means the player has not finished; real places count from 1.
  EXPECT_EQ(line->PlayerPlace(), 0);

  GlobalValuesManager::isGameOver = false;  // revived
  line->OnTriggerEnter2D(*Shape(engine::Layers::Player));
  EXPECT_EQ(line->finalRankList, (std::vector<std::string>{"EnemyBlue", "Player"}));
  EXPECT_EQ(line->PlayerPlace(), 2);
}

TEST_F(ResultsTest, EachFinisherLeavesTheStandingsOnceInTheOrderTheyCross) {
  BootServices();
  GlobalValuesManager::isBattle = true;
  // The standings exist before the line's first frame, and the test never assigns them: the line
  // has to pick them up itself.
  auto* standings = engine::GameObject::Create("RankMgr")->AddComponent<RankMgr>();
  Finish* line = Line();
  Frames(1);
  ASSERT_EQ(line->rankMgr.Get(), standings);
  ASSERT_EQ(standings->rankDic.size(), 5u);

  struct Crossing {
    int layer;
    const char* root;
    const char* recordedAs;  // nullptr: not a finisher
  };
  const Crossing crossings[] = {
      {engine::Layers::Enemy, "EnemyPurple", "EnemyPurple"},
      {engine::Layers::Enemy, "EnemyPurple", nullptr},  // its second shape
      {engine::Layers::Enemy, "EnemyBlue(Clone)", nullptr},  // not one of the four names
      {engine::Layers::Player, "BikeAndCharacter", "Player"},
      {engine::Layers::Player, "BikeAndCharacter", nullptr},
      {engine::Layers::Default, "Crate", nullptr},
      {engine::Layers::Enemy, "EnemyWhite", "EnemyWhite"},
  };
  // Grows only on rows with a recordedAs name. As everything is compared after every row, the
  // nullptr rows prove that those crossings change nothing.
  std::vector<std::string> order;
  for (const Crossing& c : crossings) {
    line->OnTriggerEnter2D(*Shape(c.layer, c.root));
    if (c.recordedAs) order.emplace_back(c.recordedAs);
    SCOPED_TRACE(c.root);
    EXPECT_EQ(line->finalRankList, order);
    EXPECT_EQ(standings->textIndex, static_cast<int>(order.size()));
    // Each finisher takes one entry out of the five: after EnemyPurple 4 remain, after Player 3,
    // after EnemyWhite 2.
    EXPECT_EQ(standings->rankDic.size(), 5u - order.size());
    for (const std::string& name : order) EXPECT_FALSE(standings->HasKey(name)) << name;
  }
  // Only EnemyPurple crossed earlier; EnemyWhite coming in later does not move the player.
  EXPECT_EQ(line->PlayerPlace(), 2);
}

}  // namespace
