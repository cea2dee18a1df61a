/*
 * Runs hinge, wheel, spring and distance joints in a live physics scene and checks where the
 * bodies end up. Two builders put together the larger rigs, a motorised two-wheeler and a hinged
 * arm, and hand back raw pointers to scene objects, which the tests then steer through the joints'
 * setters. Time moves on through Steps at 0.02 s a step, so 50 steps are one second. Angles are in
 * degrees, counter-clockwise positive. Tests with several cases clear the scene after each one,
 * and pointers from an earlier case must not be used after that.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class PhysicsJointsTest : public PhysicsTest {
 protected:
  struct Bike {
    GameObject* frame;
    Rigidbody2D* body;
    Rigidbody2D* rear;
    Rigidbody2D* front;
    WheelJoint2D* rearJoint;
    WheelJoint2D* frontJoint;
  };

  // A frame on two wheels held by wheel joints on the frame, wheels as connected bodies.
  Bike MakeBike(glm::vec2 at, float motorSpeed, float frequency = 4.0f) {
    // The heights depend on each other: the frame's centre is 0.9 above `at`, and the joint anchor
    // 0.5 below it gives 0.4, which is both the wheel's centre and its radius. With `at` on the
    // ground the wheels just touch it and the suspension starts with no travel.
    Bike b{};
    b.frame = GameObject::Create("Frame");
    b.frame->transform().SetPosition({at.x, at.y + 0.9f, 0});
    Rigidbody2DDef frameDef;
    frameDef.mass = 20.0f;
    b.body = b.frame->AddComponent<Rigidbody2D>(frameDef);
    b.frame->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {1.6f, 0.3f}});
    auto wheel = [&](float dx, const char* name) {
      auto* go = GameObject::Create(name);
      go->transform().SetPosition({at.x + dx, at.y + 0.4f, 0});
      Rigidbody2DDef d;
      d.mass = 2.0f;
      auto* rb = go->AddComponent<Rigidbody2D>(d);
      // Friction of 1 here and on the flat ground gives the motor grip, so its torque moves the
      // bike instead of spinning the wheel on the spot.
      go->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.4f, .friction = 1.0f});
      return rb;
    };
    b.rear = wheel(-0.7f, "Rear");
    b.front = wheel(0.7f, "Front");
    auto joint = [&](Rigidbody2D* wheelBody, float dx) {
      WheelJoint2DDef d;
      d.connectedBody = wheelBody;
      d.anchor = {dx, -0.5f};
      d.suspension.frequency = frequency;
      // The motor is on even at speed 0, where it acts as a brake; a test that wants a freely
      // rolling wheel has to call SetUseMotor(false).
      d.useMotor = true;
      d.motor = {motorSpeed, 80.0f};
      return b.frame->AddComponent<WheelJoint2D>(d);
    };
    b.rearJoint = joint(b.rear, -0.7f);
    b.frontJoint = joint(b.front, 0.7f);
    return b;
  }

  // The slab is 1 m thick and centred at -0.5, so its top face is y = 0. It reaches 200 m to
  // either side, far more than a bike covers in a test.
  GameObject* FlatGround() {
    auto* go = GameObject::Create("Ground");
    go->transform().SetPosition({0, -0.5f, 0});
    go->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {400, 1}, .friction = 1.0f});
    return go;
  }

  // A static post at the origin with an arm of 2 m hinged to it at the arm's left end.
  struct Pendulum {
    GameObject* post;
    Rigidbody2D* arm;
    HingeJoint2D* hinge;
  };
  // `def` is a copy whose connected body is overwritten with the new arm, so callers choose limits
  // or a motor and leave that field alone. The joint sits on the static post and the arm is the
  // body that moves, so the joint angle starts at 0 and matches the arm's own rotation.
  Pendulum MakePendulum(HingeJoint2DDef def, Rigidbody2DDef armDef = {}) {
    Pendulum p{};
    p.post = GameObject::Create("Post");
    Rigidbody2DDef postDef;
    postDef.bodyType = RigidbodyType2D::Static;
    p.post->AddComponent<Rigidbody2D>(postDef);
    auto* arm = GameObject::Create("Arm");
    arm->transform().SetPosition({1, 0, 0});
    p.arm = arm->AddComponent<Rigidbody2D>(armDef);
    arm->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {2, 0.2f}});
    def.connectedBody = p.arm;
    p.hinge = p.post->AddComponent<HingeJoint2D>(def);
    return p;
  }
};

TEST_F(PhysicsJointsTest, NegativeMotorSpeedDrivesTheBikeForward) {
  struct Case {
    float motorSpeed;  // degrees/s of the wheel relative to the frame
    float direction;   // +1: towards +x
  };
  for (Case c : {Case{-720.0f, 1.0f}, Case{720.0f, -1.0f}}) {
    SCOPED_TRACE(c.motorSpeed);
    FlatGround();
    Bike bike = MakeBike({0, 0}, c.motorSpeed);
    // 720 degrees/s is 12.57 rad/s, times the 0.4 m radius about 5.03 m/s. Three seconds give at
    // most some 15 m, so asking for 5 m leaves room for getting up to speed.
    Steps(150);
    const float travelled = Pos2(bike.frame).x;
    EXPECT_GT(travelled * c.direction, 5.0f) << travelled;
    // Rolling without slip: the wheels turn at the motor's speed, clockwise for forward.
    EXPECT_NEAR(bike.rearJoint->jointSpeed(), c.motorSpeed, 0.05f * std::abs(c.motorSpeed));
    EXPECT_LT(bike.rear->angularVelocity() * c.direction, 0.0f);
    // The sign flips because a clockwise, negative turn rolls towards +x: -720 degrees/s gives
    // about +5.03 m/s.
    EXPECT_NEAR(bike.body->velocity().x, -DegToRad(c.motorSpeed) * 0.4f, 0.3f);
    ClearScene();
  }
}

TEST_F(PhysicsJointsTest, SuspensionSagsLessWhenStifferAndCanBeRetunedLive) {
  FlatGround();
  Bike soft = MakeBike({0, 0}, 0.0f, 2.0f);
  Bike stiff = MakeBike({10, 0}, 0.0f, 8.0f);
  // Only the rear motors are released. The front ones stay on at speed 0 and keep the bikes from
  // rolling away.
  soft.rearJoint->SetUseMotor(false);
  stiff.rearJoint->SetUseMotor(false);
  Steps(150);
  // The frame sinks onto the wheels: the wheel rides up its line, relative to the frame.
  const float softSag = soft.rearJoint->jointTranslation();
  const float stiffSag = stiff.rearJoint->jointTranslation();
  EXPECT_GT(softSag, 0.15f);
  EXPECT_GT(stiffSag, 0.0f);
  EXPECT_LT(stiffSag, 0.05f);

  // Work on a copy so the other suspension settings are kept; the joint changes when SetSuspension
  // is called.
  JointSuspension2D s = soft.rearJoint->suspension();
  s.frequency = 8.0f;
  soft.rearJoint->SetSuspension(s);
  soft.frontJoint->SetSuspension(s);
  Steps(150);
  EXPECT_NEAR(soft.rearJoint->jointTranslation(), stiffSag, 0.01f);

  // Frequency zero: no suspension at all, the wheel stays on its anchor.
  s.frequency = 0.0f;
  stiff.rearJoint->SetSuspension(s);
  stiff.frontJoint->SetSuspension(s);
  Steps(100);
  EXPECT_NEAR(stiff.rearJoint->jointTranslation(), 0.0f, 0.01f);
}

TEST_F(PhysicsJointsTest, HingeLimitsHoldAndCanChangeEveryFrame) {
  HingeJoint2DDef def;
  def.useLimits = true;
  def.limits = {-30.0f, 30.0f};
  Pendulum p = MakePendulum(def);
  Steps(100);
  // Gravity swings the arm clockwise: negative, stopped at the lower limit (Box2D lets a
  // loaded limit give by up to its 2° slop).
  EXPECT_NEAR(p.hinge->jointAngle(), -30.0f, 2.5f);

  // The lower limit rises by 0.4° a step, from -29.6° at i = 1 to -10° at i = 50, and has to lift
  // the resting arm with it.
  for (int i = 1; i <= 50; ++i) {
    p.hinge->SetLimits({-30.0f + 20.0f * i / 50.0f, 30.0f});
    Steps(1);
    EXPECT_GT(p.hinge->jointAngle(), p.hinge->limits().min - 2.5f) << i;
  }
  Steps(50);
  EXPECT_NEAR(p.hinge->jointAngle(), -10.0f, 2.5f);
  EXPECT_NEAR(p.arm->rotation(), -10.0f, 2.5f);

  p.hinge->SetUseLimits(false);
  // Freed at about -10°, the arm swings down through -90° and on, then back. The lowest angle seen
  // is kept, since the angle at the last step could be anywhere in the swing.
  float lowest = 0.0f;
  for (int i = 0; i < 100; ++i) {
    Steps(1);
    lowest = std::min(lowest, p.hinge->jointAngle());
  }
  EXPECT_LT(lowest, -80.0f);

  ScopedLogCapture cap;
  p.hinge->SetLimits({20.0f, -20.0f});
  EXPECT_TRUE(cap->Contains("swapped"));
  EXPECT_FLOAT_EQ(p.hinge->limits().min, -20.0f);
}

TEST_F(PhysicsJointsTest, HingeMotorTurnsTheConnectedBodyAtItsSpeed) {
  HingeJoint2DDef def;
  def.useMotor = true;
  def.motor = {90.0f, 1000.0f};
  // Without gravity or angular drag the motor has no load to fight, so the speed can be checked to
  // within 1 degree/s.
  Pendulum p = MakePendulum(def, Floating());
  Steps(50);
  EXPECT_NEAR(p.hinge->jointSpeed(), 90.0f, 1.0f);
  EXPECT_NEAR(p.arm->angularVelocity(), 90.0f, 1.0f);
  // One second at 90 degrees/s would be 90°; the bound of 80° allows for a slower start.
  EXPECT_GT(p.hinge->jointAngle(), 80.0f);
  p.hinge->SetMotor({-45.0f, 1000.0f});
  Steps(10);
  EXPECT_NEAR(p.hinge->jointSpeed(), -45.0f, 1.0f);
}

TEST_F(PhysicsJointsTest, SpringFollowsAConnectedAnchorMovedEveryFrame) {
  auto* ball = Ball({2, 0}, 0.2f, Floating());
  SpringJoint2DDef def;
  def.connectedAnchor = {0, 0};  // in the world: no connected body
  // With auto-configuration off the length of 0 is kept, so the spring pulls the ball right onto
  // the anchor instead of holding it 2 m away.
  def.autoConfigureDistance = false;
  def.distance = 0.0f;
  def.frequency = 3.0f;
  def.dampingRatio = 1.0f;
  auto* spring = ball->AddComponent<SpringJoint2D>(def);
  Steps(100);
  EXPECT_NEAR(glm::length(Pos2(ball)), 0.0f, 0.05f);
  for (int i = 1; i <= 100; ++i) {
    // The anchor moves 0.04 m a step, or 2 m/s, and ends at x = 4.
    spring->SetConnectedAnchor({4.0f * i / 100.0f, 0.0f});
    Steps(1);
    EXPECT_LT(std::abs(Pos2(ball).x - 4.0f * i / 100.0f), 0.6f) << i;  // trails, never lost
  }
  Steps(100);
  EXPECT_NEAR(Pos2(ball).x, 4.0f, 0.05f);
  EXPECT_NEAR(Pos2(ball).y, 0.0f, 0.05f);
  EXPECT_EQ(spring->connectedAnchor(), glm::vec2(4.0f, 0.0f));
}

TEST_F(PhysicsJointsTest, DistanceJointIsARodOrARope) {
  struct Case {
    bool maxDistanceOnly;
  };
  for (Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.maxDistanceOnly);
    auto* post = GameObject::Create("Post");
    Rigidbody2DDef postDef;
    postDef.bodyType = RigidbodyType2D::Static;
    auto* postBody = post->AddComponent<Rigidbody2D>(postDef);
    auto* ball = Ball({1, 0}, 0.1f);
    DistanceJoint2DDef def;
    def.connectedBody = postBody;
    def.autoConfigureDistance = false;
    def.distance = 2.0f;
    def.maxDistanceOnly = c.maxDistanceOnly;
    auto* joint = ball->AddComponent<DistanceJoint2D>(def);
    // Both start beyond what the ball can reach, so the first sample replaces them.
    float shortest = 10.0f, longest = 0.0f;
    for (int i = 0; i < 150; ++i) {
      Steps(1);
      if (i < 15) continue;  // let the rod push the ball out to its length first
      const float d = glm::length(Pos2(ball));
      shortest = std::min(shortest, d);
      longest = std::max(longest, d);
    }
    EXPECT_LT(longest, 2.03f);
    // The ball starts 1 m beside the post. On the rope it drops straight down, is 1.5 m away after
    // falling 1.12 m, and pulls the rope taut at 2 m after 1.73 m. The early samples are therefore
    // well below 1.5.
    if (c.maxDistanceOnly) {
      EXPECT_LT(shortest, 1.5f);  // slack rope: the ball first falls freely
    } else {
      EXPECT_GT(shortest, 1.97f);  // rod: pushed straight out to its length
    }
    // Both kinds end at the new length: the rod holds it exactly, and gravity keeps the shortened
    // rope taut.
    joint->SetDistance(1.0f);
    Steps(100);
    EXPECT_NEAR(glm::length(Pos2(ball)), 1.0f, 0.03f);
    ClearScene();
  }
}

TEST_F(PhysicsJointsTest, DistanceIsTakenFromTheAnchorsWhenAutoConfigured) {
  auto* post = GameObject::Create("Post");
  post->transform().SetPosition({0, 5, 0});
  Rigidbody2DDef postDef;
  postDef.bodyType = RigidbodyType2D::Kinematic;
  auto* postBody = post->AddComponent<Rigidbody2D>(postDef);
  auto* ball = Ball({3, 1}, 0.1f);
  DistanceJoint2DDef def;
  def.connectedBody = postBody;
  auto* joint = ball->AddComponent<DistanceJoint2D>(def);
  Steps(1);
  // The offset between the two objects is 3 across and 4 up, hence 5. This is the joint's set
  // length, taken at the start and not changed by the ball falling.
  EXPECT_NEAR(joint->distance(), 5.0f, 1e-3f);
  EXPECT_TRUE(joint->autoConfigureDistance());
}

TEST_F(PhysicsJointsTest, ConnectedBodyCanBeSwappedAtRunTime) {
  Pendulum p = MakePendulum(HingeJoint2DDef{});
  Steps(10);
  auto* other = GameObject::Create("Other");
  // Centred at x = -1 and 2 m wide, the new arm has its right end on the pin when it is connected.
  other->transform().SetPosition({-1, 0, 0});
  auto* otherBody = other->AddComponent<Rigidbody2D>();
  other->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {2, 0.2f}});
  p.hinge->SetConnectedBody(otherBody);
  EXPECT_EQ(p.hinge->connectedBody(), otherBody);
  Steps(50);
  // The old arm fell away; the new one swings from the post, its right end still at the pin.
  EXPECT_LT(p.arm->position().y, -3.0f);
  const glm::vec3 pin = other->transform().TransformPoint({1, 0, 0});
  EXPECT_NEAR(glm::length(glm::vec2(pin.x, pin.y)), 0.0f, 0.05f);
}

TEST_F(PhysicsJointsTest, DisabledJointLetsGoAndEnabledAgainHolds) {
  Pendulum p = MakePendulum(HingeJoint2DDef{});
  Steps(1);
  EXPECT_TRUE(p.hinge->isSimulating());
  p.hinge->SetEnabled(false);
  // Letting go shows at once, without a step. After enabling, the test runs a step before it asks
  // again.
  EXPECT_FALSE(p.hinge->isSimulating());
  Steps(20);
  const float fallen = p.arm->position().y;
  EXPECT_LT(fallen, -0.5f);
  p.hinge->SetEnabled(true);
  Steps(1);
  EXPECT_TRUE(p.hinge->isSimulating());
}

TEST_F(PhysicsJointsTest, LosingTheConnectedBodyTiesTheJointToTheWorldWhereItWas) {
  auto* hook = GameObject::Create("Hook");
  hook->transform().SetPosition({0, 5, 0});
  Rigidbody2DDef hookDef;
  hookDef.bodyType = RigidbodyType2D::Kinematic;
  auto* hookBody = hook->AddComponent<Rigidbody2D>(hookDef);
  auto* ball = Ball({1, 5}, 0.1f);
  HingeJoint2DDef def;
  def.connectedBody = hookBody;
  def.anchor = {-1, 0};  // on the ball, one metre to its left: the hook
  auto* hinge = ball->AddComponent<HingeJoint2D>(def);
  Steps(20);
  // The hook is kinematic and never moved, so its last position is still (0, 5), the point the
  // ball must keep circling at 1 m.
  Destroy(hook);
  Steps(100);
  EXPECT_EQ(hinge->connectedBody(), nullptr);
  EXPECT_TRUE(hinge->isSimulating());
  EXPECT_NEAR(glm::length(Pos2(ball) - glm::vec2(0, 5)), 1.0f, 0.05f);  // still swinging from the hook's spot
}

TEST_F(PhysicsJointsTest, MisusedJointsAreLoggedOnce) {
  ScopedLogCapture cap;
  auto* lonely = GameObject::Create("Lonely");
  lonely->AddComponent<HingeJoint2D>();
  // Several steps are run so that a message repeated every frame would push the count above 1.
  Steps(3);
  EXPECT_EQ(cap->Count("needs a Rigidbody2D"), 1);

  auto* self = Ball({0, 0});
  HingeJoint2DDef def;
  def.connectedBody = self->GetComponent<Rigidbody2D>();
  auto* hinge = self->AddComponent<HingeJoint2D>(def);
  Steps(3);
  EXPECT_EQ(cap->Count("cannot connect a body to itself"), 1);
  EXPECT_FALSE(hinge->isSimulating());
}

}  // namespace
