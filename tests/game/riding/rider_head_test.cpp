// The head's crash sensor and the death sequences of the player and the AI riders.
#include "rider_fixture.h"

#include "engine/physics/collision2d.h"
#include "game/flow/ui_manager.h"

namespace {

// The level UI hub on "Canvas" with a HUD and a revive panel, as the level root has them.
struct LevelUi {
  engine::GameObject* hud = nullptr;
  engine::GameObject* revive = nullptr;
};

// The panels are children of the canvas and are handed to the hub by reference. Tests get just the
// two panels back, since whether these are shown is all they look at.
LevelUi MakeLevelUi() {
  LevelUi ui;
  engine::GameObject* canvas = engine::GameObject::Create("Canvas");
  auto* hub = canvas->AddComponent<UIManager>();
  ui.hud = engine::GameObject::Create("InputPanel", &canvas->transform());
  ui.revive = engine::GameObject::Create("RevivePanel", &canvas->transform());
  // The panel starts hidden, so a test that finds it open knows that the death sequence opened it.
  ui.revive->SetActive(false);
  hub->inputPanel = ui.hud;
  hub->RevivePanel = ui.revive;
  return ui;
}

class RiderHeadTest : public RiderTest {
 protected:
  void SetUp() override {
    RiderTest::SetUp();
    ground = Ground(-50, 2000, 0, engine::Layers::Ground);
  }
  // The assembly upside down high above the ground: it lands on its head.
  BikeAndCharacter* DropOnHead(const std::string& path, float x = 0.0f) {
    engine::GameObject* go = Spawn(path, {x, 6.0f});
    // Spawn places the assembly upright, so it is turned over afterwards, before a frame has run.
    go->transform().SetEulerAngles({0.0f, 0.0f, 180.0f});
    return RootOf(go);
  }
  HeadCollisonEven* HeadOf(BikeAndCharacter* root) {
    return root->Character->Head->GetComponent<HeadCollisonEven>();
  }
  // Kept so that a test can remove this strip and lay one on another layer.
  engine::GameObject* ground = nullptr;
};

// RunUntil stops in the frame the game ends, which makes that moment zero for the times below. The
// voice and the hidden HUD belong to zero, the game-over sound falls between 0.9 and 1.1 s, and
// the revive panel between 1.1 and 2.1 s.
TEST_F(RiderHeadTest, APlayersHeadOnTheGroundEndsTheRunWithTheWholeDeathSequence) {
  MusicManager* music = Music();
  ASSERT_TRUE(music);
  GlobalValuesManager::vibrationOn = true;
  const LevelUi ui = MakeLevelUi();
  BikeAndCharacter* root = DropOnHead("BikeAndCharacter");
  ASSERT_TRUE(RunUntil([] { return GlobalValuesManager::isGameOver; }, 3.0));

  // The text says that the head was hit. Its count tells how many contacts were taken for a crash,
  // and it is checked again at the end.
  EXPECT_EQ(log->Count("撞到头了"), 1);
  EXPECT_TRUE(log->Contains("震动了： 1000毫秒。"));
  EXPECT_FALSE(root->Character->IsConnectedToBike());
  EXPECT_FALSE(ui.hud->activeSelf()) << "the HUD goes at once";
  EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"Voice_Male_Dead"});

  Run(0.9);
  EXPECT_EQ(SoundsPlayed(), std::vector<std::string>{"Voice_Male_Dead"}) << "the game-over sound waits a second";
  Run(0.2);
  EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"Voice_Male_Dead", "SFX_GameOver"}));
  EXPECT_FALSE(ui.revive->activeSelf());
  Run(1.0);
  EXPECT_TRUE(ui.revive->activeSelf()) << "the revive offer opens two seconds after the crash";

  // The rider tumbles on: more head contacts while lying there change nothing.
  Run(2.0);
  EXPECT_EQ(log->Count("撞到头了"), 1);
  EXPECT_EQ(SoundsPlayed().size(), 2u);
}

TEST_F(RiderHeadTest, AFemaleRiderDiesWithTheFemaleVoice) {
  Music();
  GlobalValuesManager::gender = 1;
  DropOnHead("BikeAndCharacter");
  ASSERT_TRUE(RunUntil([] { return GlobalValuesManager::isGameOver; }, 3.0));
  // Calling front() on an empty vector is undefined, so the test has to stop here if no sound was
  // started.
  ASSERT_FALSE(SoundsPlayed().empty());
  EXPECT_EQ(SoundsPlayed().front(), "Voice_Female_Dead");
}

struct IgnoredHit {
  const char* name;
  bool testMode, alreadyOver, finished;
};

// Each row sets a single flag, which shows that each of them is enough by itself. The rows share
// one runtime, so a row removes its assembly and finish line, and the next one drops 30 units
// further on.
TEST_F(RiderHeadTest, HeadHitsAreIgnoredInTestModeAfterGameOverAndPastTheFinish) {
  const IgnoredHit cases[] = {
      {"test mode", true, false, false},
      {"already game over", false, true, false},
      {"past the finish line", false, false, true},
  };
  float x = 0.0f;
  for (const IgnoredHit& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalValuesManager::isGameOver = c.alreadyOver;
    engine::GameObject* line = engine::GameObject::Create("Finish");
    // The static handle is cleared before the new Finish is made, so that no row starts with the
    // line of the row before.
    Finish::instance.Reset();
    Finish* finish = line->AddComponent<Finish>();
    finish->hasFinish = c.finished;
    BikeAndCharacter* root = DropOnHead("BikeAndCharacter", x);
    // Set before the first frame, so the head cannot touch the ground with the mode still off.
    HeadOf(root)->TestMode = c.testMode;
    Run(2.0);
    EXPECT_EQ(log->Count("撞到头了"), 0);
    EXPECT_TRUE(root->Character->IsConnectedToBike());
    // The flag must stay as the row set it: still true where the game was already over, still
    // false in the other two rows.
    EXPECT_EQ(GlobalValuesManager::isGameOver, c.alreadyOver);
    engine::DestroyImmediate(&root->gameObject());
    engine::DestroyImmediate(line);
    x += 30.0f;
  }
}

// The handler is called by hand with a made-up contact, so that the layer of the other object is
// the one thing that differs between the two calls. The real block keeps the sensor touching a
// crash layer throughout; without it the first call might be ignored for that reason instead.
TEST_F(RiderHeadTest, ContactsWithThePlayersOwnLayerNeverCount) {
  BikeAndCharacter* root = RootOf(SpawnPlayer());
  ASSERT_TRUE(root);
  Run(1.5);
  HeadCollisonEven* head = HeadOf(root);
  // A ground block resting on the helmet, so the sensor does touch the crash layers; the
  // sensor ignores it while it is put there.
  head->TestMode = true;
  const glm::vec3 at = root->Character->Head->transform().position();
  // The block is 0.4 high, so its underside lies 0.55 - 0.2 = 0.35 above the head's position.
  engine::GameObject* block = Box({at.x, at.y + 0.55f}, {1.0f, 0.4f}, engine::Layers::Ground, "Ceiling");
  Frames(2);
  ASSERT_TRUE(root->Character->headCollider->IsTouchingLayers(head->CollisionLayers));
  head->TestMode = false;

  engine::GameObject* own = engine::GameObject::Create("OwnPart");
  own->SetLayer(engine::Layers::Player);
  engine::Collision2D hit;
  // The contact is mixed on purpose: its object carries the layer under test, while its collider
  // is the real block's.
  hit.gameObject = own;
  hit.collider = block->GetComponent<engine::Collider2D>();
  hit.otherCollider = root->Character->headCollider.Get();
  head->OnCollisionEnter2D(hit);
  EXPECT_FALSE(GlobalValuesManager::isGameOver) << "a contact on layer 9 was taken for a crash";
  EXPECT_TRUE(root->Character->IsConnectedToBike());

  // The counter-check: the same contact on another layer does crash, so the layer alone held back
  // the first call.
  own->SetLayer(engine::Layers::Default);
  head->OnCollisionEnter2D(hit);
  EXPECT_TRUE(GlobalValuesManager::isGameOver);
  EXPECT_FALSE(root->Character->IsConnectedToBike());
}

TEST_F(RiderHeadTest, LandingOnAnObjectOfThePlayersLayerIsNoCrash) {
  // The usual strip has to go, or the head would meet ordinary ground at the same height.
  engine::DestroyImmediate(ground);
  Ground(-50, 2000, 0, engine::Layers::Player, "PlayerLayerFloor");
  BikeAndCharacter* root = DropOnHead("BikeAndCharacter");
  Run(2.0);
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
  EXPECT_TRUE(root->Character->IsConnectedToBike());
}

TEST_F(RiderHeadTest, AnAiRiderHittingItsHeadIsThrownUprightedAndBackOnItsBikeASecondLater) {
  const LevelUi ui = MakeLevelUi();
  BikeAndCharacter* ai = DropOnHead("Prefabs/Riders/EnemyBlue");
  ai->revivePoint = {5.0f, 0.5f, 0.0f};
  Character* rider = ai->Character.Get();
  glm::vec2 before{0.0f};
  // Catch the throw in the frame it happens.
  ASSERT_TRUE(RunUntil(
      [&] {
        if (rider->IsConnectedToBike()) {
          // Refreshed for as long as the rider is seated, so it ends up as the last velocity
          // before the throw and the speed of the fall drops out of the difference.
          before = rider->TorsoBody->velocity();
          return false;
        }
        return true;
      },
      3.0));
  EXPECT_TRUE(ai->isDead);
  // The impulse alone gives 1000 / 50 = 20 upwards; the bound of 10 leaves room for what the
  // impact does in the same frame.
  EXPECT_GT(rider->TorsoBody->velocity().y - before.y, 10.0f) << "thrown with the impulse";
  EXPECT_TRUE(log->Contains("复活AI"));
  EXPECT_NEAR(std::abs(AngleOf(ai->Bike->gameObject())), 0.0f, 1.0f) << "the bike is set upright at once";
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
  EXPECT_TRUE(ui.hud->activeSelf());
  EXPECT_FALSE(log->Contains("撞到头了"));

  int frames = 0;
  // The comma operator counts the frame and then tests the rider. At 60 frames a second the
  // tolerance of 0.03 s lets 59 to 61 frames pass.
  ASSERT_TRUE(RunUntil([&] { return ++frames, rider->IsConnectedToBike(); }, 2.0));
  EXPECT_NEAR(frames / 60.0, 1.0, 0.03) << "back on the bike a second after the hit";
  EXPECT_FALSE(ai->isDead);
  // Put back at its own revive point (it falls from there on).
  const glm::vec3 p = ai->Bike->transform().localPosition();
  EXPECT_NEAR(p.x, 5.0f, 0.05f);
  EXPECT_NEAR(p.y, 0.5f, 0.05f);
  EXPECT_FALSE(ui.revive->activeSelf());
}

// The kills come at 0 and 0.5 s and the last check at 1.1 s. A put-back restarted by the second
// kill would not be due until 1.5 s, so the rider would still be off.
TEST_F(RiderHeadTest, AiDieThrowsWithoutImpulseAndRevivesOnceEvenWhenKilledTwice) {
  BikeAndCharacter* ai = RootOf(Spawn("Prefabs/Riders/EnemyYellow", {0.0f, 1.5f}));
  Run(1.5);
  HeadCollisonEven* head = HeadOf(ai);
  const glm::vec2 before = ai->Character->TorsoBody->velocity();
  head->AiDie();
  EXPECT_TRUE(ai->isDead);
  EXPECT_LT(glm::length(ai->Character->TorsoBody->velocity() - before), 0.5f);
  Run(0.5);
  head->AiDie();
  EXPECT_EQ(log->Count("复活AI"), 1) << "a second kill restarted the put-back";
  Run(0.6);
  EXPECT_TRUE(ai->Character->IsConnectedToBike()) << "back one second after the first kill";
  EXPECT_FALSE(head->IsReviving());
}

TEST_F(RiderHeadTest, HazardsKillThePlayerThroughPlayerDie) {
  Music();
  const LevelUi ui = MakeLevelUi();
  BikeAndCharacter* root = RootOf(SpawnPlayer());
  Run(1.5);
  // The game is already over here, which makes the sensor ignore a head hit; PlayerDie must run
  // the whole sequence all the same.
  GlobalValuesManager::isGameOver = true;
  const glm::vec2 before = root->Character->TorsoBody->velocity();
  HeadOf(root)->PlayerDie(false);
  EXPECT_FALSE(root->Character->IsConnectedToBike());
  EXPECT_LT(glm::length(root->Character->TorsoBody->velocity() - before), 0.5f);
  EXPECT_FALSE(ui.hud->activeSelf());
  EXPECT_FALSE(root->explosionEffect->activeSelf()) << "no explosion without the impulse";
  Run(1.1);
  EXPECT_EQ(SoundsPlayed(), (std::vector<std::string>{"Voice_Male_Dead", "SFX_GameOver"}));
}

TEST_F(RiderHeadTest, TheDeathSequenceRunsWithoutSoundManagerOrLevelUi) {
  BikeAndCharacter* root = DropOnHead("BikeAndCharacter");
  ASSERT_TRUE(RunUntil([] { return GlobalValuesManager::isGameOver; }, 3.0));
  // Long enough for the delayed game-over sound to come due with no sound manager there to play
  // it.
  Run(1.5);
  EXPECT_FALSE(root->Character->IsConnectedToBike());
}

}  // namespace
