/*
 * Checks the layer name table, the bit masks built from it, and the matrix that decides which
 * layers collide. The name tests need no runtime, while the matrix tests use the physics fixture
 * and watch whether a ball lands on a slab or drops through it. The matrix belongs to the current
 * runtime and outlives ClearScene, so a test that runs several cases has to switch its pairs back
 * on itself.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

namespace {

TEST(PhysicsLayerNames, TableMapsNamesAndNumbersBothWays) {
  struct Case {
    const char* name;
    int layer;
  };
  const Case cases[] = {{"Default", 0}, {"TransparentFX", 1}, {"Ignore Raycast", 2}, {"Water", 4},
                        {"UI", 5},      {"Enemy", 8},         {"Player", 9},         {"Ground", 14},
                        {"metal", 17},  {"wood", 18},         {"stone", 19}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer);
    EXPECT_EQ(LayerMask::LayerToName(c.layer), c.name);
  }
  EXPECT_EQ(LayerMask::NameToLayer("Metal"), -1);  // names are exact
  // Unnamed layers such as 3 read back as an empty string, yet looking up the empty string finds
  // none of them.
  EXPECT_EQ(LayerMask::NameToLayer(""), -1);
  EXPECT_EQ(LayerMask::LayerToName(3), "");
  EXPECT_EQ(LayerMask::LayerToName(-1), "");
  EXPECT_EQ(LayerMask::LayerToName(32), "");
}

TEST(PhysicsLayerNames, GetMaskCombinesNamedLayersAndSkipsUnknownOnes) {
  // Each name sets the bit of its layer number: 16384 for 14 plus 131072 for 17 makes 147456.
  EXPECT_EQ(LayerMask::GetMask({"Ground", "metal"}), (1 << 14) | (1 << 17));
  EXPECT_EQ(LayerMask::GetMask({}), 0);
  ScopedLogCapture cap;
  // An unknown name adds no bit but is logged, so a misspelt layer still leaves a usable mask.
  EXPECT_EQ(LayerMask::GetMask({"Ground", "Lava"}), 1 << 14);
  EXPECT_TRUE(cap->Contains("'Lava'"));
  EXPECT_TRUE(LayerMask(LayerMask::GetMask({"wood"})).Contains(Layers::Wood));
  EXPECT_FALSE(LayerMask(LayerMask::GetMask({"wood"})).Contains(Layers::Stone));
}

TEST(PhysicsLayerNames, ProjectCanNameMoreLayers) {
  LayerMask::SetLayerName(20, "Ice");
  EXPECT_EQ(LayerMask::NameToLayer("Ice"), 20);
  // An empty name takes the entry out again, which also keeps "Ice" from staying behind for later
  // tests.
  LayerMask::SetLayerName(20, "");
  EXPECT_EQ(LayerMask::NameToLayer("Ice"), -1);
  ScopedLogCapture cap;
  LayerMask::SetLayerName(40, "Nope");
  EXPECT_TRUE(cap->Contains("outside 0-31"));
}

class PhysicsLayerMatrixTest : public PhysicsTest {};

TEST_F(PhysicsLayerMatrixTest, IgnoredLayerPairsPassThroughEachOther) {
  struct Case {
    int ballLayer, groundLayer;
    int ignoreA, ignoreB;  // the pair switched off
    bool fallsThrough;
  };
  const Case cases[] = {
      {Layers::Player, Layers::Ground, Layers::Player, Layers::Ground, true},
      {Layers::Player, Layers::Ground, Layers::Ground, Layers::Player, true},  // either order
      {Layers::Enemy, Layers::Ground, Layers::Player, Layers::Ground, false},
      {Layers::Player, Layers::Player, Layers::Player, Layers::Player, true},  // a layer with itself
      {Layers::Player, Layers::Metal, Layers::Player, Layers::Ground, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.ballLayer << " on " << c.groundLayer);
    Physics2D::IgnoreLayerCollision(c.ignoreA, c.ignoreB);
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(c.ignoreA, c.ignoreB));
    EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(c.ignoreB, c.ignoreA));
    Ground(0.0f, 20.0f, c.groundLayer);
    auto* ball = Ball({0, 1});
    ball->SetLayer(c.ballLayer);
    Steps(50);
    // A ball that lands rests at y = 0.5, its radius above the slab. One that passes through is
    // well below -1, the slab's underside, after a second.
    EXPECT_EQ(Pos2(ball).y < -1.0f, c.fallsThrough) << Pos2(ball).y;
    // Passing false makes the pair collide again. Without this the next case would start with the
    // old pair still ignored.
    Physics2D::IgnoreLayerCollision(c.ignoreA, c.ignoreB, false);
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(c.ignoreA, c.ignoreB));
    ClearScene();
  }
}

TEST_F(PhysicsLayerMatrixTest, ChangingALayerOrTheMatrixActsOnExistingContacts) {
  Ground(0.0f, 20.0f, Layers::Ground);
  auto* ball = Ball({0, 0.5f});
  auto* log = ball->AddComponent<ContactLog>();
  Steps(10);
  ASSERT_EQ(log->Count("CollisionEnter:Ground"), 1);
  Physics2D::IgnoreLayerCollision(Layers::Enemy, Layers::Ground);
  Steps(5);
  EXPECT_NEAR(Pos2(ball).y, 0.5f, 0.02f);  // still on the Default layer: nothing changes

  // The pair was already off, so the layer change alone has to end the touching contact, and the
  // exit message must come within one step.
  ball->SetLayer(Layers::Enemy);
  Steps(1);
  EXPECT_EQ(log->Count("CollisionExit:Ground"), 1);
  Steps(30);
  EXPECT_LT(Pos2(ball).y, -0.5f);

  // Switching the pair back on catches it again further down.
  Ground(-5.0f, 20.0f, Layers::Ground)->name = "Floor";
  Physics2D::IgnoreLayerCollision(Layers::Enemy, Layers::Ground, false);
  // The floor's top is at -5, so the ball comes to rest one radius higher, at -4.5.
  Steps(60);
  EXPECT_NEAR(Pos2(ball).y, -4.5f, 0.05f);
}

TEST_F(PhysicsLayerMatrixTest, CollisionMaskIsARowOfTheMatrix) {
  const int onlyGround = 1 << Layers::Ground;
  // Setting one row also writes the matching column: Player drops Default here, and Default's own
  // mask loses its Player bit.
  Physics2D::SetLayerCollisionMask(Layers::Player, onlyGround);
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(Layers::Player), onlyGround);
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(Layers::Player, Layers::Default));
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(Layers::Default, Layers::Player));  // kept symmetric
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(Layers::Ground, Layers::Player));
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(Layers::Default) & (1 << Layers::Player), 0);

  ScopedLogCapture cap;
  Physics2D::IgnoreLayerCollision(3, 33);
  EXPECT_TRUE(cap->Contains("within 0-31"));
  // A pair with a layer out of range is not stored, and asking for it answers "not ignored".
  EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(3, 33));
}

TEST_F(PhysicsLayerMatrixTest, EachRuntimeHasItsOwnMatrix) {
  Physics2D::IgnoreLayerCollision(Layers::Wood, Layers::Stone);
  {
    Runtime other;  // current while it lives
    EXPECT_FALSE(Physics2D::GetIgnoreLayerCollision(Layers::Wood, Layers::Stone));
  }
  // The inner runtime had taken over as current, and the static Physics2D calls go to the current
  // one, so rt is selected again before its matrix is read.
  rt.MakeCurrent();
  EXPECT_TRUE(Physics2D::GetIgnoreLayerCollision(Layers::Wood, Layers::Stone));
}

}  // namespace
