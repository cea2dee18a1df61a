/*
 * Drives Rigidbody2D through its public calls and compares the outcome with figures worked out
 * from mass, time and geometry. A typical test builds a body, pushes or moves it, advances time
 * and reads it back. Steps runs whole fixed steps of 0.02 s, while rt.Tick passes frame time that
 * may complete a step or none, which the interpolation tests rely on. The body's own pose comes
 * from position() and rotation(), the displayed one from the transform, and the two may differ
 * while a pose is being blended. Tests that loop over cases clear their objects after each case,
 * so that nothing is left in the way of the next.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class PhysicsRigidbodyTest : public PhysicsTest {};

TEST_F(PhysicsRigidbodyTest, AngularVelocityIsDegreesPerSecondCounterClockwise) {
  struct Case {
    float degPerSec;
  };
  for (Case c : {Case{90.0f}, Case{-45.0f}, Case{720.0f}}) {
    SCOPED_TRACE(c.degPerSec);
    auto* go = Crate({0, 0}, {1, 1}, Floating());
    auto* rb = go->GetComponent<Rigidbody2D>();
    rb->SetAngularVelocity(c.degPerSec);
    EXPECT_FLOAT_EQ(rb->angularVelocity(), c.degPerSec);
    Steps(50);  // one second
    // The body's rotation is a running total and is not wrapped: 720 degrees per second reads 720
    // after one second, while the transform reads 0.
    EXPECT_NEAR(rb->rotation(), c.degPerSec, 0.05f);
    // The transform shows the same turn, kept in [0, 360).
    const float expectedEuler = std::fmod(std::fmod(c.degPerSec, 360.0f) + 360.0f, 360.0f);
    // The double fmod above brings negative angles into range: -45 becomes 315, and 720 becomes 0.
    const float euler = go->transform().eulerAngles().z;
    // Takes the shorter way round the circle, so that 359.98 against 0 counts as 0.02 apart and
    // not 359.98.
    EXPECT_NEAR(std::min(std::abs(euler - expectedEuler), 360.0f - std::abs(euler - expectedEuler)), 0.0f, 0.05f);
    // A corner at local (0.5, 0) ends up where a counter-clockwise turn puts it.
    const float r = DegToRad(c.degPerSec);
    const glm::vec3 corner = go->transform().TransformPoint({0.5f, 0.0f, 0.0f});
    EXPECT_NEAR(corner.x, 0.5f * std::cos(r), 1e-3f);
    EXPECT_NEAR(corner.y, 0.5f * std::sin(r), 1e-3f);
    DestroyImmediate(go);
  }
}

TEST_F(PhysicsRigidbodyTest, ImpulseChangesVelocityAtOnceForceOnlyOverTheStep) {
  struct Case {
    ForceMode2D mode;
    float value;
    float expectedDv;  // m/s after one step, mass 2 kg
  };
  // The force acts for one step of 0.02 s and gives 10 * 0.02 / 2 = 0.1 m/s. The impulse ignores
  // the step length and gives 10 / 2 = 5 m/s.
  for (Case c :
       {Case{ForceMode2D::Force, 10.0f, 10.0f * 0.02f / 2.0f}, Case{ForceMode2D::Impulse, 10.0f, 10.0f / 2.0f}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rigidbody2DDef def = Floating();
    def.mass = 2.0f;
    auto* go = Crate({0, 0}, {1, 1}, def);
    auto* rb = go->GetComponent<Rigidbody2D>();
    rb->AddForce({c.value, 0.0f}, c.mode);
    // A force has no effect on the velocity until a step applies it, so the immediate check is
    // made for the impulse alone.
    if (c.mode == ForceMode2D::Impulse) {
      EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-5f);  // before any step
    }
    Steps(1);
    EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-5f);
    Steps(1);  // a force lasts one step only
    EXPECT_NEAR(rb->velocity().x, c.expectedDv, 1e-5f);
    DestroyImmediate(go);
  }
}

TEST_F(PhysicsRigidbodyTest, TorqueAndAngularImpulseUseInertiaAboutTheCentre) {
  Rigidbody2DDef def = Floating();
  def.mass = 2.0f;
  auto* go = Crate({0, 0}, {1, 1}, def);
  auto* rb = go->GetComponent<Rigidbody2D>();
  // For a solid box this is m(w² + h²) / 12, here 2 * 2 / 12 = 0.333 kg·m².
  const float inertia = 2.0f * (1.0f + 1.0f) / 12.0f;  // solid 1 m square
  EXPECT_NEAR(rb->inertia(), inertia, 1e-5f);

  rb->AddTorque(3.0f, ForceMode2D::Force);
  Steps(1);
  // 3 * 0.02 / 0.333 is 0.18 rad/s, or about 10.3 degrees per second. Torque goes in as SI units,
  // but the resulting speed is read in degrees.
  EXPECT_NEAR(rb->angularVelocity(), RadToDeg(3.0f * 0.02f / inertia), 1e-3f);
  // Clears the spin left by the torque, so that the last check measures the impulse alone: 9
  // rad/s, about 516 degrees per second.
  rb->SetAngularVelocity(0.0f);
  rb->AddTorque(3.0f, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->angularVelocity(), RadToDeg(3.0f / inertia), 1e-3f);
}

TEST_F(PhysicsRigidbodyTest, ForceAtPositionAboveTheCentreTurnsClockwise) {
  Rigidbody2DDef def = Floating();
  def.mass = 2.0f;
  auto* go = Crate({0, 0}, {1, 1}, def);
  auto* rb = go->GetComponent<Rigidbody2D>();
  rb->AddForceAtPosition({4.0f, 0.0f}, {0.0f, 0.5f}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
  // The push acts 0.5 m above the centre, so its turning moment is -0.5 * 4 = -2, negative for
  // clockwise. Over an inertia of 0.333 that is -6 rad/s, about -344 degrees per second.
  EXPECT_NEAR(rb->angularVelocity(), RadToDeg(-4.0f * 0.5f / rb->inertia()), 1e-2f);
}

TEST_F(PhysicsRigidbodyTest, ConstraintsFreezeTheirAxesAgainstPushesAndGravity) {
  struct Case {
    RigidbodyConstraints2D constraints;
    bool xMoves, yMoves, turns;
  };
  const Case cases[] = {
      {RigidbodyConstraints2D::None, true, true, true},
      {RigidbodyConstraints2D::FreezePositionX, false, true, true},
      {RigidbodyConstraints2D::FreezePositionY, true, false, true},
      {RigidbodyConstraints2D::FreezeRotation, true, true, false},
      {RigidbodyConstraints2D::FreezePosition, false, false, true},
      {RigidbodyConstraints2D::FreezeAll, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.constraints));
    Rigidbody2DDef def;
    def.constraints = c.constraints;
    auto* go = Crate({0, 10}, {1, 1}, def);
    auto* rb = go->GetComponent<Rigidbody2D>();
    // One diagonal push half a metre above the centre drives x, y and rotation together, so each
    // case shows which of the three its constraints hold back.
    rb->AddForceAtPosition({3.0f, 3.0f}, {0.0f, 10.5f}, ForceMode2D::Impulse);
    Steps(25);
    const glm::vec2 p = Pos2(go);
    // The thresholds only tell movement from rest. How far a free axis travels does not matter
    // here.
    EXPECT_EQ(std::abs(p.x) > 0.1f, c.xMoves) << p.x;
    EXPECT_EQ(std::abs(p.y - 10.0f) > 0.1f, c.yMoves) << p.y;
    EXPECT_EQ(std::abs(rb->rotation()) > 1.0f, c.turns) << rb->rotation();
    // A frozen axis must keep its starting value, with no slow drift that the coarse threshold
    // above would let through.
    if (!c.xMoves) {
      EXPECT_FLOAT_EQ(rb->position().x, 0.0f);
    }
    if (!c.yMoves) {
      EXPECT_FLOAT_EQ(rb->position().y, 10.0f);
    }
    DestroyImmediate(go);
  }
}

TEST_F(PhysicsRigidbodyTest, FreezeRotationToggleAndIsKinematicAreViewsOfTheSameSettings) {
  auto* rb = Crate({0, 0}, {1, 1})->GetComponent<Rigidbody2D>();
  rb->SetConstraints(RigidbodyConstraints2D::FreezePositionX);
  // Sets and later clears the rotation flag alone. The frozen x axis must survive both calls, so
  // the setter may not overwrite the whole set of constraints.
  rb->SetFreezeRotation(true);
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints2D::FreezePositionX | RigidbodyConstraints2D::FreezeRotation);
  rb->SetFreezeRotation(false);
  EXPECT_EQ(rb->constraints(), RigidbodyConstraints2D::FreezePositionX);
  rb->SetIsKinematic(true);
  EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
  rb->SetIsKinematic(false);
  EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Dynamic);
}

TEST_F(PhysicsRigidbodyTest, BodyTypeSwitchesAtRunTime) {
  Rigidbody2DDef def;
  def.bodyType = RigidbodyType2D::Static;
  auto* go = Crate({0, 10}, {1, 1}, def);
  auto* rb = go->GetComponent<Rigidbody2D>();
  Steps(20);
  EXPECT_FLOAT_EQ(Pos2(go).y, 10.0f);  // static: gravity does nothing

  rb->SetBodyType(RigidbodyType2D::Dynamic);
  Steps(30);
  // Thirty steps are 0.6 s, time enough for a body that gravity has taken hold of to drop more
  // than a metre.
  EXPECT_LT(Pos2(go).y, 9.0f);

  // Kinematic: keeps its velocity, ignores gravity and forces.
  rb->SetBodyType(RigidbodyType2D::Kinematic);
  // Set after the switch, so that the speed gained in the fall does not carry over into the
  // kinematic phase.
  rb->SetVelocity({1.0f, 0.0f});
  const glm::vec2 before = Pos2(go);
  rb->AddForce({0.0f, 1000.0f}, ForceMode2D::Impulse);
  Steps(50);
  EXPECT_NEAR(Pos2(go).x - before.x, 1.0f, 1e-3f);
  EXPECT_NEAR(Pos2(go).y, before.y, 1e-4f);
  EXPECT_FLOAT_EQ(rb->velocity().y, 0.0f);

  // The body is still moving at 1 m/s at this point. Becoming static has to stop it at once, hence
  // the exact comparison after ten more steps.
  rb->SetBodyType(RigidbodyType2D::Static);
  const glm::vec2 frozen = Pos2(go);
  Steps(10);
  EXPECT_EQ(Pos2(go), frozen);
}

TEST_F(PhysicsRigidbodyTest, AddingABodyAtRunTimeTakesOverStaticCollidersAndRemovingItLeavesThemStatic) {
  Ground();
  auto* plank = GameObject::Create("Plank");
  plank->transform().SetPosition({0.0f, 3.0f, 0.0f});
  auto* box = plank->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {2.0f, 0.2f}});
  Steps(10);
  // Without a rigid body the collider still takes part in the world, but nothing moves it.
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_FLOAT_EQ(Pos2(plank).y, 3.0f);

  Rigidbody2DDef def;
  def.mass = 5.0f;
  auto* rb = plank->AddComponent<Rigidbody2D>(def);
  // The collider changes hands as soon as the body is added, before any step has run.
  EXPECT_EQ(box->attachedRigidbody(), rb);
  EXPECT_EQ(rb->attachedColliderCount(), 1);
  EXPECT_FLOAT_EQ(rb->mass(), 5.0f);
  Steps(100);
  // The plank is 0.2 m thick, so its centre rests 0.1 above the ground's surface at y 0.
  EXPECT_NEAR(Pos2(plank).y, 0.1f, 0.02f);  // fell and now lies on the ground

  // The removal is given one step to take effect before the checks. The collider has to outlive
  // its body and stay in the world.
  Destroy(rb);
  Steps(1);
  EXPECT_EQ(plank->GetComponent<Rigidbody2D>(), nullptr);
  EXPECT_EQ(box->attachedRigidbody(), nullptr);
  EXPECT_TRUE(box->isInWorld());
  // Static again: a ball dropped on it comes to rest on top of it.
  auto* ball = Ball({0.0f, 2.0f}, 0.25f);
  Steps(150);
  // The plank's top is at 0.2 and the ball's radius is 0.25, so its centre settles near 0.45. The
  // plank itself must not sink or shift under the ball.
  EXPECT_NEAR(Pos2(ball).y, 0.2f + 0.25f, 0.04f);
  EXPECT_NEAR(Pos2(plank).y, 0.1f, 0.02f);
}

TEST_F(PhysicsRigidbodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocityAndZ) {
  auto* go = Crate({0, 0}, {1, 1}, Floating());
  auto* rb = go->GetComponent<Rigidbody2D>();
  rb->SetVelocity({3.0f, 0.0f});
  Steps(5);
  go->transform().SetPosition({10.0f, 5.0f, 2.0f});
  go->transform().SetEulerAngles({0.0f, 0.0f, 30.0f});
  Steps(1);
  // The step first takes over the new pose and then moves the body by one step of its old
  // velocity: 10 + 3 * 0.02 = 10.06.
  EXPECT_NEAR(rb->position().x, 10.0f + 3.0f * 0.02f, 1e-4f);
  EXPECT_NEAR(rb->position().y, 5.0f, 1e-4f);
  EXPECT_NEAR(rb->rotation(), 30.0f, 1e-3f);
  EXPECT_NEAR(rb->velocity().x, 3.0f, 1e-5f);
  // The 2D body knows nothing of z, so writing its pose back has to leave the transform's own z
  // alone.
  EXPECT_NEAR(go->transform().position().z, 2.0f, 1e-6f);
}

TEST_F(PhysicsRigidbodyTest, ReparentingUnderAMovingObjectCarriesTheBody) {
  auto* platform = GameObject::Create("Platform");
  auto* go = Crate({2, 1}, {1, 1}, Floating());
  auto* rb = go->GetComponent<Rigidbody2D>();
  // SetParent keeps the world pose unless told otherwise, so the crate stays at (2, 1).
  go->transform().SetParent(&platform->transform());
  Steps(1);
  EXPECT_NEAR(rb->position().x, 2.0f, 1e-4f);  // keeping the world pose is no teleport
  // Ten moves of 0.1 m take the platform to x 1, and the crate from 2 to 3. Each move is followed
  // by a step so that the body can pick it up.
  for (int i = 1; i <= 10; ++i) {
    platform->transform().SetPosition({0.1f * i, 0.0f, 0.0f});
    Steps(1);
  }
  EXPECT_NEAR(rb->position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 0.0f, 1e-6f);  // carried, not pushed

  // Re-parenting that keeps the local pose instead moves the body to the new place.
  auto* other = GameObject::Create("Other");
  other->transform().SetPosition({-20.0f, 4.0f, 0.0f});
  // Passing false keeps the local pose, still (2, 1) because the platform began at the origin.
  // Under the new parent at (-20, 4) that becomes (-18, 5).
  go->transform().SetParent(&other->transform(), false);
  Steps(1);
  EXPECT_NEAR(rb->position().x, -20.0f + 2.0f, 1e-4f);
  EXPECT_NEAR(rb->position().y, 4.0f + 1.0f, 1e-4f);
}

TEST_F(PhysicsRigidbodyTest, BodyUnderAScaledParentWritesItsWorldPose) {
  auto* root = GameObject::Create("Rider");
  root->transform().SetPosition({1.0f, 2.0f, 4.0f});
  root->transform().SetLocalScale(glm::vec3(1.5f));
  auto* part = GameObject::Create("Torso", &root->transform());
  // The parent's scale applies to this offset, so the part starts at x 1 + 2 * 1.5 = 4 and not at
  // 3.
  part->transform().SetLocalPosition({2.0f, 0.0f, 0.0f});
  part->AddComponent<Rigidbody2D>();
  part->AddComponent<BoxCollider2D>();
  Steps(25);
  auto* rb = part->GetComponent<Rigidbody2D>();
  const glm::vec3 world = part->transform().position();
  EXPECT_NEAR(world.x, rb->position().x, 1e-4f);
  EXPECT_NEAR(world.y, rb->position().y, 1e-4f);
  EXPECT_NEAR(world.z, 4.0f, 1e-5f);
  EXPECT_NEAR(rb->position().x, 1.0f + 2.0f * 1.5f, 1e-4f);
  EXPECT_LT(rb->position().y, 1.0f);  // fell
  // The body works in world space, so its pose must be taken back through the parent's position
  // and scale before it is stored as a local one.
  EXPECT_NEAR(part->transform().localPosition().y, (world.y - 2.0f) / 1.5f, 1e-4f);
}

TEST_F(PhysicsRigidbodyTest, InterpolationShowsTheBlendOfTheLastTwoSteps) {
  struct Case {
    RigidbodyInterpolation2D mode;
    float expectedX;  // after one 0.03 s frame: one step done, half of the next elapsed
  };
  for (Case c : {Case{RigidbodyInterpolation2D::None, 0.1f}, Case{RigidbodyInterpolation2D::Interpolate, 0.05f}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rigidbody2DDef def = Floating();
    def.interpolation = c.mode;
    def.velocity = {5.0f, 0.0f};
    auto* go = Crate({0, 0}, {1, 1}, def);
    auto* rb = go->GetComponent<Rigidbody2D>();
    // 0.03 s runs one step, to x 0.1, and leaves 0.01 s, half a step. The blended object is drawn
    // halfway between 0 and 0.1.
    rt.Tick(0.03);
    EXPECT_NEAR(rb->position().x, 0.1f, 1e-5f);
    EXPECT_NEAR(Pos2(go).x, c.expectedX, 1e-4f);
    rt.Tick(0.01);  // completes the second step: the blend starts over from it
    EXPECT_NEAR(rb->position().x, 0.2f, 1e-5f);
    // With no time left over, the blend stands at the start of its new interval, which is the pose
    // of the first step. The body is already at 0.2, so an interpolated object is drawn up to one
    // step late.
    EXPECT_NEAR(Pos2(go).x, c.mode == RigidbodyInterpolation2D::None ? 0.2f : 0.1f, 1e-4f);
    // The blend never reads as a teleport.
    EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-5f);
    // The two frames add up to 0.04 s, exactly two steps, so no leftover time shifts the blend in
    // the next case.
    DestroyImmediate(go);
  }
}

TEST_F(PhysicsRigidbodyTest, MovingAnInterpolatedObjectWinsOverTheBlend) {
  Rigidbody2DDef def = Floating();
  def.interpolation = RigidbodyInterpolation2D::Interpolate;
  def.velocity = {5.0f, 0.0f};
  auto* go = Crate({0, 0}, {1, 1}, def);
  auto* rb = go->GetComponent<Rigidbody2D>();
  rt.Tick(0.03);
  go->transform().SetPosition({-7.0f, 2.0f, 0.0f});  // game code, between frames
  rt.Tick(0.005);                                    // no step: only the blend pass runs
  // The 0.01 s left from the first frame and these 0.005 s make 0.015 s, still short of a step.
  // The blend pass must take the new place over and not write its older poses on top of it.
  EXPECT_NEAR(rb->position().x, -7.0f, 1e-4f);
  EXPECT_NEAR(Pos2(go).x, -7.0f, 1e-4f);
  rt.Tick(0.005);  // completes a step from the new place
  EXPECT_NEAR(rb->position().x, -7.0f + 0.1f, 1e-4f);
  EXPECT_NEAR(rb->velocity().x, 5.0f, 1e-5f);
}

TEST_F(PhysicsRigidbodyTest, ChildBodiesOfAnInterpolatedParentKeepTheirOwnPhysicsPoses) {
  // A frame flying at 20 m/s with a wheel below it, both free bodies: the frame's blended
  // pose moves the wheel's transform too, and that must never teleport the wheel back.
  struct Case {
    RigidbodyInterpolation2D parent, child;
  };
  const Case cases[] = {
      {RigidbodyInterpolation2D::Interpolate, RigidbodyInterpolation2D::None},
      {RigidbodyInterpolation2D::Interpolate, RigidbodyInterpolation2D::Interpolate},
      {RigidbodyInterpolation2D::None, RigidbodyInterpolation2D::Interpolate},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.parent) * 2 + static_cast<int>(c.child));
    Rigidbody2DDef frameDef = Floating();
    frameDef.interpolation = c.parent;
    frameDef.velocity = {20.0f, 0.0f};
    auto* frame = Crate({0, 0}, {2, 0.5f}, frameDef, "Frame");
    Rigidbody2DDef wheelDef = Floating();
    wheelDef.interpolation = c.child;
    wheelDef.velocity = {20.0f, 0.0f};
    auto* wheel = Ball({1, -1}, 0.4f, wheelDef, "Wheel");
    // Keeping the world pose makes the wheel start at x 1, the value the expected position below
    // is counted from.
    wheel->transform().SetParent(&frame->transform(), /*worldPositionStays=*/true);
    auto* wheelBody = wheel->GetComponent<Rigidbody2D>();
    // The distance is measured against the fixed time that really passed. Ninety frames are about
    // 1.5 s, but how many steps fit in depends on rounding and on time left over from the previous
    // case.
    const double start = rt.time().fixedTime;
    // Frames that do not line up with the steps, so every frame shows a blend.
    for (int i = 0; i < 90; ++i) rt.Tick(1.0 / 60.0);
    const double elapsed = rt.time().fixedTime - start;
    EXPECT_NEAR(wheelBody->position().x, 1.0 + 20.0 * elapsed, 1e-3) << "the wheel's body went at its own speed";
    EXPECT_NEAR(wheelBody->velocity().x, 20.0f, 1e-3f);
    // What is drawn is at most one step behind the body, never a growing lag.
    EXPECT_LT(std::abs(Pos2(wheel).x - wheelBody->position().x), 20.0f * 0.02f + 1e-3f);
    DestroyImmediate(frame);
  }
}

TEST_F(PhysicsRigidbodyTest, MovePositionReachesTheTargetInOneStepWithoutKeepingTheDrive) {
  struct Case {
    RigidbodyType2D type;
  };
  for (Case c : {Case{RigidbodyType2D::Kinematic}, Case{RigidbodyType2D::Dynamic}}) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Rigidbody2DDef def;
    def.bodyType = c.type;
    auto* go = Crate({0, 5}, {1, 1}, def);
    auto* rb = go->GetComponent<Rigidbody2D>();
    // Covering 2 m in a step of 0.02 s takes a drive of 100 m/s, which would fling the body away
    // if it stayed on as velocity. The dynamic case must also hold its height against gravity
    // during that step.
    rb->MovePosition({2.0f, 5.0f});
    Steps(1);
    EXPECT_NEAR(rb->position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(rb->position().y, 5.0f, 1e-3f);
    EXPECT_NEAR(Pos2(go).x, 2.0f, 1e-3f);
    EXPECT_NEAR(glm::length(rb->velocity()), 0.0f, 1e-3f);  // the drive is taken out again
    DestroyImmediate(go);
  }
}

TEST_F(PhysicsRigidbodyTest, MoveRotationTurnsADynamicBodyToTheAngle) {
  auto* go = Crate({0, 5}, {1, 1}, Floating());
  auto* rb = go->GetComponent<Rigidbody2D>();
  rb->MoveRotation(30.0f);
  Steps(1);
  EXPECT_NEAR(rb->rotation(), 30.0f, 1e-2f);
  EXPECT_NEAR(go->transform().eulerAngles().z, 30.0f, 1e-2f);
  EXPECT_NEAR(rb->angularVelocity(), 0.0f, 1e-2f);
  // Thirty degrees in one step is 1500 degrees per second, so any spin left behind would show
  // clearly over five more steps.
  Steps(5);
  EXPECT_NEAR(rb->rotation(), 30.0f, 1e-2f);
}

TEST_F(PhysicsRigidbodyTest, CentreOfMassCanBeMovedAndKeepsInertiaAboutIt) {
  Rigidbody2DDef def = Floating();
  def.mass = 2.0f;
  auto* go = Crate({1, 1}, {1, 1}, def);
  auto* rb = go->GetComponent<Rigidbody2D>();
  const float inertia = rb->inertia();
  rb->SetCenterOfMass({0.5f, 0.0f});
  EXPECT_NEAR(rb->centerOfMass().x, 0.5f, 1e-6f);
  // The centre is given in the body's local space: 0.5 there is 1.5 in the world for a body at x
  // 1.
  EXPECT_NEAR(rb->worldCenterOfMass().x, 1.5f, 1e-6f);
  // The inertia is the one about the centre of mass, wherever that is put, so moving the centre
  // must not change it.
  EXPECT_NEAR(rb->inertia(), inertia, 1e-5f);
  // A push through the new centre moves the body without turning it.
  rb->AddForceAtPosition({0.0f, 2.0f}, rb->worldCenterOfMass(), ForceMode2D::Impulse);
  EXPECT_NEAR(rb->angularVelocity(), 0.0f, 1e-4f);
  // An impulse of 2 on a mass of 2 kg gives 1 m/s.
  EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-5f);
  rb->ResetCenterOfMass();
  EXPECT_NEAR(rb->centerOfMass().x, 0.0f, 1e-6f);
}

TEST_F(PhysicsRigidbodyTest, MassIsSharedOutByColliderArea) {
  auto* go = GameObject::Create("Dumbbell");
  Rigidbody2DDef def = Floating();
  def.mass = 3.0f;
  auto* rb = go->AddComponent<Rigidbody2D>(def);
  go->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {1, 1}, .offset = {-1, 0}});
  go->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {2, 1}, .offset = {1, 0}});
  // The mass set on the body is the total. Adding colliders divides it between them and does not
  // increase it.
  EXPECT_FLOAT_EQ(rb->mass(), 3.0f);
  // Areas 1 and 2: the centre sits two thirds of the way towards the bigger box.
  EXPECT_NEAR(rb->centerOfMass().x, (-1.0f * 1.0f + 1.0f * 2.0f) / 3.0f, 1e-5f);
  rb->SetUseAutoMass(true);
  EXPECT_NEAR(rb->mass(), 3.0f, 1e-5f);  // density 1 kg/m² over 3 m²
  {
    // A mass that is not positive is reported through the log, so the test captures the log to see
    // the message.
    ScopedLogCapture cap;
    rb->SetMass(-1.0f);
    EXPECT_TRUE(cap->Contains("must be positive"));
  }
}

TEST_F(PhysicsRigidbodyTest, InactiveObjectStopsTheBodyAndActivationResumesItUnchanged) {
  Rigidbody2DDef def = Floating();
  def.velocity = {2.0f, 0.0f};
  def.angularVelocity = 45.0f;
  auto* go = Crate({0, 0}, {1, 1}, def);
  auto* rb = go->GetComponent<Rigidbody2D>();
  Steps(10);
  const glm::vec2 stopped = rb->position();
  go->SetActive(false);
  Steps(10);
  // The comparison is exact: an inactive body may not move at all, although it still has its
  // velocity.
  EXPECT_EQ(rb->position(), stopped);
  EXPECT_EQ(Physics2D::OverlapPoint(stopped), nullptr);  // its collider left the world too
  go->SetActive(true);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
  EXPECT_NEAR(rb->angularVelocity(), 45.0f, 1e-3f);
  Steps(10);
  // Ten steps at 2 m/s make 0.4 m. The steps spent inactive are not caught up, which would have
  // given 0.8.
  EXPECT_NEAR(rb->position().x, stopped.x + 0.4f, 1e-4f);
}

TEST_F(PhysicsRigidbodyTest, SimulatedFalseTakesTheBodyOutWithoutLosingIt) {
  Rigidbody2DDef def = Floating();
  def.velocity = {1.0f, 0.0f};
  auto* go = Crate({0, 0}, {1, 1}, def);
  auto* rb = go->GetComponent<Rigidbody2D>();
  rb->SetSimulated(false);
  Steps(10);
  EXPECT_FLOAT_EQ(rb->position().x, 0.0f);
  EXPECT_EQ(Physics2D::OverlapPoint({0.0f, 0.0f}), nullptr);
  rb->SetSimulated(true);
  Steps(10);
  // Ten steps at 1 m/s make 0.2 m, so the ten steps run while it was not simulated add nothing.
  EXPECT_NEAR(rb->position().x, 0.2f, 1e-4f);
}

}  // namespace

namespace {

// A static collider that has moved (so its chain of parents is on record) still finds the
// body it comes to belong to: by a rigid body added above it, or by being re-parented under
// one, whether it moved in the same step or not.
TEST_F(PhysicsRigidbodyTest, AMovedStaticColliderJoinsTheBodyItComesUnder) {
  struct Case {
    const char* how;
    bool moveInTheSameStep;
    bool reparent;  // else a rigid body is added to its parent
  };
  const Case cases[] = {
      {"re-parented", false, true},
      {"re-parented while moving", true, true},
      {"a body added to its parent", false, false},
      {"a body added to its parent while moving", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    auto* holder = GameObject::Create("Holder");
    auto* lone = GameObject::Create("Lone", c.reparent ? nullptr : &holder->transform());
    lone->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {1.0f, 1.0f}});
    auto* collider = lone->GetComponent<BoxCollider2D>();
    // Three moves with a step after each make the physics side register the collider as a moved
    // static one, which is the state this test needs. It ends at x 1.5.
    for (int i = 1; i <= 3; ++i) {
      lone->transform().SetPosition({0.5f * i, 0.0f, 0.0f});
      Steps(1);
    }
    ASSERT_EQ(collider->attachedRigidbody(), nullptr);
    Rigidbody2D* body = nullptr;
    if (c.reparent) {
      body = Crate({5.0f, 0.0f}, {0.2f, 0.2f}, Floating())->GetComponent<Rigidbody2D>();
      // Keeps the world pose, so the collider stays at 1.5 while its new parent is at 5.
      lone->transform().SetParent(&body->transform());
    } else {
      body = holder->AddComponent<Rigidbody2D>(Floating());
    }
    if (c.moveInTheSameStep) lone->transform().SetPosition({3.0f, 0.0f, 0.0f});
    // The change of owner is settled during this step, so the body is looked up only afterwards.
    Steps(1);
    EXPECT_EQ(collider->attachedRigidbody(), body);
    // Carried from now on: a push on the body moves the collider's object with it.
    body->SetVelocity({0.0f, 2.0f});
    const float before = lone->transform().position().y;
    Steps(10);
    // Ten steps at 2 m/s carry the object up 0.4 m. The limit of 0.3 leaves some slack while still
    // ruling out a collider that stayed behind.
    EXPECT_GT(lone->transform().position().y, before + 0.3f);
    // The cases build different trees, some with a separate crate, so the whole scene is cleared
    // and not one object.
    ClearScene();
  }
}

}  // namespace
