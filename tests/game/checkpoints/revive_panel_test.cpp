// The revive offer after a death: first appearance, revive by video, replay and home.
#include "revive_fixture.h"

#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/skeleton_graphic.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace {

// Drives the revive panel in a headless solo or race level, from the rider's death to the answer
// the player gives. Tests build the scene with Level, crash with Die, tap a button on the card
// and, for a revive, settle the pending video with AnswerVideo. The results are read from the
// panel, the bike's bodies, the log and the static fields of GlobalValuesManager. Those statics
// live outside the runtime, so tests that run several cases replace the runtime and reset the
// statics before building the next level.
constexpr int kObstacleLevel = 2;

// Level has to run before Die, because Die uses the rider and panel that Level stores.
class RevivePanelTest : public ReviveTest {
 protected:
  void SetUp() override {
    ReviveTest::SetUp();
    // Scenes are registered on the current runtime, so a test that replaces rt must register again
    // the scenes it loads.
    rt->RegisterScene("Main", [](engine::Scene&) { engine::GameObject::Create("MainRoot"); });
    rt->RegisterScene("Game", [](engine::Scene&) {});
    // A resettable group with one trap, for a level whose traps can fire.
    engine::Resources::RegisterTemplate(LevelConfig::LevelResetObjPath(kObstacleLevel), [](engine::GameObject& root) {
      engine::GameObject::Create("Trap", &root.transform());
    });
  }
  // A solo level as the game builds it: camera, level group with its resettable obstacles,
  // the level UI and the rider at the origin; then the rider dies.
  void Level(int level, bool battle = false) {
    BootServices();
    // With the Wait answer a video request stays pending, so each test decides when and how it
    // ends through AnswerVideo.
    ads = InstallAds(FakeAds::Answer::Wait);
    // The config is polled for over several frames; everything below reads tags and the obstacle
    // group from it.
    FramesUntil([] { return GlobalValuesManager::levelConfig != nullptr; });
    ASSERT_TRUE(GlobalValuesManager::levelConfig);
    Camera();
    const LevelConfig& config = *GlobalValuesManager::levelConfig;
    levelObj = engine::GameObject::Create("LevelObj");
    // The tags come from the config, not from literals, so this hand-built level carries the same
    // ones the config names.
    levelObj->tag = config.levelObjTag;
    auto group = config.GetResetObjById(level);
    ASSERT_TRUE(group);
    oldGroup = rt->Instantiate(*group, &levelObj->transform());
    rider = SpawnRider("BikeAndCharacter", {0.0f, 0.0f});
    ASSERT_NE(rider, nullptr);
    // The UI comes last, once camera, group and rider exist. The panel must still be hidden here,
    // and the rider is alive until Die is called.
    LevelUiTest::Level(level, battle);
    panel = Get<RevivePanel>(kRevive);
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->gameObject().activeSelf());
  }
  // Reproduces a crash by hand: the character is taken off the bike, the game-over flag is set and
  // the UI manager is told. The wait runs 0.1 s past the manager's delay, so the panel has to be
  // showing by then.
  void Die() {
    auto* root = rider->GetComponent<BikeAndCharacter>();
    root->DisconnectCharacterFromBike(root->Bike.Get(), root->Character.Get(), false);
    GlobalValuesManager::isGameOver = true;
    Get<UIManager>(kCanvas)->PlayerDie();
    Seconds(UIManager::kReviveDelay + 0.1);
    ASSERT_TRUE(panel->gameObject().activeInHierarchy());
    // Slid in.
    Seconds(0.3);
  }
  // Counts log lines that contain the text, not occurrences, so a line holding it twice adds one.
  int Reports(const std::string& what) {
    int n = 0;
    for (const auto& line : log->Lines()) n += line.text.find(what) != std::string::npos ? 1 : 0;
    return n;
  }
  void AnswerVideo(bool granted) {
    ASSERT_TRUE(ads->pending);
    // The callback is moved out and the slot emptied before it is called, so a request made from
    // inside the callback is not wiped. It also makes a second answer without a new request fail
    // the check above.
    RewardVideoCallBack cb = std::move(*ads->pending);
    ads->pending.reset();
    if (granted) {
      cb.onSuccess();
    } else {
      cb.onFail("video failed");
    }
  }

  std::shared_ptr<FakeAds> ads;
  engine::GameObject* levelObj = nullptr;
  // Level refills these raw pointers for each case. After a solo revive this one refers to a
  // destroyed group and must not be dereferenced.
  engine::GameObject* oldGroup = nullptr;
  engine::GameObject* rider = nullptr;
  RevivePanel* panel = nullptr;
};

TEST_F(RevivePanelTest, FirstAppearanceFindsTheSceneAndPlaysTheIntroThenTheIdleLoop) {
  Level(1);
  Die();
  // Level assigns none of these references, so the panel must have filled them itself by the time
  // it is shown.
  EXPECT_EQ(panel->Bike.Get(), &rider->transform().Find("Bike")->gameObject());
  EXPECT_EQ(panel->bikeAndCharacter.Get(), rider->GetComponent<BikeAndCharacter>());
  EXPECT_EQ(panel->MainCamera.Get(), Get<Camera2DNew>("Main Camera"));
  EXPECT_EQ(panel->obstacleObj.Get(), oldGroup);
  EXPECT_EQ(panel->daijiAniName, "x0-daiji2");
  engine::SkeletonGraphic* skeleton = panel->skeletonGraphic.Get();
  ASSERT_NE(skeleton, nullptr);
  engine::TrackEntry* intro = skeleton->GetCurrent(0);
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->animationName, "x0-c2");
  EXPECT_FALSE(intro->loop);
  EXPECT_FLOAT_EQ(intro->timeScale, 0.6f);
  // Long enough for the slowed intro to end and the loop to take over track 0.
  Seconds(1.1);
  engine::TrackEntry* idle = skeleton->GetCurrent(0);
  ASSERT_NE(idle, nullptr);
  EXPECT_EQ(idle->animationName, "x0-daiji2");
  EXPECT_TRUE(idle->loop);
  EXPECT_FLOAT_EQ(idle->timeScale, 0.5f);
}

TEST_F(RevivePanelTest, OnlyTheFirstDeathOfASceneReportsAFail) {
  Level(1);
  // Reports are silent while the services are off; switched on they are logged.
  KxUtils::openAd = true;
  KxUtils::directShowLog = true;
  Die();
  EXPECT_EQ(Reports("GameFail #level=" + std::to_string(GlobalValuesManager::ReportedLevelNumber())), 1);
  Tap(kRevive + "/Card/ReviveBtn");
  AnswerVideo(true);
  Frames(2);
  Die();
  // The search leaves out the level number, so a second report for any level would raise the
  // count.
  EXPECT_EQ(Reports("GameFail"), 1) << "the panel shows again without a second report";
}

TEST_F(RevivePanelTest, ReviveByVideoPutsTheRiderBackAtTheLastCheckpointOrTheStart) {
  struct Case {
    const char* what;
    bool passCheckpoint;
    glm::vec3 expected;
  };
  // The rider root stands at the origin with scale 1.5, so a checkpoint at (150, 3) becomes (150 /
  // 1.5, 3 / 1.5) = (100, 2) in the root's space.
  const Case cases[] = {
      {"no checkpoint passed: the level start", false, glm::vec3(0.0f)},
      {"after the checkpoint at (150, 3)", true, glm::vec3(100.0f, 2.0f, 0.0f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt = std::make_unique<engine::Runtime>();
    rt->GetService<engine::RenderService>().SetScreenSize({1920, 1080});
    GlobalValuesManager::ResetStaticState();
    MusicManager::ResetStaticState();
    Level(1);
    if (c.passCheckpoint) {
      RevivePoint* point = Checkpoint({150.0f, 3.0f});
      Frames(1);
      // The trigger is called directly with the bike's own collider, so the case needs no ride to
      // the checkpoint.
      point->OnTriggerEnter2D(*BikeCollider(rider));
    }
    Die();
    auto* root = rider->GetComponent<BikeAndCharacter>();
    ASSERT_FALSE(root->Character->IsConnectedToBike());

    Tap(kRevive + "/Card/ReviveBtn");
    EXPECT_EQ(ads->requests, 1);
    AnswerVideo(true);
    engine::Transform& bike = root->Bike->transform();
    // Compared in local space, since the expected point is relative to the rider root and not a
    // world position.
    EXPECT_EQ(bike.localPosition(), c.expected);
    EXPECT_EQ(bike.localRotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(root->Character->IsConnectedToBike());
    EXPECT_FALSE(GlobalValuesManager::isGameOver);
    EXPECT_TRUE(GlobalValuesManager::IsRotatingCW) << "a short lean settles the bike";
    EXPECT_FALSE(panel->gameObject().activeSelf());
    EXPECT_TRUE(hud->gameObject().activeSelf());
    Frames(2);
    EXPECT_FALSE(GlobalValuesManager::IsRotatingCW) << "isResetBike lets go of the lean";
  }
}

TEST_F(RevivePanelTest, ReviveStartsTheBikeAndItsRiderAtRest) {
  Level(1);
  engine::GameObject* ground = engine::GameObject::Create("Ground");
  ground->SetLayer(engine::Layers::Ground);
  engine::EdgeCollider2DDef flat;
  // The ground reaches well past both sides of the start, so the bike cannot drop off an edge
  // during the ride.
  flat.points = {{-50.0f, 0.0f}, {400.0f, 0.0f}};
  flat.friction = 0.6f;
  ground->AddComponent<engine::EdgeCollider2D>(flat);
  auto* root = rider->GetComponent<BikeAndCharacter>();
  Bike* bike = root->Bike.Get();
  ASSERT_NE(bike, nullptr);

  // On the throttle into the crash, as a player rides into one.
  GlobalValuesManager::isSpeedUp = true;
  Seconds(2.0);
  // Guards the setup: a bike that never got going would make the checks for rest prove little.
  ASSERT_GT(bike->Velocity(), 5.0f);
  Die();
  // The riderless bike tumbles on where it lies, as fast as seen on level 2, its motor
  // still wound up.
  const std::vector<engine::Rigidbody2D*> bodies = rider->GetComponentsInChildren<engine::Rigidbody2D>();
  ASSERT_EQ(bodies.size(), 9u) << "the frame, two wheels and six body parts";
  for (engine::Rigidbody2D* body : bodies) {
    // Every body gets the same speed, about 27 m/s, so one the revive forgets to stop shows up by
    // name in the loop below.
    body->SetVelocity({27.0f, -4.0f});
    body->SetAngularVelocity(-400.0f);
  }
  bike->motorSpeed = bike->configMaxMotorSpeed;

  Tap(kRevive + "/Card/ReviveBtn");
  AnswerVideo(true);
  ASSERT_TRUE(root->Character->IsConnectedToBike());
  // The revive runs inside the callback and no frame has passed since, so exact zeros can be
  // expected before physics moves anything.
  for (engine::Rigidbody2D* body : bodies) {
    EXPECT_EQ(body->velocity(), glm::vec2(0.0f)) << body->gameObject().name << " right after the revive";
    EXPECT_EQ(body->angularVelocity(), 0.0f) << body->gameObject().name << " right after the revive";
  }
  EXPECT_EQ(bike->motorSpeed, 0.0f) << "the throttle starts from an idle motor";
  EXPECT_FALSE(bike->isSpeedingUp || bike->isGas || bike->isRotatingCCW);

  // The short settling lean and a few physics steps later: still where it was put.
  const glm::vec3 putAt = bike->transform().position();
  Seconds(0.5);
  for (engine::Rigidbody2D* body : bodies) {
    EXPECT_LT(glm::length(body->velocity()), 0.5f) << body->gameObject().name << " half a second later";
    EXPECT_LT(std::fabs(body->angularVelocity()), 30.0f) << body->gameObject().name << " half a second later";
  }
  // Half a second at the leftover 27 m/s would carry the bike about 13.5 units, far beyond this
  // tolerance.
  EXPECT_NEAR(bike->transform().position().x, putAt.x, 0.25f) << "no launch off the checkpoint";
}

TEST_F(RevivePanelTest, FailedVideoKeepsThePanelAndTheDeadRider) {
  Level(1);
  Die();
  Tap(kRevive + "/Card/ReviveBtn");
  AnswerVideo(false);
  Frames(1);
  EXPECT_TRUE(panel->gameObject().activeSelf());
  EXPECT_TRUE(GlobalValuesManager::isGameOver);
  EXPECT_FALSE(rider->GetComponent<BikeAndCharacter>()->Character->IsConnectedToBike());
  // The player may try again.
  Tap(kRevive + "/Card/ReviveBtn");
  // The first request was answered with a failure, so a count of two shows that the button still
  // works afterwards.
  EXPECT_EQ(ads->requests, 2);
}

TEST_F(RevivePanelTest, SoloReviveRebuildsTheObstacleGroupButARaceDoesNot) {
  for (const bool battle : {false, true}) {
    SCOPED_TRACE(battle ? "race" : "solo");
    rt = std::make_unique<engine::Runtime>();
    rt->GetService<engine::RenderService>().SetScreenSize({1920, 1080});
    GlobalValuesManager::ResetStaticState();
    MusicManager::ResetStaticState();
    Level(kObstacleLevel, battle);
    // The trap fires.
    engine::GameObject* trap = &oldGroup->transform().Find("Trap")->gameObject();
    trap->SetActive(false);
    // The checked reference turns false once its object is destroyed, which the raw oldGroup
    // pointer cannot show.
    const engine::Ref<engine::GameObject> old(oldGroup);
    Die();
    Tap(kRevive + "/Card/ReviveBtn");
    AnswerVideo(true);
    Frames(1);
    engine::GameObject* now = panel->obstacleObj.Get();
    ASSERT_NE(now, nullptr);
    if (battle) {
      // A race keeps the very same group, so the fired trap stays off and its pointer is still
      // valid to read.
      EXPECT_EQ(now, old.Get());
      EXPECT_FALSE(trap->activeSelf());
    } else {
      EXPECT_FALSE(old) << "the old group is destroyed";
      EXPECT_TRUE(now->activeSelf());
      EXPECT_EQ(now->tag, GlobalValuesManager::levelConfig->resetObjTag);
      EXPECT_EQ(now->transform().parent(), &levelObj->transform());
      EXPECT_TRUE(now->transform().Find("Trap")->gameObject().activeSelf()) << "armed again";
    }
  }
}

TEST_F(RevivePanelTest, ReplayAndHomeLoadTheirScenes) {
  struct Case {
    const char* button;
    const char* scene;
  };
  const Case cases[] = {{"ReplayBtn", "Game"}, {"HomeBtn", "Main"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    rt = std::make_unique<engine::Runtime>();
    rt->GetService<engine::RenderService>().SetScreenSize({1920, 1080});
    rt->RegisterScene("Main", [](engine::Scene&) { engine::GameObject::Create("MainRoot"); });
    rt->RegisterScene("Game", [](engine::Scene&) { engine::GameObject::Create("GameRoot"); });
    GlobalValuesManager::ResetStaticState();
    MusicManager::ResetStaticState();
    Level(1);
    // Non-default values are planted so that a reset can be told from a field that was never
    // touched: the replay must clear the revive point, while the flips survive both buttons.
    GlobalValuesManager::revivePoint = {100.0f, 2.0f, 0.0f};
    GlobalValuesManager::flips = 3;
    Die();
    Tap(kRevive + "/Card/" + std::string(c.button));
    Frames(1);
    EXPECT_EQ(rt->activeScene().name(), c.scene);
    EXPECT_EQ(GlobalValuesManager::flips, 3);
    if (std::string(c.button) == "ReplayBtn") {
      EXPECT_EQ(GlobalValuesManager::revivePoint, glm::vec3(0.0f)) << "the replay starts at the level start";
      EXPECT_FALSE(GlobalValuesManager::isGameOver);
    }
  }
}

}  // namespace
