// The assembly root's per-frame work: controls onto the bike, and the rider's pose.
#include "rider_fixture.h"

#include "engine/core/key_code.h"

#include <initializer_list>

namespace {

using engine::KeyCode;

// Feeds HUD flags and key presses to the assembly root and reads the result off the bike's five
// input flags and the rider's tilt, anchors and elbow limits. The pose eases a fifth of the way to
// its target per frame, so a single frame from the neutral pose gives an anchor that can be worked
// out beforehand. The table tests keep one assembly for all their rows, so a row has to undo what
// it did or the next one builds on it. The AI test makes its own rider and needs no player.
struct Flags {
  bool braking, speeding, gas, cw, ccw;
};

// Filled by position, so the order must stay that of the fields in Flags and of the rows in the
// tables below.
Flags FlagsOf(const Bike& b) { return {b.isBraking, b.isSpeedingUp, b.isGas, b.isRotatingCW, b.isRotatingCCW}; }

// Flags has no comparison of its own; comparing the text instead makes a failure name all five
// inputs at once.
std::string Describe(const Flags& f) {
  return fmt::format("brake {} throttle {} boost {} cw {} ccw {}", f.braking, f.speeding, f.gas, f.cw, f.ccw);
}

glm::vec2 ChestAnchor(const Character& c) { return c.SpringConnectionJointChest->connectedAnchor(); }
// The second head spring stands for the head's pose, so the rider needs at least two of them.
glm::vec2 HeadAnchor(const Character& c) { return c.SpringConnectionJointsHead[1]->connectedAnchor(); }

// One easing step from the neutral pose towards `target`.
glm::vec2 OneStep(glm::vec2 neutral, glm::vec2 target) { return neutral + (target - neutral) / 5.0f; }

// The neutral anchors are both the start of each easing step and the target when nothing is held,
// in which case OneStep returns them unchanged.
constexpr glm::vec2 kNeutralChest{0.15f, 1.62f};
constexpr glm::vec2 kNeutralHead{0.406f, 1.426f};

class RiderInputTest : public RiderTest {
 protected:
  void SetUp() override {
    RiderTest::SetUp();
    Ground(-50, 2000, 0);
    root = RootOf(SpawnPlayer());
    ASSERT_TRUE(root && root->Bike && root->Character);
    // Settle on the ground in the neutral pose.
    Run(1.5);
    // The expected anchors hold only for a step that starts here, so a rider that has not settled
    // must stop the test early.
    ASSERT_NEAR(ChestAnchor(*root->Character).x, kNeutralChest.x, 1e-4f);
  }
  // Keys are only queued here; the root sees them in the next frame, so a call needs a Frames
  // after it. Passing false lets the keys go again.
  void Hold(std::initializer_list<KeyCode> keys, bool down = true) {
    for (KeyCode k : keys) rt->input().QueueKey(k, down);
  }
  BikeAndCharacter* root = nullptr;
};

struct PlayerCase {
  const char* name;
  bool hudBrake, hudThrottle, hudBoost, hudCw, hudCcw;
  // The list refers to its keys and does not own them, so rows should be written in place in the
  // table, which keeps the keys alive as long as itself.
  std::initializer_list<KeyCode> keys;
  Flags expected;
  // Throttle, boost and lean back share the value 1, so the anchors are needed to tell these poses
  // apart.
  int tilt;
  glm::vec2 chestTarget;
  glm::vec2 headTarget;
};

// The rows fix which input wins: throttle over brake, lean back over lean forward, and for the
// pose either lean over the throttle. The two boosts differ: the HUD one also throttles and takes
// the throttle pose, while Left Shift boosts alone and has a pose of its own.
TEST_F(RiderInputTest, HudFlagsAndKeysReachTheBikeInOrderAndPickThePose) {
  const PlayerCase cases[] = {
      {"nothing held", false, false, false, false, false, {}, {false, false, false, false, false}, 0,
       kNeutralChest, kNeutralHead},
      {"HUD brake", true, false, false, false, false, {}, {true, false, false, false, false}, 0, kNeutralChest,
       kNeutralHead},
      {"key A", false, false, false, false, false, {KeyCode::A}, {true, false, false, false, false}, 0,
       kNeutralChest, kNeutralHead},
      {"throttle beats brake (HUD)", true, true, false, false, false, {}, {false, true, false, false, false}, 1,
       {1.2f, 1.2f}, kNeutralHead},
      {"throttle beats brake (keys)", false, false, false, false, false, {KeyCode::A, KeyCode::D},
       {false, true, false, false, false}, 1, {1.2f, 1.2f}, kNeutralHead},
      {"HUD boost also throttles: throttle pose", false, false, true, false, false, {},
       {false, true, true, false, false}, 1, {1.2f, 1.2f}, kNeutralHead},
      {"Left Shift alone: boost pose", false, false, false, false, false, {KeyCode::LeftShift},
       {false, false, true, false, false}, 1, {1.6f, 1.2f}, kNeutralHead},
      {"lean forward wins over throttle", false, true, false, true, false, {}, {false, true, false, true, false},
       2, {1.0f, 1.6f}, kNeutralHead},
      {"lean back beats lean forward (keys)", false, false, false, false, false, {KeyCode::W, KeyCode::S},
       {false, false, false, false, true}, 1, {-1.1f, 1.5f}, {-0.5f, 1.5f}},
      {"lean back beats lean forward (HUD)", false, false, false, true, true, {}, {false, false, false, false, true},
       1, {-1.1f, 1.5f}, {-0.5f, 1.5f}},
  };
  for (const PlayerCase& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalValuesManager::IsBraking = c.hudBrake;
    GlobalValuesManager::isSpeedUp = c.hudThrottle;
    GlobalValuesManager::IsGas = c.hudBoost;
    GlobalValuesManager::IsRotatingCW = c.hudCw;
    GlobalValuesManager::IsRotatingCCW = c.hudCcw;
    Hold(c.keys);
    // Exactly one frame, since a second easing step would carry the anchors past what OneStep
    // expects.
    Frames(1);
    const Flags got = FlagsOf(*root->Bike);
    EXPECT_EQ(Describe(got), Describe(c.expected));
    const Character& rider = *root->Character;
    EXPECT_EQ(rider.currentTilt, c.tilt);
    const glm::vec2 chest = ChestAnchor(rider);
    // For the throttle target (1.2, 1.2) this gives x = 0.15 + 1.05 / 5 = 0.36 and y = 1.62 - 0.42
    // / 5 = 1.536.
    const glm::vec2 want = OneStep(kNeutralChest, c.chestTarget);
    EXPECT_NEAR(chest.x, want.x, 1e-4f);
    EXPECT_NEAR(chest.y, want.y, 1e-4f);
    const glm::vec2 head = HeadAnchor(rider);
    const glm::vec2 wantHead = OneStep(kNeutralHead, c.headTarget);
    EXPECT_NEAR(head.x, wantHead.x, 1e-4f);
    EXPECT_NEAR(head.y, wantHead.y, 1e-4f);

    // Let go of everything and ease back to neutral before the next case.
    Hold(c.keys, false);
    GlobalValuesManager::IsBraking = GlobalValuesManager::isSpeedUp = GlobalValuesManager::IsGas = false;
    GlobalValuesManager::IsRotatingCW = GlobalValuesManager::IsRotatingCCW = false;
    // Each frame leaves four fifths of the offset. After the 60 frames of a second about 0.0000015
    // of it remains, far below the tolerance of 0.0001.
    Run(1.0);
  }
}

TEST_F(RiderInputTest, NothingHappensWhileTheRootDoesNotHandleInput) {
  root->HandleUserInput = false;
  GlobalValuesManager::isSpeedUp = true;
  GlobalValuesManager::IsRotatingCW = true;
  Hold({KeyCode::Space});
  Frames(2);
  EXPECT_FALSE(root->Bike->isSpeedingUp);
  EXPECT_FALSE(root->Bike->isRotatingCW);
  EXPECT_TRUE(root->Character->IsConnectedToBike()) << "Space must not throw the rider off";
  // Compared exactly, because even one easing step towards the lean pose would move the anchor.
  EXPECT_EQ(ChestAnchor(*root->Character), kNeutralChest);
}

// Space works as a switch: the first press throws the rider off, the next one puts it back. The
// key is let go in between so that the second press counts as a new one.
TEST_F(RiderInputTest, SpaceThrowsTheRiderOffAndPutsItBack) {
  Character& rider = *root->Character;
  const glm::vec2 before = rider.TorsoBody->velocity();
  Hold({KeyCode::Space});
  Frames(1);
  Hold({KeyCode::Space}, false);
  EXPECT_FALSE(rider.IsConnectedToBike());
  // The player is thrown with the crash impulse: 50 kg torso, (500, 1000) N·s.
  const glm::vec2 kick = rider.TorsoBody->velocity() - before;
  // The tolerance is wider than in the crash tests because a whole frame of physics runs between
  // the two readings.
  EXPECT_NEAR(kick.x, 10.0f, 0.5f);
  EXPECT_NEAR(kick.y, 20.0f, 0.5f);
  Run(1.0);
  Hold({KeyCode::Space});
  Frames(1);
  Hold({KeyCode::Space}, false);
  EXPECT_TRUE(rider.IsConnectedToBike());
}

struct EnemyCase {
  const char* name;
  bool isStop, isDead, isRotate;
  Flags expected;
};

// The throttle needs both isStop and isDead to be false, while isRotate leans the bike forward by
// itself, even past the finish.
TEST_F(RiderTest, AiRidersThrottleUnlessStoppedOrDownAndNeverBrakeOrLeanBack) {
  Ground(-50, 2000, 0);
  BikeAndCharacter* ai = RootOf(Spawn("Prefabs/Riders/EnemyBlue", {0.0f, 1.5f}));
  ASSERT_TRUE(ai && ai->isEnemy);
  Run(1.0);
  // The player's HUD is all held: none of it may reach an AI bike.
  GlobalValuesManager::IsBraking = GlobalValuesManager::IsGas = true;
  GlobalValuesManager::IsRotatingCCW = true;
  const EnemyCase cases[] = {
      {"racing", false, false, false, {false, true, false, false, false}},
      {"racing, leaning forward", false, false, true, {false, true, false, true, false}},
      {"past the finish", true, false, false, {false, false, false, false, false}},
      {"off the bike", false, true, false, {false, false, false, false, false}},
      {"past the finish, leaning", true, false, true, {false, false, false, true, false}},
  };
  for (const EnemyCase& c : cases) {
    SCOPED_TRACE(c.name);
    ai->isStop = c.isStop;
    // Only the flag is set and the rider stays seated, so a missing throttle comes from the flag
    // and not from a real throw-off.
    ai->isDead = c.isDead;
    ai->isRotate = c.isRotate;
    Frames(1);
    EXPECT_EQ(Describe(FlagsOf(*ai->Bike)), Describe(c.expected));
  }
}

// The rows build on each other and must keep their order: with nothing held, the second one
// expects the limits left by the first. A lean closes the elbow to 0..0, throttle or brake opens
// it to -10..20, and the last row shows that the brake wins over a lean.
TEST_F(RiderInputTest, ElbowLimitsFollowTheHudOnEveryRider) {
  engine::HingeJoint2D& elbow = *root->Character->LowerArmJoint;
  struct Case {
    const char* name;
    bool brake, throttle, cw, ccw;
    float min, max;
  } const cases[] = {
      {"lean forward locks the elbow", false, false, true, false, 0.0f, 0.0f},
      {"nothing held keeps the last limits", false, false, false, false, 0.0f, 0.0f},
      {"throttle frees it", false, true, false, false, -10.0f, 20.0f},
      {"lean back locks it again", false, false, false, true, 0.0f, 0.0f},
      {"brake while leaning: brake wins", true, false, false, true, -10.0f, 20.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalValuesManager::IsBraking = c.brake;
    GlobalValuesManager::isSpeedUp = c.throttle;
    GlobalValuesManager::IsRotatingCW = c.cw;
    GlobalValuesManager::IsRotatingCCW = c.ccw;
    Frames(1);
    // The limits are switched in one go and not eased like the pose, so exact values can be
    // expected after a single frame.
    EXPECT_EQ(elbow.limits().min, c.min);
    EXPECT_EQ(elbow.limits().max, c.max);
  }
}

}  // namespace
