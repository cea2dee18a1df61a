/*
 * Checks how a bike turns controls, ground contact and tuning into motion: input state, motor,
 * boost, brakes, holding on a slope, centre of mass, sensors, suspension and setup at creation.
 * Tests build ground and a rider, usually let the bike settle, then either call the bike's setters
 * or hold HUD controls that reach it as frames run. Time advances by 1/60 s frames, or by a 0.02 s
 * tick where exactly one physics step matters. Tests that loop over several setups tear the
 * fixture down and set it up again, so no state passes from one case to the next.
 */
#include "tests/game/riding/bike_fixture.h"

#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "game/riding/bike_assembly_info.h"

#include <cmath>

namespace {

// An assembly root that says which garage bike it is and who rides it.
class FakeAssembly final : public engine::Component, public BikeAssemblyInfo {
 public:
  int index = 0;
  bool enemy = false;
  int GetbikeIndex() override { return index; }
  bool IsEnemyAssembly() const override { return enemy; }
};

}  // namespace

class BikeRideTest : public BikeTest {
 protected:
  // A rig rider whose root tells the bike it is garage bike `index`.
  Bike* AssemblyRider(int index, bool enemy, bool perModel = true) {
    // index and enemy are filled in only after AddComponent, so the whole assembly is built in one
    // scope. It closes on return, when both already hold their final values.
    engine::Runtime::ConstructionScope scope(*rt);
    content::riders::RigRiderOptions o;
    o.bike.perModelConfigs = perModel;
    o.bike.layer = enemy ? engine::Layers::Enemy : engine::Layers::Player;
    root = content::riders::BuildRigRider({0.0f, 0.05f}, o);
    auto* info = root->AddComponent<FakeAssembly>();
    info->index = index;
    info->enemy = enemy;
    bike = root->transform().Find("Bike")->gameObject().GetComponent<Bike>();
    return bike;
  }
};

// --- Input properties ------------------------------------------------------------------

TEST_F(BikeRideTest, SettersFollowTheTable) {
  Ground(-50.0f, 50.0f);
  Rider();
  Frames(1);
  Bike& b = *bike;

  // No frame runs between these calls, so what is read back is the work of the setters alone and
  // not of the HUD controls.
  b.IsBraking(true);
  EXPECT_TRUE(b.IsBraking());
  // Throttle clears the brake; the brake clears the throttle.
  b.IsSpeedingUp(true);
  EXPECT_TRUE(b.IsSpeedingUp());
  EXPECT_FALSE(b.IsBraking());
  b.IsBraking(true);
  EXPECT_FALSE(b.IsSpeedingUp());
  b.IsGas(true);
  EXPECT_TRUE(b.IsGas());
  EXPECT_FALSE(b.IsBraking());
  b.IsGas(false);
  EXPECT_FALSE(b.isGas);

  b.IsRotatingCW(true);
  // Lean forward is -2 and lean back is +2. Pressing one while the other is on replaces it, so the
  // two never add up to 0.
  EXPECT_EQ(b.rotationDirection, -2);
  EXPECT_TRUE(b.rotationInAirASR.On);
  b.IsRotatingCCW(true);
  EXPECT_EQ(b.rotationDirection, 2);
  EXPECT_FALSE(b.IsRotatingCW());
  EXPECT_TRUE(b.IsRotatingCCW());
  // A release that is no change does nothing: lean forward is already off.
  b.IsRotatingCW(false);
  EXPECT_EQ(b.rotationDirection, 2);
  b.IsRotatingCCW(false);
  EXPECT_EQ(b.rotationDirection, 0);
  EXPECT_FALSE(b.rotationInAirASR.On);
}

// Hud takes throttle, brake, lean forward, lean back and boost, in that order. Since each setter
// clears its opposite, the order in which the root writes them decides who wins when both of a
// pair are held.
TEST_F(BikeRideTest, TheRootsOrderResolvesBothHeldPairs) {
  Ground(-50.0f, 50.0f);
  Rider();
  // Throttle with brake: throttle wins. Both leans: lean back wins.
  Hud(true, true, true, true);
  Frames(3);
  EXPECT_TRUE(bike->isSpeedingUp);
  EXPECT_FALSE(bike->isBraking);
  EXPECT_TRUE(bike->isRotatingCCW);
  EXPECT_FALSE(bike->isRotatingCW);
  EXPECT_EQ(bike->rotationDirection, 2);
  // Letting go of lean back with lean forward still held leans forward.
  Hud(true, true, true, false);
  Frames(1);
  // Lean back had cleared the lean forward flag, yet one frame is enough to restore it, because
  // the held control is written to the bike again.
  EXPECT_EQ(bike->rotationDirection, -2);
  EXPECT_TRUE(bike->isRotatingCW);
}

TEST_F(BikeRideTest, LastInputTimeFollowsEveryTrueWrite) {
  Ground(-50.0f, 50.0f);
  Rider();
  Run(0.5);
  bike->IsSpeedingUp(true);
  const float first = bike->lastInputTime;
  EXPECT_NEAR(first, engine::Time::realtimeSinceStartup(), 1e-4f);
  Run(0.5);
  // Writing the same value again still counts as input.
  bike->IsSpeedingUp(true);
  // The two writes are half a second apart; the tolerance of 0.02 s leaves room for about one
  // frame of rounding in Run.
  EXPECT_NEAR(bike->lastInputTime - first, 0.5f, 0.02f);
  const float stamp = bike->lastInputTime;
  Run(0.5);
  bike->IsSpeedingUp(false);
  bike->IsBraking(false);
  // Writing false is a release and leaves the stamp alone, even though half a second has gone by.
  EXPECT_FLOAT_EQ(bike->lastInputTime, stamp);
}

TEST_F(BikeRideTest, StopAllInputLeavesNoLeanBehind) {
  Ground(-50.0f, 50.0f);
  Rider();
  Settle();
  bike->IsSpeedingUp(true);
  bike->IsGas(true);
  bike->IsRotatingCCW(true);
  Frames(1);
  bike->StopAllInput();
  // The flags alone are not enough: rotationDirection is a separate field that feeds the lean
  // torque, so it is checked on its own below.
  EXPECT_FALSE(bike->isSpeedingUp || bike->isGas || bike->isBraking || bike->isRotatingCW || bike->isRotatingCCW);
  // With nobody holding anything afterwards, the riderless bike does not keep twisting.
  EXPECT_EQ(bike->rotationDirection, 0);
  EXPECT_FALSE(bike->rotationInAirASR.On);
  Run(1.0);
  EXPECT_FLOAT_EQ(bike->nextNormalizedInputTorque, 0.0f);
  // A direction left at 2 would go on twisting the bike through this second; it has to stay within
  // 5 degrees of level.
  EXPECT_LT(std::fabs(Angle()), 5.0f);
}

TEST_F(BikeRideTest, OnTheGroundALeanIsFullAtOnceAndGoneAtOnce) {
  Ground(-50.0f, 50.0f);
  Rider();
  Settle();
  Hud(false, false, true);
  Frames(1);
  // The torque input equals rotationDirection after one frame, so there is no build-up on the
  // ground.
  EXPECT_FLOAT_EQ(bike->nextNormalizedInputTorque, -2.0f);
  Hud(false);
  Frames(1);
  EXPECT_FLOAT_EQ(bike->nextNormalizedInputTorque, 0.0f);
}

// --- Motor, boost, brakes -------------------------------------------------------------

TEST_F(BikeRideTest, MotorSpeedClimbsWhileDrivingAndFallsTwiceAsFastWithout) {
  Ground(-50.0f, 400.0f);
  Rider();
  Settle();
  const float inc = bike->configMotorSpeedIncrement;
  Hud(true);
  Frames(1);
  // Read after one frame of throttle, so the count below starts with the motor already driving.
  const float start = bike->motorSpeed;
  Frames(6);  // five physics steps
  // Six frames last 0.1 s, which is five steps of 0.02 s, each adding one increment.
  EXPECT_NEAR(bike->motorSpeed - start, 5.0f * inc, 1.0f);
  EXPECT_TRUE(bike->BackWheelJoint->useMotor());
  // motorSpeed is kept positive and negated for the joint: a wheel turning clockwise, the negative
  // direction, rolls the bike towards +x.
  EXPECT_FLOAT_EQ(bike->BackWheelJoint->motor().motorSpeed, -bike->motorSpeed);
  EXPECT_FLOAT_EQ(bike->BackWheelJoint->motor().maxMotorTorque, bike->configMaxMotorTorque);
  EXPECT_GT(bike->nextMotorSpeedIncrement, 0.0f);
  Run(1.9);
  // The motor stops pulling at top speed, so the check for full motor speed only means something
  // while the bike is still slower than that.
  ASSERT_LT(bike->Velocity(), bike->configMaxVelocity);
  EXPECT_FLOAT_EQ(bike->motorSpeed, bike->configMaxMotorSpeed);
  Hud(false);
  Frames(1);
  const float top = bike->motorSpeed;
  Frames(6);
  // The same five steps now take off two increments each, ten in all.
  EXPECT_NEAR(top - bike->motorSpeed, 10.0f * inc, 1.0f);
  EXPECT_FALSE(bike->BackWheelJoint->useMotor());
  Run(3.0);
  // The fall ends at exactly zero; it does not run on into reverse.
  EXPECT_FLOAT_EQ(bike->motorSpeed, 0.0f);
}

TEST_F(BikeRideTest, InTheAirTheMotorDoesNotDrive) {
  Ground(-50.0f, 50.0f);
  Rider(0.0f, 30.0f);
  Hud(true);
  // Half a second of falling covers little more than a metre of the 30, so the wheels stay clear
  // of the ground throughout.
  Run(0.5);
  ASSERT_FALSE(bike->IsTouchingGround());
  EXPECT_FALSE(bike->BackWheelJoint->useMotor());
  // Throttle in the air counts as not driving: the increment is negative, and a motor speed that
  // is already 0 stays there.
  EXPECT_LT(bike->nextMotorSpeedIncrement, 0.0f);
  EXPECT_FLOAT_EQ(bike->motorSpeed, 0.0f);
}

TEST_F(BikeRideTest, ABoostGivesFourImpulsesAtFiftyStepsASecond) {
  // The preferences live in memory for this test and are in place before the manager is created;
  // the last line takes them away again.
  engine::PlayerPrefs::Use(engine::PrefsStore::CreateInMemory());
  auto* globals = engine::GameObject::Create("GlobalValuesManager")->AddComponent<GlobalValuesManager>();
  ASSERT_EQ(GlobalValuesManager::instance.Get(), globals);
  Ground(-50.0f, 400.0f);
  Rider();
  Settle();
  // The 21 added to the three bike bodies stands for the rider, who is carried along and shares
  // the impulses.
  const float mass = bike->BikeBody->mass() + bike->FrontWheelBody->mass() + bike->BackWheelBody->mass() + 21.0f;
  const float before = bike->Velocity();
  // 0.08 s at 0.02 s a step lasts four steps, so four impulses are expected.
  globals->boostTimer = 0.08f;
  GlobalValuesManager::IsGas = true;
  // A tick of zero length lets the frame logic see the boost flag without using up any of the
  // timer.
  rt->Tick(0.0);
  int steps = 0;
  // The limit of six ends the loop even if the timer never runs down; the step count then fails
  // the test.
  for (int i = 0; i < 6 && globals->boostTimer > 0.0f; ++i) {
    rt->Tick(0.02);
    ++steps;
  }
  EXPECT_EQ(steps, 4);
  EXPECT_LE(globals->boostTimer, 1e-6f);
  // 4 × 500 N·s shared by the whole bike and its rider.
  const float gained = bike->Velocity() - before;
  EXPECT_NEAR(gained, 4.0f * 500.0f / mass, 1.5f);
  rt->Tick(0.02);
  const float afterBoost = bike->Velocity();
  rt->Tick(0.02);
  // With the timer used up, a further step must leave the speed nearly unchanged, so no fifth
  // impulse arrives.
  EXPECT_NEAR(bike->Velocity(), afterBoost, 0.3f);
  engine::PlayerPrefs::Use(nullptr);
}

TEST_F(BikeRideTest, BrakeKicksOnceEarlyAndOnlyOnTheGroundAtSpeed) {
  Ground(-50.0f, 600.0f);
  Rider();
  Settle();
  Hud(true);
  ASSERT_TRUE(RunUntil([&] { return bike->Velocity() > 12.0f; }, 10.0));
  Hud(false);
  Run(0.3);
  const float coasting = bike->Velocity();
  Run(0.2);
  // Speed lost by coasting for 0.2 s. The brake is measured over the same time, so the two losses
  // compare directly.
  const float coastLoss = coasting - bike->Velocity();
  Hud(false, true);
  const float atBrake = bike->Velocity();
  Run(0.2);
  const float kick = atBrake - bike->Velocity();
  EXPECT_GT(kick, coastLoss + 0.3f);
  // The upper limit shows that the kick is a single short one and not a force that lasts as long
  // as the brake is held.
  EXPECT_LT(kick, 2.0f);
  // After the first 15 % of the attack there is no further kick: just rolling.
  const float later = bike->Velocity();
  Run(0.2);
  EXPECT_LT(later - bike->Velocity(), 0.15f);
  EXPECT_FLOAT_EQ(bike->nextMotorSpeedIncrement, 0.0f);

  // In the air the brake kicks nothing.
  TearDown();
  SetUp();
  Ground(-50.0f, 50.0f);
  Rider(0.0f, 40.0f);
  Frames(2);
  // All three bodies get the same speed, otherwise the joints would pull them together and change
  // vx without any braking.
  bike->BikeBody->SetVelocity({10.0f, 0.0f});
  bike->FrontWheelBody->SetVelocity({10.0f, 0.0f});
  bike->BackWheelBody->SetVelocity({10.0f, 0.0f});
  Frames(1);
  const float vx = bike->BikeBody->velocity().x;
  Hud(false, true);
  Run(0.2);
  EXPECT_NEAR(bike->BikeBody->velocity().x, vx, 0.05f);
}

TEST_F(BikeRideTest, StoppedOnASlopeTheWheelsHoldUntilThrottle) {
  // A 12 degree hill: the bike put down facing up it rolls back, then holds.
  engine::GameObject* hill = engine::GameObject::Create("Hill");
  hill->SetLayer(engine::Layers::Ground);
  engine::EdgeCollider2DDef def;
  // The height at x is x times tan 12°, so the edge runs through the origin and ends about 12.75 m
  // down on the left and up on the right.
  def.points = {{-60.0f, -60.0f * std::tan(glm::radians(12.0f))}, {60.0f, 60.0f * std::tan(glm::radians(12.0f))}};
  def.friction = 0.6f;
  hill->AddComponent<engine::EdgeCollider2D>(def);
  {
    engine::Runtime::ConstructionScope scope(*rt);
    Rider(0.0f, 0.3f);
    // Turned inside the construction scope, so the bike starts out parallel to the slope instead
    // of dropping onto it level.
    root->transform().SetEulerAngles({0.0f, 0.0f, 12.0f});
  }
  Run(3.0);
  EXPECT_LT(bike->Velocity(), 0.3f);
  EXPECT_TRUE(bike->FrontWheelBody->freezeRotation());
  EXPECT_TRUE(bike->BackWheelBody->freezeRotation());
  // Both stamps use the same real-time clock: the bike rolled back after the last input. The
  // throttle further down is a newer input, and the wheels turn freely again.
  EXPECT_GT(bike->lastRollBackTime, bike->lastInputTime);
  const glm::vec2 held = Position();
  Run(2.0);
  EXPECT_LT(glm::length(Position() - held), 0.2f);

  Hud(true);
  Frames(2);
  EXPECT_FALSE(bike->FrontWheelBody->freezeRotation());
  EXPECT_FALSE(bike->BackWheelBody->freezeRotation());
  Run(1.0);
  EXPECT_GT(Position().x, held.x + 1.0f);

  // Switched off, the bike just rolls back down.
  Hud(false);
  bike->AutoBrakeAtLowSpeed = false;
  // The bike may still coast uphill after the throttle is released, so the roll down is measured
  // from the highest point reached, not from where it was let go.
  float highest = Position().x;
  for (int i = 0; i < 7 * 60; ++i) {
    Frames(1);
    highest = std::max(highest, Position().x);
  }
  EXPECT_FALSE(bike->BackWheelBody->freezeRotation());
  EXPECT_LT(Position().x, highest - 5.0f);
}

TEST_F(BikeRideTest, RollBackIsNotedOnlyOnTheGround) {
  Ground(-50.0f, 50.0f);
  Rider();
  Settle();
  // Wipes any roll-back noted while settling, so the stamp checked below can only come from the
  // push.
  bike->lastRollBackTime = 0.0f;
  Frames(1);
  // Pushed backwards on the ground: a roll-back begins.
  for (engine::Rigidbody2D* b : {bike->BikeBody.Get(), bike->FrontWheelBody.Get(), bike->BackWheelBody.Get()}) {
    b->SetVelocity({-1.0f, 0.0f});
  }
  // The last remembered velocity is set to point forward, so the next step sees the change from
  // forward to backward that starts a roll-back.
  bike->tmpLastVelocityVectorLocal = {1.0f, 0.0f};
  Frames(2);
  EXPECT_NEAR(bike->lastRollBackTime, engine::Time::realtimeSinceStartup(), 0.05f);
  // The remembered velocity has been replaced by the new, backward one, ready for the next
  // comparison.
  EXPECT_LT(bike->tmpLastVelocityVectorLocal.x, 0.0f);
}

// --- Body, sensors, centre of mass, suspension ----------------------------------------

TEST_F(BikeRideTest, CentreOfMassMovesBetweenGroundAndAir) {
  Ground(-50.0f, 50.0f);
  Rider();
  Settle();
  ASSERT_TRUE(bike->IsTouchingGround());
  // The markers are in frame units; the body works in metres at the game's scale.
  const glm::vec3 marker = bike->CenterOfMass->transform().localPosition();
  // A marker at 0.2 in frame units therefore lies at 0.3 m on the body.
  EXPECT_NEAR(bike->centerOfMassPos.x, marker.x * 1.5f, 1e-4f);
  EXPECT_NEAR(bike->centerOfMassPos.y, marker.y * 1.5f, 1e-4f);
  EXPECT_NEAR(glm::length(bike->BikeBody->centerOfMass() - bike->centerOfMassPos), 0.0f, 1e-4f);
  bike->transform().SetPosition({0.0f, 30.0f, 0.0f});
  // After the jump upwards the sensors need physics steps to lose the ground before the bike
  // switches to its air centre of mass.
  Frames(4);
  ASSERT_FALSE(bike->IsTouchingGround());
  EXPECT_NEAR(glm::length(bike->BikeBody->centerOfMass() - bike->centerOfMassInAirPos), 0.0f, 1e-4f);
}

TEST_F(BikeRideTest, ReadOutsMatchTheFrame) {
  Ground(-50.0f, 50.0f);
  Rider();
  Settle();
  bike->BikeBody->SetRotation(200.0f);
  // The slope is a signed angle: 200 - 360 = -160. It is read straight from the body, with no tick
  // needed, while bikeRotationAngle below is refreshed by a step and stays at 200.
  EXPECT_NEAR(bike->SlopeInDegrees(), -160.0f, 1e-3f);
  rt->Tick(0.02);
  EXPECT_NEAR(bike->bikeRotationAngle, 200.0f, 1e-3f);
  EXPECT_EQ(bike->bikeRotationHalf, 2);
  bike->BikeBody->SetRotation(300.0f);
  rt->Tick(0.02);
  // The tolerance is wider here because the bike can turn a little during the step itself.
  EXPECT_NEAR(bike->bikeRotationAngle, 300.0f, 1.0f);
  EXPECT_EQ(bike->bikeRotationHalf, 1);
  bike->BikeBody->SetVelocity({3.0f, 4.0f});
  EXPECT_FLOAT_EQ(bike->Velocity(), 5.0f);
}

TEST_F(BikeRideTest, GroundSensorsIgnoreLevelTriggersButNotSolids) {
  // The bike hangs weightless in a boost pad's trigger on "Default".
  engine::GameObject* pad = engine::GameObject::Create("Pad");
  engine::BoxCollider2DDef box;
  box.size = {10.0f, 3.0f};
  box.isTrigger = true;
  pad->transform().SetPosition({0.0f, 1.0f, 0.0f});
  auto* padCollider = pad->AddComponent<engine::BoxCollider2D>(box);
  Rider(0.0f, 0.5f);
  Frames(1);
  for (auto* body : root->GetComponentsInChildren<engine::Rigidbody2D>()) {
    // There is no ground in this test; without gravity the bike hovers inside the pad, which
    // reaches from -0.5 to 2.5 in height.
    body->SetGravityScale(0.0f);
    body->SetVelocity({0.0f, 0.0f});
  }
  Frames(5);
  // The sensor really does overlap the pad, so the missing ground contact comes from ignoring
  // triggers and not from a miss.
  ASSERT_TRUE(bike->FrontWheelGroundTouchTrigger->sensor->IsTouching(*padCollider));
  EXPECT_FALSE(bike->IsTouchingGround());

  // The same block made solid on "Default" holds a wheel up: it is ground.
  padCollider->SetIsTrigger(false);
  bool changed = false;
  for (int i = 0; i < 4; ++i) {
    rt->Tick(0.02);
    // HasChanged is set only for the step in which contact changes, so it is gathered over several
    // steps instead of read once at the end.
    changed |= bike->FrontWheelGroundTouchTrigger->HasChanged;
  }
  EXPECT_TRUE(bike->IsFrontTouchingGround());
  EXPECT_TRUE(bike->IsBackTouchingGround());
  EXPECT_TRUE(changed);
  rt->Tick(0.02);
  EXPECT_FALSE(bike->FrontWheelGroundTouchTrigger->HasChanged);

  // Nothing on the player's own layer counts.
  pad->SetLayer(engine::Layers::Player);
  Frames(3);
  EXPECT_FALSE(bike->IsTouchingGround());
}

TEST_F(BikeRideTest, BottomingTheForkSwapsTheFrameColliders) {
  Ground(-50.0f, 50.0f);
  Rider();
  Settle();
  EXPECT_TRUE(bike->BikeBodyDefaultColliders[0]->enabled());
  EXPECT_FALSE(bike->BikeBodySuspensionMaxedColliders[0]->enabled());
  // Shove the front wheel up into the frame, as a hard landing on it would.
  const glm::vec3 pushed = bike->FrontWheel->transform().localPosition() + glm::vec3(0.0f, 0.4f, 0.0f);
  bike->FrontWheel->transform().SetLocalPosition(pushed);
  rt->Tick(0.02);
  // The wheel was raised by 0.4, past the 0.33 at which the frame colliders are swapped.
  EXPECT_GT(glm::length(bike->frontWheelVectorToDefault), 0.33f);
  EXPECT_FALSE(bike->BikeBodyDefaultColliders[0]->enabled());
  EXPECT_TRUE(bike->BikeBodySuspensionMaxedColliders[0]->enabled());
  // One second lets the suspension push the wheel back out, which must undo the swap.
  Run(1.0);
  EXPECT_TRUE(bike->BikeBodyDefaultColliders[0]->enabled());
  EXPECT_FALSE(bike->BikeBodySuspensionMaxedColliders[0]->enabled());

  // With the helper off the colliders stay as they are.
  bike->SuspensionImpactHelp = false;
  bike->FrontWheel->transform().SetLocalPosition(pushed);
  rt->Tick(0.02);
  EXPECT_TRUE(bike->BikeBodyDefaultColliders[0]->enabled());
}

TEST_F(BikeRideTest, SwingArmPointsAtTheBackWheel) {
  Ground(-50.0f, 50.0f);
  Rider();
  Settle();
  auto check = [&] {
    const glm::vec3 arm = bike->BikeBack->transform().localPosition();
    const glm::vec3 wheel = bike->BackWheel->transform().localPosition();
    const glm::vec2 toWheel = glm::normalize(glm::vec2(wheel - arm));
    // The arm is drawn along -x; turned by its z angle it must run at the wheel.
    const float z = glm::radians(bike->BikeBack->transform().localEulerAngles().z);
    const glm::vec2 along(-std::cos(z), -std::sin(z));
    // Both vectors have length 1, so the dot product is 1 only if they point the same way; an arm
    // turned the wrong way round would give -1. At z = 0 the arm points straight back, (-1, 0).
    EXPECT_NEAR(glm::dot(along, toWheel), 1.0f, 1e-4f);
  };
  check();
  bike->BackWheel->transform().SetLocalPosition(bike->BackWheel->transform().localPosition() +
                                                glm::vec3(0.0f, 0.25f, 0.0f));
  // One frame must be enough for the arm to follow the wheel's new position.
  Frames(1);
  check();
}

// --- Configuration at creation --------------------------------------------------------

TEST_F(BikeRideTest, EachGarageBikeRidesOnItsOwnTuning) {
  for (int index : {0, 3, 4}) {
    TearDown();
    SetUp();
    Ground(-50.0f, 50.0f);
    AssemblyRider(index, false);
    Frames(1);
    const auto expected = engine::Resources::Load<BikeConfig>(BikeConfig::ResourcePath(index));
    EXPECT_EQ(bike->Config, expected) << index;
    EXPECT_FLOAT_EQ(bike->configMaxVelocity, expected->BikeMaxVelocity);
    EXPECT_FLOAT_EQ(bike->configMaxMotorTorque, expected->BikeMaxMotorTorque);
    EXPECT_FLOAT_EQ(bike->BikeBody->mass(), expected->BikeBodyMass);
    EXPECT_FLOAT_EQ(bike->FrontWheelBody->mass(), expected->BikeFrontWheelMass);
    EXPECT_FLOAT_EQ(bike->BackWheelBody->mass(), expected->BikeBackWheelMass);
    EXPECT_FLOAT_EQ(bike->BikeBody->angularDrag(), expected->BikeAngularDrag);
  }
}

TEST_F(BikeRideTest, RaceTorqueBonusByBikeAndRider) {
  // Each bonus is written as the bike's part plus the rider's part. In a race a player adds 120
  // and an AI 100, so bike 1 with a player gets 30 + 120 = 150. Bikes 0 and 7 have no part of
  // their own, and outside a race there is no bonus.
  struct Case {
    int index;
    bool enemy;
    bool race;
    float bonus;
  };
  const Case cases[] = {{4, false, true, 100 + 120}, {2, true, true, 50 + 100}, {0, true, true, 0 + 100},
                        {1, false, true, 30 + 120},  {3, false, false, 0},      {7, true, true, 0 + 100}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    // Set after SetUp and before the rider is built, because the torque is worked out when the
    // bike starts.
    GlobalValuesManager::isBattle = c.race;
    Ground(-50.0f, 50.0f);
    // One tuning for every bike, so the bonus is all that differs.
    AssemblyRider(c.index, c.enemy, false);
    Frames(1);
    EXPECT_FLOAT_EQ(bike->configMaxMotorTorque, bike->Config->BikeMaxMotorTorque + c.bonus)
        << "bike " << c.index << (c.enemy ? " AI" : " player") << (c.race ? " race" : " solo");
  }
}

TEST_F(BikeRideTest, ABikeWithoutConfigRidesOnTheDefaultsAndSaysSo) {
  Ground(-50.0f, 50.0f);
  {
    engine::Runtime::ConstructionScope scope(*rt);
    content::riders::RigRiderOptions o;
    o.bike.perModelConfigs = false;
    root = content::riders::BuildRigRider({0.0f, 0.05f}, o);
    bike = root->transform().Find("Bike")->gameObject().GetComponent<Bike>();
    // Cleared while the construction scope is still open, so the bike already finds no config when
    // it starts.
    bike->Config.reset();
  }
  Frames(1);
  // The bike puts a default config in the empty place, so code that reads Config later still finds
  // one.
  ASSERT_TRUE(bike->Config);
  EXPECT_FLOAT_EQ(bike->configMaxVelocity, 35.0f);
  EXPECT_TRUE(log->Contains("no BikeConfig"));
}
