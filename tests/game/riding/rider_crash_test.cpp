// Throwing the rider off the bike and putting it back.
#include "rider_fixture.h"

namespace {

// Checks the throw-off and the put-back of a rider by calling DisconnectCharacterFromBike,
// ConnectCharacterToBike and ContinueGame on a spawned assembly and comparing it with two fixed
// pictures, seated and loose. The fixture lets a player settle on level ground first, so the tests
// start from a seated rider; the AI test spawns a second assembly next to it. Each picture covers
// joints, colliders, masses and torso drag together, so a state that is switched over by half
// shows up in either direction. Delays are tested by running the clock to just before and just
// after the moment in question.
struct Masses {
  float head, torso, upperArm, lowerArm, upperLeg, lowerLeg;
};

// The result is filled by position, so the order here must follow the fields of Masses; two
// swapped parts would still compile.
Masses MassesOf(const Character& c) {
  return {c.HeadBody->mass(),     c.TorsoBody->mass(),    c.UpperArmBody->mass(),
          c.LowerArmBody->mass(), c.UpperLegBody->mass(), c.LowerLegBody->mass()};
}

// The checks are non-fatal, so one call reports each part that is off and not just the first.
void ExpectMasses(const Masses& got, const Masses& want) {
  EXPECT_FLOAT_EQ(got.head, want.head);
  EXPECT_FLOAT_EQ(got.torso, want.torso);
  EXPECT_FLOAT_EQ(got.upperArm, want.upperArm);
  EXPECT_FLOAT_EQ(got.lowerArm, want.lowerArm);
  EXPECT_FLOAT_EQ(got.upperLeg, want.upperLeg);
  EXPECT_FLOAT_EQ(got.lowerLeg, want.lowerLeg);
}

// These are the joints that tie the rider to the bike body, as ExpectOnTheBike demands; joints
// between two body parts do not belong here. The head springs come last because their number is
// left to the character.
std::vector<engine::Joint2D*> Connections(const Character& c) {
  std::vector<engine::Joint2D*> out = {c.ArmConnectionJoint.Get(),        c.UpperArmConnectionJointElbow.Get(),
                                       c.UpperLegtConnectionJointKnee.Get(), c.LegConnectionJoint.Get(),
                                       c.TorsoConnectionJointHip.Get(),      c.TorsoConnectionJointChest.Get(),
                                       c.SpringConnectionJointChest.Get()};
  for (const auto& s : c.SpringConnectionJointsHead) out.push_back(s.Get());
  return out;
}

class RiderCrashTest : public RiderTest {
 protected:
  // The base set-up has to run first, as it makes the world that the ground and the player are put
  // into. A failed ASSERT in here keeps gtest from running the test body, so the tests may use
  // rider and bike without checking them.
  void SetUp() override {
    RiderTest::SetUp();
    Ground(-50, 2000, 0);
    root = RootOf(SpawnPlayer());
    ASSERT_TRUE(root && root->Bike && root->Character);
    rider = root->Character.Get();
    bike = root->Bike.Get();
    // The player is spawned at a height of 1.5 and has to come to rest, or the landing would mix
    // into the velocities compared around a throw-off.
    Run(1.5);
  }
  // The seated picture has light parts, 3 + 10 + 4 * 2 = 21 in all, and the torso drag from the
  // character's own fields. The head collider is left out on purpose: it is on after creation but
  // still off for half a second after a put-back, so each test checks it itself.
  void ExpectOnTheBike() {
    EXPECT_TRUE(rider->IsConnectedToBike());
    for (engine::Joint2D* j : Connections(*rider)) {
      // A failed ASSERT leaves this helper, not the calling test; it is here to guard the
      // dereferences below.
      ASSERT_NE(j, nullptr);
      EXPECT_TRUE(j->enabled()) << j->gameObject().name;
      EXPECT_EQ(j->connectedBody(), bike->BikeBody.Get()) << j->gameObject().name;
    }
    for (const auto& c : rider->BodyPartColliders()) EXPECT_FALSE(c->enabled()) << c->gameObject().name;
    ExpectMasses(MassesOf(*rider), {3, 10, 2, 2, 2, 2});
    EXPECT_FLOAT_EQ(rider->TorsoBody->drag(), rider->TorsoLinearDrag);
    EXPECT_FLOAT_EQ(rider->TorsoBody->angularDrag(), rider->TorsoAngularDrag);
  }
  // The loose picture has heavier parts, 4 + 50 + 4 * 5 = 74 in all, and a fixed torso drag. The
  // head collider is not one of the six body part colliders: it goes off while they come on.
  void ExpectOffTheBike() {
    EXPECT_FALSE(rider->IsConnectedToBike());
    for (engine::Joint2D* j : Connections(*rider)) EXPECT_FALSE(j->enabled()) << j->gameObject().name;
    // The count is pinned first because the loop below would pass on an empty list without
    // checking a thing.
    ASSERT_EQ(rider->BodyPartColliders().size(), 6u);
    for (const auto& c : rider->BodyPartColliders()) EXPECT_TRUE(c->enabled()) << c->gameObject().name;
    EXPECT_FALSE(rider->headCollider->enabled());
    ExpectMasses(MassesOf(*rider), {4, 50, 5, 5, 5, 5});
    EXPECT_FLOAT_EQ(rider->TorsoBody->drag(), 0.1f);
    EXPECT_FLOAT_EQ(rider->TorsoBody->angularDrag(), 0.3f);
  }
  BikeAndCharacter* root = nullptr;
  Character* rider = nullptr;
  Bike* bike = nullptr;
};

TEST_F(RiderCrashTest, CreationTakesTheConfiguredMassesAndRemembersThem) {
  ExpectOnTheBike();
  // These fields keep the riding masses apart from the bodies' own, which a throw-off raises to 4,
  // 50 and 5.
  EXPECT_FLOAT_EQ(rider->HeadBodyMass, 3.0f);
  EXPECT_FLOAT_EQ(rider->TorsoBodyMass, 10.0f);
  EXPECT_FLOAT_EQ(rider->LowerLegBodyMass, 2.0f);
  EXPECT_TRUE(rider->headCollider->enabled());
}

TEST_F(RiderCrashTest, ThrowOffLetsGoMakesALooseRagdollAndStopsTheBikesInput) {
  GlobalValuesManager::isSpeedUp = true;
  Frames(2);
  ASSERT_TRUE(bike->isSpeedingUp);
  const glm::vec2 before = rider->TorsoBody->velocity();
  root->DisconnectCharacterFromBike(bike, rider, false);
  ExpectOffTheBike();
  // No frame has run since the throw-off and the throttle flag is still held, so the call itself
  // must have cleared the bike's input.
  EXPECT_FALSE(bike->isSpeedingUp);
  EXPECT_EQ(rider->memoryOfBodyparts.size(), 6u);
  // Only the shift of the centre of mass as the colliders come on; no push.
  EXPECT_LT(glm::length(rider->TorsoBody->velocity() - before), 0.5f) << "no impulse asked for";
  EXPECT_FALSE(root->isDead) << "only AI riders are marked dead";
  Run(3.0);
  EXPECT_FALSE(rider->IsConnectedToBike()) << "nothing but a put-back ties the rider on again";
}

// Both velocities are read without a frame in between, so gravity and drag play no part. The order
// inside the throw-off matters: the torso must already weigh 50 when it is pushed, since its
// riding mass of 10 would give a kick of (50, 100) and not (10, 20).
TEST_F(RiderCrashTest, ThrowOffWithImpulsePushesTheTorsoAndShowsTheWreck) {
  ASSERT_TRUE(root->explosionEffect && root->smokeEffect);
  EXPECT_FALSE(root->explosionEffect->activeSelf());
  const glm::vec2 before = rider->TorsoBody->velocity();
  root->DisconnectCharacterFromBike(bike, rider, true);
  const glm::vec2 kick = rider->TorsoBody->velocity() - before;
  // 50 kg torso, (500, 1000) N·s; the colliders coming on shift its centre a little.
  EXPECT_NEAR(kick.x, 500.0f / 50.0f, 0.05f);
  EXPECT_NEAR(kick.y, 1000.0f / 50.0f, 0.05f);
  EXPECT_TRUE(root->explosionEffect->activeSelf());
  EXPECT_TRUE(root->smokeEffect->activeSelf());
  root->ConnectCharacterToBike(bike, rider);
  EXPECT_FALSE(root->smokeEffect->activeSelf());
}

TEST_F(RiderCrashTest, AnUnassignedExplosionIsSkipped) {
  // This drops the reference on the root, so the throw-off has to get past the missing effect and
  // still show the smoke.
  root->explosionEffect.Reset();
  root->DisconnectCharacterFromBike(bike, rider, true);
  EXPECT_FALSE(rider->IsConnectedToBike());
  EXPECT_TRUE(root->smokeEffect->activeSelf());
}

TEST_F(RiderCrashTest, PutBackRestoresTheRidingStateAndReArmsTheHeadHalfASecondLater) {
  root->DisconnectCharacterFromBike(bike, rider, true);
  Run(2.0);
  root->ConnectCharacterToBike(bike, rider);
  ExpectOnTheBike();
  EXPECT_TRUE(rider->memoryOfBodyparts.empty());
  EXPECT_FALSE(rider->headCollider->enabled());
  // The two runs close in on the half second: still off after 0.45 s, on after 0.55 s.
  Run(0.45);
  EXPECT_FALSE(rider->headCollider->enabled());
  Run(0.1);
  EXPECT_TRUE(rider->headCollider->enabled());
}

// Positions are compared in the bike's own space, so it does not matter where the bike stands. A
// put-back that restored world positions would fail once the bike is raised to 3 and turned by 90
// degrees.
TEST_F(RiderCrashTest, PutBackSeatsTheRiderWhereItWasOnTheBikeEvenWhenTheBikeTurnedMeanwhile) {
  std::vector<glm::vec3> seated;
  for (engine::GameObject* part : rider->BodyPartObjects()) {
    seated.push_back(bike->transform().InverseTransformPoint(part->transform().position()));
  }
  root->DisconnectCharacterFromBike(bike, rider, true);
  Run(1.5);
  // The bike is lifted and turned on its side before the rider comes back.
  bike->transform().SetPositionAndRotation({bike->transform().position().x, 3.0f, 0.0f},
                                           engine::QuatFromEuler({0.0f, 0.0f, 90.0f}));
  // The revive point is set to where the bike already stands, so that the put-back does not carry
  // it off to another place.
  root->revivePoint = bike->transform().localPosition();
  root->ConnectCharacterToBike(bike, rider);
  const auto parts = rider->BodyPartObjects();
  ASSERT_EQ(parts.size(), seated.size());
  for (size_t i = 0; i < parts.size(); ++i) {
    const glm::vec3 p = bike->transform().InverseTransformPoint(parts[i]->transform().position());
    EXPECT_NEAR(p.x, seated[i].x, 1e-3f) << parts[i]->name;
    EXPECT_NEAR(p.y, seated[i].y, 1e-3f) << parts[i]->name;
  }
  // The joints then hold a rider that already sits right: nothing is yanked apart.
  Frames(3);
  // Physics has now moved the parts a little, so the bound widens from 0.001 per axis to a
  // distance of 0.2 in the plane.
  for (size_t i = 0; i < parts.size(); ++i) {
    const glm::vec3 p = bike->transform().InverseTransformPoint(parts[i]->transform().position());
    EXPECT_LT(glm::length(glm::vec2(p) - glm::vec2(seated[i])), 0.2f) << parts[i]->name;
  }
}

struct RevivePlace {
  const char* name;
  glm::vec3 checkpoint;  // the player's last checkpoint, (0,0,0) for none
  glm::vec3 own;         // the root's own revive point
  glm::vec3 expected;
};

// ContinueGame takes the global checkpoint unless it is (0, 0, 0), which stands for none, and then
// falls back on the root's own point. In the last row (20, 2, 0) therefore beats (4, 1, 0).
TEST_F(RiderCrashTest, PlayerComesBackAtTheLastCheckpointOrTheRootsOwnPoint) {
  const RevivePlace cases[] = {
      {"no checkpoint: the level start", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
      {"no checkpoint, own point set", {0, 0, 0}, {4, 1, 0}, {4, 1, 0}},
      {"a checkpoint wins", {20, 2, 0}, {4, 1, 0}, {20, 2, 0}},
  };
  for (const RevivePlace& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalValuesManager::revivePoint = c.checkpoint;
    root->revivePoint = c.own;
    root->DisconnectCharacterFromBike(bike, rider, false);
    Run(0.5);
    root->ContinueGame();
    // Read before another frame runs, since the bike would start to fall from the revive point and
    // miss the tight tolerance.
    const glm::vec3 p = bike->transform().localPosition();
    EXPECT_NEAR(p.x, c.expected.x, 1e-4f);
    EXPECT_NEAR(p.y, c.expected.y, 1e-4f);
    EXPECT_TRUE(rider->IsConnectedToBike());
    Run(1.0);
  }
}

TEST_F(RiderCrashTest, RepeatedThrowOffsAndPutBacksChangeNothingMore) {
  root->DisconnectCharacterFromBike(bike, rider, false);
  // This is a copy, so it still holds the poses of the first throw-off when the live map is
  // compared with it below.
  const auto memory = rider->memoryOfBodyparts;
  // The rider must fall for a while, or a pose stored again would equal the first one and the
  // check could not tell.
  Run(0.5);
  root->DisconnectCharacterFromBike(bike, rider, true);
  EXPECT_EQ(rider->memoryOfBodyparts.size(), memory.size());
  for (const auto& [part, rel] : memory) {
    // at() throws for a part that is gone, so together with the equal sizes this also proves that
    // the same parts are stored.
    EXPECT_EQ(rider->memoryOfBodyparts.at(part).position, rel.position) << "a second throw-off re-stored the pose";
  }
  EXPECT_FALSE(root->explosionEffect->activeSelf()) << "no wreck for a rider already off";

  root->ConnectCharacterToBike(bike, rider);
  Run(1.0);
  // A point far from the bike: had the call done a full put-back, the bike would now stand at x =
  // 30.
  root->revivePoint = {30, 0, 0};
  root->ConnectCharacterToBike(bike, rider);
  EXPECT_NE(bike->transform().localPosition().x, 30.0f) << "a rider already on was moved";
}

// The put-back makes the head due 0.5 s later. The second throw-off comes at 0.2 s and the clock
// then runs to 1.2 s, well past that moment, so a re-arm that was not cancelled would show.
TEST_F(RiderCrashTest, AThrowOffRightAfterAPutBackKeepsTheHeadDisarmed) {
  root->DisconnectCharacterFromBike(bike, rider, false);
  Run(0.5);
  root->ConnectCharacterToBike(bike, rider);
  Run(0.2);
  root->DisconnectCharacterFromBike(bike, rider, false);
  Run(1.0);
  EXPECT_FALSE(rider->headCollider->enabled()) << "the pending re-arm fired on a rider lying on the ground";
}

// The flag follows the throw-off and the put-back, and a put-back clears it even when the rider is
// already seated and nothing else is left to do.
TEST_F(RiderCrashTest, AiRidersAreMarkedDeadWhileOff) {
  BikeAndCharacter* ai = RootOf(Spawn("Prefabs/Riders/EnemyPurple", {10.0f, 1.5f}));
  ASSERT_TRUE(ai);
  Run(1.0);
  ai->DisconnectCharacterFromBike(ai->Bike.Get(), ai->Character.Get(), true);
  EXPECT_TRUE(ai->isDead);
  EXPECT_FALSE(ai->Character->IsConnectedToBike());
  ai->ConnectCharacterToBike(ai->Bike.Get(), ai->Character.Get());
  EXPECT_FALSE(ai->isDead);
  // Already on the bike: only the flag changes.
  ai->isDead = true;
  ai->ConnectCharacterToBike(ai->Bike.Get(), ai->Character.Get());
  EXPECT_FALSE(ai->isDead);
}

// The rider is thrown off without the impulse first, so that the torso has its loose mass of 50.
// From a standstill the push of BaoZha is then the whole velocity: 500 / 50 = 10 and 1000 / 50 =
// 20.
TEST_F(RiderCrashTest, StopMovementAndBaoZha) {
  root->DisconnectCharacterFromBike(bike, rider, false);
  Run(0.3);
  rider->StopMovement();
  for (engine::Rigidbody2D* b : rider->BodyParts()) {
    EXPECT_EQ(b->velocity(), glm::vec2(0.0f));
    EXPECT_EQ(b->angularVelocity(), 0.0f);
  }
  rider->BaoZha();
  EXPECT_NEAR(rider->TorsoBody->velocity().x, 10.0f, 1e-3f);
  EXPECT_NEAR(rider->TorsoBody->velocity().y, 20.0f, 1e-3f);
}

}  // namespace
