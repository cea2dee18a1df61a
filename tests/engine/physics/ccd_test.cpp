/*
 * Checks that fast bodies do not skip through thin surfaces between two physics steps. Each test
 * launches a ball at a speed that covers more than its own size in one 0.02 s step, then looks at
 * which side of the obstacle it ended on. Static surfaces have to stop it in the default mode,
 * while a thin dynamic body does so only when the ball asks for continuous detection.
 */
#include <gtest/gtest.h>

#include <functional>

#include "physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

class PhysicsContinuousCollisionTest : public PhysicsTest {};

TEST_F(PhysicsContinuousCollisionTest, FastWheelStopsOnThinStaticSurfaces) {
  struct Case {
    const char* name;
    std::function<void(GameObject&)> make;
  };
  const Case cases[] = {
      {"edge",
       [](GameObject& go) {
         go.AddComponent<EdgeCollider2D>(EdgeCollider2DDef{.points = {{-50, 0}, {50, 0}}});
       }},
      {"polyline edge",
       [](GameObject& go) {
         go.AddComponent<EdgeCollider2D>(EdgeCollider2DDef{.points = {{-50, 0}, {0, 0}, {50, 0}}});
       }},
      {"chain",
       [](GameObject& go) {
         go.AddComponent<ChainCollider2D>(ChainCollider2DDef{.points = {{-50, 0}, {0, 0}, {50, 0}}});
       }},
      {"thin box",
       [](GameObject& go) {
         go.AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {100, 0.02f}});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* surface = GameObject::Create("Surface");
    c.make(*surface);
    // 35 m/s straight down: 0.7 m per step, twice the wheel's radius.
    Rigidbody2DDef def;
    def.velocity = {0.0f, -35.0f};
    auto* wheel = Ball({0.13f, 1.0f}, 0.35f, def, "Wheel");
    float lowest = 10.0f;
    // Looked at after every step, since a wheel that sank through and was pushed back out would
    // still pass the final check.
    for (int i = 0; i < 30; ++i) {
      Steps(1);
      lowest = std::min(lowest, Pos2(wheel).y);
    }
    EXPECT_GT(lowest, 0.3f);
    EXPECT_NEAR(Pos2(wheel).y, 0.35f, 0.05f);
    ClearScene();
  }
}

TEST_F(PhysicsContinuousCollisionTest, FastWheelAlongTheGroundMeetsAThinWall) {
  auto* ground = GameObject::Create("Ground");
  ground->AddComponent<ChainCollider2D>(ChainCollider2DDef{.points = {{-50, 0}, {50, 0}}});
  auto* wall = GameObject::Create("Wall");
  wall->AddComponent<EdgeCollider2D>(EdgeCollider2DDef{.points = {{10, 0}, {10, 3}}});
  Rigidbody2DDef def;
  def.velocity = {35.0f, 0.0f};
  auto* wheel = Ball({0.0f, 0.35f}, 0.35f, def, "Wheel");
  Steps(60);
  // Unhindered, 60 steps of 0.02 s at 35 m/s would cover 42 m, far beyond the wall at x = 10.
  EXPECT_LT(Pos2(wheel).x, 10.0f);
}

TEST_F(PhysicsContinuousCollisionTest, ContinuousModeKeepsSmallBodiesOutOfThinDynamicOnes) {
  struct Case {
    CollisionDetectionMode2D mode;
    bool passesThrough;
  };
  for (Case c : {Case{CollisionDetectionMode2D::Discrete, true}, Case{CollisionDetectionMode2D::Continuous, false}}) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    Rigidbody2DDef plankDef = Floating();
    // Heavy enough that the pellet's hit hardly moves it.
    plankDef.mass = 1000.0f;
    auto* plank = Crate({0, 0}, {4.0f, 0.05f}, plankDef, "Plank");
    (void)plank;
    Rigidbody2DDef def = Floating();
    // 1.2 m per step: the first step takes the pellet from y = 1 to -0.2, clear of the 0.05 m
    // plank at both ends.
    def.velocity = {0.0f, -60.0f};
    def.collisionDetectionMode = c.mode;
    auto* pellet = Ball({0.1f, 1.0f}, 0.05f, def, "Pellet");
    Steps(10);
    EXPECT_EQ(Pos2(pellet).y < -1.0f, c.passesThrough) << Pos2(pellet).y;
    ClearScene();
  }
}

}  // namespace
