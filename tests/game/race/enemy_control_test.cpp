// The AI riders' throttle: the start sequence after the countdown lets a rider go, the pause
// three seconds in, the rubber band on the player, and the collision matrix that lets
// riders pass through one another. Ridden through physics: the AI drives its bike only
// through the assembly's own controls.
#include "game/race/ai/enemy_control.h"

#include "../riding/rider_fixture.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"
#include "game/race/ai/ai_match_difficulty_mgr.h"
#include "game/race/ai/enemy_spawn_position.h"
#include "game/riding/rider_layers.h"

namespace {

// Places AI riders on real ground, releases them by enabling their control and watches the
// throttle, the root's enabled state and the distance covered. The control acts on the rider by
// switching the root component on and off, and the bike's isSpeedingUp follows. Tests either ride
// through the timed launch and pause or cancel the timers and call JiHuo to race at once. The
// player's throttle is the static isSpeedUp flag, while the difficulty mark is static in its own
// manager, which is reset around each test.
class EnemyControlTest : public RiderTest {
 protected:
  void SetUp() override {
    RiderTest::SetUp();
    AIMatchDifficultyMgr::ResetStaticState();
    GlobalValuesManager::isBattle = true;
    Ground(-50, 3000, 0);
  }
  void TearDown() override {
    AIMatchDifficultyMgr::ResetStaticState();
    RiderTest::TearDown();
  }
  // An AI rider placed the way a race track places it: waiting at the start.
  BikeAndCharacter* PlaceAi(EnemyColorType colour, glm::vec2 at) {
    // Switched off while it is set up, as a document's objects are: it acts when it wakes.
    engine::GameObject* point = engine::GameObject::Create("Spawn");
    point->SetActive(false);
    point->transform().SetPosition({at.x, at.y, 0.0f});
    point->AddComponent<EnemySpawnPosition>()->selfColorType = colour;
    point->SetActive(true);
    // The rider is built while the spawn point wakes, so it can be looked up at once by the name
    // its colour gives. Riders within one test need different colours, or this lookup could not
    // tell them apart.
    engine::GameObject* rider = engine::GameObject::Find(AssemblyRootName(colour));
    return RootOf(rider);
  }
  static EnemyControl* ControlOf(BikeAndCharacter* root) { return root->gameObject().GetComponent<EnemyControl>(); }
  // Measured on the bike, the part that physics moves along the ground.
  static float X(BikeAndCharacter* root) { return root->Bike->transform().position().x; }
};

TEST_F(EnemyControlTest, ARiderWaitsAtTheStartUntilReleasedThenLaunchesPausesAndRaces) {
  BikeAndCharacter* ai = PlaceAi(EnemyColorType::EnemyBlue, {0.0f, 1.5f});
  ASSERT_NE(ai, nullptr);
  EXPECT_EQ(ai->gameObject().name, "EnemyBlue");
  EnemyControl* control = ControlOf(ai);
  ASSERT_NE(control, nullptr);
  EXPECT_FALSE(control->enabled()) << "the countdown enables it";
  EXPECT_FALSE(ai->enabled()) << "the root waits switched off, or it would throttle from the first frame";

  // Long enough to drop from the 1.5 start height and settle, and to show that no throttle is
  // applied while waiting.
  Run(2.0);
  const float start = X(ai);
  EXPECT_NEAR(start, 0.0f, 0.5f) << "nobody drives it before the release";
  EXPECT_FALSE(ai->Bike->isSpeedingUp);

  // Enabling the control stands in for the end of the countdown; the launch timing below is
  // counted from here.
  control->SetEnabled(true);
  Frames(1);
  EXPECT_TRUE(ai->enabled());
  EXPECT_TRUE(ai->Bike->isSpeedingUp);
  // The length of the pause is already drawn at launch, from kPauseMin up to but not including
  // kPauseMax. It is kept to show later that it is not drawn again.
  const float pause = control->RdomOne;
  EXPECT_GE(pause, EnemyControl::kPauseMin);
  EXPECT_LT(pause, EnemyControl::kPauseMax);

  // Stops just short of the pause. The 0.2 seconds after it cross the mark, ending about 0.1
  // seconds into the pause.
  Run(EnemyControl::kPauseAfter - 0.1);
  EXPECT_TRUE(ai->Bike->isSpeedingUp);
  EXPECT_GT(X(ai), start + 10.0f) << "three seconds on the throttle";
  Run(0.2);
  EXPECT_FALSE(ai->enabled()) << "the pause";
  EXPECT_FALSE(ai->Bike->isSpeedingUp);
  EXPECT_FALSE(control->startJudeg);

  // Starting about 0.1 seconds into the pause, running its full length ends about 0.1 seconds
  // after it is over.
  Run(pause);
  EXPECT_TRUE(ai->enabled()) << "the pause is over";
  EXPECT_TRUE(ai->Bike->isSpeedingUp);
  EXPECT_TRUE(control->startJudeg);
  EXPECT_FLOAT_EQ(control->RdomOne, pause) << "drawn once per race";

  // Switched off and on again (a scene that re-enables it) it does not launch again.
  control->SetEnabled(false);
  control->SetEnabled(true);
  Frames(2);
  EXPECT_FLOAT_EQ(control->RdomOne, pause);
  EXPECT_TRUE(control->startJudeg);
}

TEST_F(EnemyControlTest, TheRubberBandHoldsBackOnlyARiderWellAheadOfAThrottlingPlayer) {
  struct Case {
    const char* what;
    glm::vec3 self, player;
    bool throttling, heldBack;
  };
  // Being ahead is judged on x alone, but the gap is the straight-line distance, and both limits
  // are exclusive. So 15 ahead and 15 above counts, as the square root of 450 is about 21.2, more
  // than 20, while 50 straight above does not, as x is level.
  const Case cases[] = {
      {"50 ahead of a throttling player", {50, 0, 0}, {0, 0, 0}, true, true},
      {"50 ahead of a player off the throttle", {50, 0, 0}, {0, 0, 0}, false, false},
      {"150 ahead: too far to wait", {150, 0, 0}, {0, 0, 0}, true, false},
      {"10 ahead: too close to ease off", {10, 0, 0}, {0, 0, 0}, true, false},
      {"exactly 20 ahead", {20, 0, 0}, {0, 0, 0}, true, false},
      {"exactly 100 ahead", {100, 0, 0}, {0, 0, 0}, true, false},
      {"50 behind", {-50, 0, 0}, {0, 0, 0}, true, false},
      {"level in x but 50 above", {0, 50, 0}, {0, 0, 0}, true, false},
      {"15 ahead and 15 above: 21 apart", {15, 15, 0}, {0, 0, 0}, true, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EnemyControl::HeldBack(c.self, c.player, c.throttling), c.heldBack) << c.what;
  }
}

TEST_F(EnemyControlTest, ARiderAheadCoastsWhileThePlayerThrottlesAndDrivesOnceItLetsGo) {
  BikeAndCharacter* player = RootOf(SpawnPlayer({0.0f, 1.5f}));
  BikeAndCharacter* near = PlaceAi(EnemyColorType::EnemyBlue, {50.0f, 1.5f});
  BikeAndCharacter* far = PlaceAi(EnemyColorType::EnemyPurple, {150.0f, 1.5f});
  BikeAndCharacter* behind = PlaceAi(EnemyColorType::EnemyYellow, {-30.0f, 1.5f});
  ASSERT_TRUE(player && near && far && behind);
  // The player holds the throttle flag but its bike stays put, so the gaps stay as placed.
  player->HandleUserInput = false;
  // Lets all four riders settle on the ground before the AI ones are released.
  Run(1.0);
  for (BikeAndCharacter* ai : {near, far, behind}) {
    EnemyControl* control = ControlOf(ai);
    control->SetEnabled(true);
    // The launch has to begin first, so that its timed steps exist when CancelInvoke drops them.
    Frames(1);
    // Straight to racing: the launch and pause are the other test's.
    control->CancelInvoke();
    control->JiHuo();
  }
  GlobalValuesManager::isSpeedUp = true;
  // Two frames let the flag pass through the control and on to the bike, whichever of them updates
  // first.
  Frames(2);
  EXPECT_FALSE(near->enabled()) << "50 ahead of a throttling player";
  EXPECT_FALSE(near->Bike->isSpeedingUp);
  EXPECT_TRUE(far->enabled()) << "150 ahead";
  EXPECT_TRUE(far->Bike->isSpeedingUp);
  EXPECT_TRUE(behind->enabled()) << "behind the player";
  EXPECT_TRUE(behind->Bike->isSpeedingUp);

  // The near rider waits where it is.
  const float waiting = X(near);
  // A held rider may still roll a little, hence the tolerance of one unit rather than an exact
  // match.
  Run(1.0);
  EXPECT_NEAR(X(near), waiting, 1.0f);

  GlobalValuesManager::isSpeedUp = false;
  Frames(2);
  EXPECT_TRUE(near->enabled()) << "the moment the player lets go it drives again";
  EXPECT_TRUE(near->Bike->isSpeedingUp);
  Run(1.5);
  EXPECT_GT(X(near), waiting + 3.0f);
}

TEST_F(EnemyControlTest, ARiderThatCrashesInItsPauseIsPutBackAndRacesOnAfterIt) {
  BikeAndCharacter* ai = PlaceAi(EnemyColorType::EnemyWhite, {0.0f, 1.5f});
  ASSERT_NE(ai, nullptr);
  EnemyControl* control = ControlOf(ai);
  Run(1.0);
  control->SetEnabled(true);
  // Ends 0.05 seconds into the pause; the assertion below confirms the rider is off before the
  // crash is staged.
  Run(EnemyControl::kPauseAfter + 0.05);
  ASSERT_FALSE(ai->enabled());
  auto* head = ai->gameObject().GetComponentInChildren<HeadCollisonEven>(true);
  ASSERT_NE(head, nullptr);
  // The crash is triggered directly, so its moment is exact and does not depend on the head
  // hitting something.
  head->AiDie();
  EXPECT_TRUE(ai->isDead);
  EXPECT_FALSE(ai->Character->IsConnectedToBike());

  // Covers the one-second revival. Together with the 0.05 seconds already spent, 1.15 seconds of
  // the pause have gone by, more than its longest length.
  Run(1.1);
  EXPECT_FALSE(ai->isDead) << "revived a second after the crash";
  EXPECT_TRUE(ai->Character->IsConnectedToBike());
  EXPECT_TRUE(control->startJudeg) << "the pause (at most 1 s) is over by now";
  Frames(1);
  EXPECT_TRUE(ai->enabled());
  EXPECT_TRUE(ai->Bike->isSpeedingUp);
  // Taken after the revival, so being put back on the track does not count towards the five units
  // ridden.
  const float x = X(ai);
  Run(2.0);
  EXPECT_GT(X(ai), x + 5.0f) << "racing on";
}

TEST_F(EnemyControlTest, ADeadOrFinishedRiderIsLeftAloneByTheRubberBand) {
  BikeAndCharacter* ai = PlaceAi(EnemyColorType::EnemyBlue, {0.0f, 1.5f});
  ASSERT_NE(ai, nullptr);
  EnemyControl* control = ControlOf(ai);
  control->SetEnabled(true);
  Frames(1);
  // With the timers dropped and racing begun, only the two flags set below can keep the throttle
  // off.
  control->CancelInvoke();
  control->JiHuo();
  ai->isStop = true;
  Frames(2);
  EXPECT_FALSE(ai->Bike->isSpeedingUp) << "past the line the input mapping keeps the throttle off";
  // Cleared before isDead is set, so the second check rests on the dead flag alone.
  ai->isStop = false;
  ai->isDead = true;
  Frames(2);
  EXPECT_FALSE(ai->Bike->isSpeedingUp);
}

TEST_F(EnemyControlTest, TheDifficultyMarkClearsTheControllersFlagOnlyWhileOff) {
  BikeAndCharacter* easy = PlaceAi(EnemyColorType::EnemyBlue, {0.0f, 1.5f});
  ASSERT_NE(easy, nullptr);
  EXPECT_FALSE(ControlOf(easy)->isHard) << "no holder: the mark is off";

  engine::GameObject* holder = engine::GameObject::Create("AIMatchDifficultyMgr");
  auto* mgr = holder->AddComponent<AIMatchDifficultyMgr>();
  // Adding the holder is enough to switch the mark on, before any result is recorded.
  EXPECT_TRUE(AIMatchDifficultyMgr::isHard);
  EXPECT_EQ(AIMatchDifficultyMgr::instance.Get(), mgr);
  // Placed once the mark is on, unlike the first rider, which was set up while there was no
  // holder.
  BikeAndCharacter* hard = PlaceAi(EnemyColorType::EnemyPurple, {5.0f, 1.5f});
  EXPECT_TRUE(ControlOf(hard)->isHard);

  // Two wins in a row switch the mark off; any loss among the last two switches it on.
  struct Step {
    bool win, hardAfter;
  };
  // One win is not enough, and the second switches the mark off. The loss switches it on; the next
  // win leaves it on because the last two are loss and win, and one more win clears it again.
  for (const Step s : {Step{true, true}, Step{true, false}, Step{false, true}, Step{true, true}, Step{true, false}}) {
    mgr->AddBoolArray(s.win);
    EXPECT_EQ(AIMatchDifficultyMgr::isHard, s.hardAfter);
  }
  // A second holder does not take over.
  auto* second = engine::GameObject::Create("Another")->AddComponent<AIMatchDifficultyMgr>();
  EXPECT_EQ(AIMatchDifficultyMgr::instance.Get(), mgr);
  (void)second;
}

TEST_F(EnemyControlTest, RidersPassThroughOneAnotherButAllMeetTheGround) {
  BikeAndCharacter* player = RootOf(SpawnPlayer({0.0f, 1.5f}));
  ASSERT_NE(player, nullptr);
  namespace Layers = engine::Layers;
  EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(Layers::Player, Layers::Player));
  EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(Layers::Enemy, Layers::Enemy));
  EXPECT_TRUE(engine::Physics2D::GetIgnoreLayerCollision(Layers::Enemy, Layers::Player));
  // Each rider layer must still collide with all of these, or riders would fall through that kind
  // of ground.
  for (int world : {Layers::Default, Layers::Ground, Layers::Wood, Layers::Metal, Layers::Stone}) {
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(Layers::Player, world)) << world;
    EXPECT_FALSE(engine::Physics2D::GetIgnoreLayerCollision(Layers::Enemy, world)) << world;
  }

  // Two AI riders start on the very spot the player starts, and all three drive off.
  BikeAndCharacter* a = PlaceAi(EnemyColorType::EnemyBlue, {0.0f, 1.5f});
  // All three overlap completely at the start, so any contact between them would throw them apart,
  // and the connection and angle checks would show it.
  BikeAndCharacter* b = PlaceAi(EnemyColorType::EnemyPurple, {0.0f, 1.5f});
  ASSERT_TRUE(a && b);
  for (BikeAndCharacter* ai : {a, b}) {
    ControlOf(ai)->SetEnabled(true);
  }
  GlobalValuesManager::isSpeedUp = true;
  // Shorter than kPauseAfter, so both AI riders are still on their launch throttle when the
  // distances are compared.
  Run(2.5);
  for (BikeAndCharacter* r : {player, a, b}) {
    EXPECT_TRUE(r->Character->IsConnectedToBike()) << r->gameObject().name << " rode through the others";
    EXPECT_GT(X(r), 8.0f) << r->gameObject().name;
    // The angle is taken without its sign, so tipping forwards and backwards are both limited to
    // 45 degrees.
    EXPECT_LT(std::abs(AngleOf(r->Bike->gameObject())), 45.0f) << r->gameObject().name << " stays upright";
  }
  EXPECT_FALSE(a->isDead);
  EXPECT_FALSE(b->isDead);
}

}  // namespace
