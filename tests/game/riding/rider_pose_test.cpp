// The five poses: where each one leaves the chest, hip, elbow and head joints.
#include "rider_fixture.h"

namespace {

// Checks the rider's poses by calling them directly and reading back the joints they move. A row
// holds a pose method and the values its joints must settle on. One test measures a single call
// and then the resting point; others reuse the rows for the head spring that must stay put and for
// a ride on the ground. The rider is spawned once per test, so joint values carry over from row to
// row unless the loop resets them.
struct PoseCase {
  const char* name;
  void (Character::*pose)();
  int tilt;
  glm::vec2 chestAnchor;
  float chestDistance;
  float hipSettles;  // target + 5 × offset
  float elbow;       // < 0: left where it was
  glm::vec2 headAnchor;
};

// After StopTilt the rows come in pairs: two method names that must give the same pose.
const PoseCase kPoses[] = {
    {"StopTilt", &Character::StopTilt, 0, {0.15f, 1.62f}, 0.054f, 0.07f, 0.16f, {0.406f, 1.426f}},
    {"rotateClockWise", &Character::rotateClockWise, 2, {1.0f, 1.6f}, 0.5f, 0.25f + 5 * 0.02f, 0.45f, {0.406f, 1.426f}},
    {"TiltForward", &Character::TiltForward, 2, {1.0f, 1.6f}, 0.5f, 0.25f + 5 * 0.02f, 0.45f, {0.406f, 1.426f}},
    {"rotateCounterClockWise", &Character::rotateCounterClockWise, 1, {-1.1f, 1.5f}, 0.5f, 0.1f + 5 * 0.04f, -1.0f,
     {-0.5f, 1.5f}},
    {"TiltBackward", &Character::TiltBackward, 1, {-1.1f, 1.5f}, 0.5f, 0.1f + 5 * 0.04f, -1.0f, {-0.5f, 1.5f}},
    {"rotateHalfClockWise", &Character::rotateHalfClockWise, 1, {1.2f, 1.2f}, 0.5f, 0.1f + 5 * 0.06f, -1.0f,
     {0.406f, 1.426f}},
    {"Accelerate", &Character::Accelerate, 1, {1.2f, 1.2f}, 0.5f, 0.1f + 5 * 0.06f, -1.0f, {0.406f, 1.426f}},
    {"gasRotateHalfClockWise", &Character::gasRotateHalfClockWise, 1, {1.6f, 1.2f}, 0.5f, 0.1f + 5 * 0.06f, -1.0f,
     {0.406f, 1.426f}},
    {"GasSpeed", &Character::GasSpeed, 1, {1.6f, 1.2f}, 0.5f, 0.1f + 5 * 0.06f, -1.0f, {0.406f, 1.426f}},
};

class RiderPoseTest : public RiderTest {
 protected:
  void SetUp() override {
    RiderTest::SetUp();
    root = RootOf(SpawnPlayer());
    // A fatal failure in SetUp makes googletest skip the test body, so the tests use rider without
    // a null check.
    ASSERT_TRUE(root && root->Character);
    rider = root->Character.Get();
    // The root would pick a pose every frame; these tests call the poses themselves.
    root->HandleUserInput = false;
  }
  BikeAndCharacter* root = nullptr;
  Character* rider = nullptr;
};

TEST_F(RiderPoseTest, EachCallMovesAFifthOfTheWayAndThePoseSettlesOnItsTargets) {
  for (const PoseCase& c : kPoses) {
    SCOPED_TRACE(c.name);
    // Start from an unsettled spot so the first step is measurable.
    rider->SpringConnectionJointChest->SetConnectedAnchor({0.0f, 0.0f});
    // No row has 1.0 as a target for these three distances, so a pose that sets one has a gap to
    // close. The reset also removes what the previous row left behind.
    rider->TorsoConnectionJointChest->SetDistance(1.0f);
    rider->TorsoConnectionJointHip->SetDistance(1.0f);
    rider->UpperArmConnectionJointElbow->SetDistance(1.0f);
    rider->SpringConnectionJointsHead[1]->SetConnectedAnchor({0.0f, 0.0f});

    (rider->*c.pose)();
    EXPECT_EQ(rider->currentTilt, c.tilt);
    const glm::vec2 chest = rider->SpringConnectionJointChest->connectedAnchor();
    // From zero, a fifth of the way is the target divided by 5: rotateClockWise must reach (0.2,
    // 0.32) after one call.
    EXPECT_NEAR(chest.x, c.chestAnchor.x / 5.0f, 1e-5f);
    EXPECT_NEAR(chest.y, c.chestAnchor.y / 5.0f, 1e-5f);
    // With a target of 0.5, one call gives 1.0 + (0.5 - 1.0) / 5 = 0.9.
    EXPECT_NEAR(rider->TorsoConnectionJointChest->distance(), 1.0f + (c.chestDistance - 1.0f) / 5.0f, 1e-5f);
    if (c.elbow >= 0.0f) {
      EXPECT_NEAR(rider->UpperArmConnectionJointElbow->distance(), 1.0f + (c.elbow - 1.0f) / 5.0f, 1e-5f);
    }

    // No frame runs between the calls, so progress depends on their number and not on elapsed
    // time. Each call leaves 4/5 of the gap, which after 200 calls is far below the 1e-4
    // tolerance.
    for (int i = 0; i < 200; ++i) (rider->*c.pose)();
    const glm::vec2 settled = rider->SpringConnectionJointChest->connectedAnchor();
    EXPECT_NEAR(settled.x, c.chestAnchor.x, 1e-4f);
    EXPECT_NEAR(settled.y, c.chestAnchor.y, 1e-4f);
    EXPECT_NEAR(rider->TorsoConnectionJointChest->distance(), c.chestDistance, 1e-4f);
    // The hip gets a constant offset on top of each step, so it rests where pull and offset
    // cancel. For rotateClockWise that is 0.25 + 5 × 0.02 = 0.35, where the pull is (0.25 - 0.35)
    // / 5 = -0.02.
    EXPECT_NEAR(rider->TorsoConnectionJointHip->distance(), c.hipSettles, 1e-4f);
    EXPECT_NEAR(rider->UpperArmConnectionJointElbow->distance(), c.elbow >= 0.0f ? c.elbow : 1.0f, 1e-4f)
        << "poses that leave the elbow alone must not move it";
    const glm::vec2 head = rider->SpringConnectionJointsHead[1]->connectedAnchor();
    EXPECT_NEAR(head.x, c.headAnchor.x, 1e-4f);
    EXPECT_NEAR(head.y, c.headAnchor.y, 1e-4f);
  }
}

TEST_F(RiderPoseTest, TheOtherHeadSpringIsNeverMoved) {
  const glm::vec2 before = rider->SpringConnectionJointsHead[0]->connectedAnchor();
  for (const PoseCase& c : kPoses) {
    for (int i = 0; i < 20; ++i) (rider->*c.pose)();
  }
  // Exact comparison is right here: an anchor that no pose writes keeps its very value.
  EXPECT_EQ(rider->SpringConnectionJointsHead[0]->connectedAnchor(), before);
}

TEST_F(RiderPoseTest, ADivisorBelowOneJumpsToTheTargetInsteadOfOvershooting) {
  for (float divisor : {0.0f, -3.0f, 0.5f}) {
    SCOPED_TRACE(divisor);
    rider->tiltAnimDivisor = divisor;
    // Each divisor must start away from the target, because the previous round ended on it.
    rider->SpringConnectionJointChest->SetConnectedAnchor({0.0f, 0.0f});
    rider->rotateClockWise();
    const glm::vec2 chest = rider->SpringConnectionJointChest->connectedAnchor();
    EXPECT_TRUE(std::isfinite(chest.x) && std::isfinite(chest.y));
    EXPECT_NEAR(chest.x, 1.0f, 1e-5f);
    EXPECT_NEAR(chest.y, 1.6f, 1e-5f);
  }
}

TEST_F(RiderPoseTest, PosesKeepTheRiderOnTheSeatWhileRiding) {
  // Each pose held for a second on the ground: the rider stays on the bike, the head stays
  // above the handlebar and within reach of the bike.
  Ground(-50, 2000, 0);
  // The bike gets time to settle on the ground before the first pose is judged.
  Run(1.5);
  for (const PoseCase& c : kPoses) {
    SCOPED_TRACE(c.name);
    for (int i = 0; i < 60; ++i) {
      (rider->*c.pose)();
      Frames(1);
    }
    // Fatal, because the head's place relative to the bike means nothing once the rider is off.
    ASSERT_TRUE(rider->IsConnectedToBike());
    const engine::Transform& bike = root->Bike->transform();
    // Measured in the bike's own space, so the distance travelled and the bike's lean do not enter
    // into the limits.
    const glm::vec3 head = bike.InverseTransformPoint(rider->Head->transform().position());
    EXPECT_GT(head.y, 1.45f) << "head at " << head.x << ", " << head.y << " in the frame's space";
    EXPECT_LT(std::abs(head.x), 1.2f);
  }
}

}  // namespace
