/*
 * Checks the collider components from their definition to their behaviour in the simulated world.
 * Tests build objects from collider definitions, then ask for overlap, bounds, shape counts and
 * attached bodies, or step the world and watch how bodies bounce, slide and rest. The last test
 * calls the polygon decomposition directly, without a world. Tables that reuse the same spot empty
 * it between cases, as leftovers would disturb the next case.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "engine/physics/polygon_decomposition.h"
#include "physics_fixture.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::PhysicsTest;

namespace {

class PhysicsColliderTest : public PhysicsTest {};

// Counter-clockwise, area 3, with its one inward corner at (1,1); the square from (1,1) to (2,2)
// is the missing part.
const std::vector<glm::vec2> kLShape{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};

TEST_F(PhysicsColliderTest, EachShapeContainsWhatItCovers) {
  struct Case {
    const char* name;
    std::function<Collider2D*(GameObject&)> make;
    std::vector<glm::vec2> inside;
    std::vector<glm::vec2> outside;
  };
  const Case cases[] = {
      {"box turned 90",
       [](GameObject& go) {
         // Turned, the 2 by 1 box is 1 wide and 2 tall, so (0, 0.9) is inside and (0.9, 0) is not.
         go.transform().SetEulerAngles({0, 0, 90});
         return go.AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {2, 1}});
       },
       {{0, 0.9f}, {0.4f, -0.9f}},
       {{0.9f, 0}, {0, 1.1f}}},
      {"box mirrored",
       [](GameObject& go) {
         // The mirror flips the offset too: a box from x = 0 to 2 ends up from -2 to 0.
         go.transform().SetLocalScale({-1, 1, 1});
         return go.AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {2, 1}, .offset = {1, 0}});
       },
       {{-1.9f, 0}, {-0.1f, 0.4f}},
       {{0.5f, 0}}},
      {"circle takes the larger scale",
       [](GameObject& go) {
         // A circle cannot become an ellipse, so the x scale of 2 counts in both directions: (0,
         // 0.9) is inside although the y scale is 1.
         go.transform().SetLocalScale({2, 1, 1});
         return go.AddComponent<CircleCollider2D>();
       },
       {{0.9f, 0}, {0, 0.9f}},
       {{0, 1.1f}, {1.1f, 0}}},
      {"vertical capsule",
       [](GameObject& go) {
         // The round ends have radius 0.5 and centres at y = 1 and -1. (0.45, 1.45) is about 0.64
         // from the upper centre, so it is outside, though a box of this size would hold it.
         return go.AddComponent<CapsuleCollider2D>(CapsuleCollider2DDef{.size = {1, 3}});
       },
       {{0, 1.4f}, {0.45f, 0}, {0, -1.4f}},
       {{0.45f, 1.45f}, {0, 1.6f}, {0.55f, 0}}},
      {"horizontal capsule",
       [](GameObject& go) {
         return go.AddComponent<CapsuleCollider2D>(
             CapsuleCollider2DDef{.size = {3, 1}, .direction = CapsuleDirection2D::Horizontal});
       },
       {{1.4f, 0}, {-1.4f, 0}},
       {{0, 0.6f}, {1.45f, 0.45f}}},
      {"concave polygon",
       [](GameObject& go) { return go.AddComponent<PolygonCollider2D>(PolygonCollider2DDef{.points = kLShape}); },
       {{0.5f, 1.5f}, {1.5f, 0.5f}, {0.5f, 0.5f}},
       {{1.5f, 1.5f}, {2.5f, 0.5f}}},
      {"concave polygon listed clockwise, moved by its offset",
       [](GameObject& go) {
         // Reversed iterators list the same outline clockwise; the winding must not change what is
         // inside.
         return go.AddComponent<PolygonCollider2D>(
             PolygonCollider2DDef{.points = {kLShape.rbegin(), kLShape.rend()}, .offset = {10, 0}});
       },
       {{10.5f, 1.5f}, {11.5f, 0.5f}},
       {{11.5f, 1.5f}, {0.5f, 0.5f}}},
      {"edge has no inside",
       [](GameObject& go) { return go.AddComponent<EdgeCollider2D>(); },
       {},
       {{0, 0}, {0.2f, 0.001f}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* go = GameObject::Create(c.name);
    Collider2D* col = c.make(*go);
    ASSERT_TRUE(col->isInWorld());
    for (glm::vec2 p : c.inside) {
      EXPECT_TRUE(col->OverlapPoint(p)) << p.x << "," << p.y;
      // The world query has to find this very collider, which holds only because the previous
      // case's object is destroyed before the next one is made.
      EXPECT_EQ(Physics2D::OverlapPoint(p), col) << p.x << "," << p.y;
    }
    for (glm::vec2 p : c.outside) EXPECT_FALSE(col->OverlapPoint(p)) << p.x << "," << p.y;
    DestroyImmediate(go);
  }
}

TEST_F(PhysicsColliderTest, ChildCollidersJoinTheBodyAtTheirScaledPlace) {
  auto* rider = GameObject::Create("Rider");
  rider->transform().SetPosition({0, 10, 0});
  rider->transform().SetLocalScale(glm::vec3(1.5f));
  auto* rb = rider->AddComponent<Rigidbody2D>(Floating());
  rb->SetCenterOfMass({0, 0});  // turn about the object's origin, so positions are easy to predict
  auto* torso = rider->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {0.4f, 1.0f}});
  auto* hand = GameObject::Create("Hand", &rider->transform());
  hand->transform().SetLocalPosition({1, 0, 0});
  auto* handBox = hand->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {0.2f, 0.2f}});

  // The hand has no rigid body of its own, so its box belongs to the one on its parent.
  EXPECT_EQ(rb->attachedColliderCount(), 2);
  EXPECT_EQ(handBox->attachedRigidbody(), rb);
  EXPECT_EQ(torso->attachedRigidbody(), rb);
  const Bounds2D b = handBox->bounds();
  // Local x of 1 times the parent's scale of 1.5.
  EXPECT_NEAR(b.center().x, 1.5f, 0.02f);
  EXPECT_NEAR(b.center().y, 10.0f, 0.02f);
  EXPECT_NEAR(b.size().x, 0.3f, 0.03f);  // 0.2 m at scale 1.5, plus Box2D's thin skin
  EXPECT_NEAR(torso->bounds().size().y, 1.5f, 0.03f);

  // Turning the body carries the child shape round with it.
  rb->SetAngularVelocity(90.0f);
  // 50 steps of 0.02 s make one second, a quarter turn: the hand goes from (1.5, 10) to (0, 11.5).
  Steps(50);
  EXPECT_NEAR(handBox->bounds().center().x, 0.0f, 0.02f);
  EXPECT_NEAR(handBox->bounds().center().y, 11.5f, 0.02f);
  EXPECT_NEAR(hand->transform().position().y, 11.5f, 0.02f);

  // Moving the child object moves its shape on the body.
  hand->transform().SetLocalPosition({-1, 0, 0});
  Steps(1);
  // The body's own x axis now points up, so a local x of -1 hangs 1.5 m below the centre: 10 - 1.5
  // = 8.5.
  EXPECT_NEAR(handBox->bounds().center().y, 8.5f, 0.05f);
}

TEST_F(PhysicsColliderTest, TemplateBuiltInAnyOrderEndsUpAsOneBody) {
  // Colliders added before the rigid body above them, as a level file might list them.
  const Template bike("Bike", [](GameObject& root) {
    auto* wheel = GameObject::Create("Wheel", &root.transform());
    wheel->transform().SetLocalPosition({0.6f, -0.4f, 0});
    wheel->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.3f});
    root.AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {1.5f, 0.3f}});
    root.AddComponent<Rigidbody2D>();
  });
  GameObject* go = Instantiate(bike, glm::vec3(3, 5, 0), QuatFromEuler({0, 0, 0}));
  auto* rb = go->GetComponent<Rigidbody2D>();
  // Both colliders existed before the body did, and adding it has to gather them up, the child's
  // included.
  EXPECT_EQ(rb->attachedColliderCount(), 2);
  EXPECT_EQ(go->transform().Find("Wheel")->gameObject().GetComponent<CircleCollider2D>()->attachedRigidbody(), rb);
  EXPECT_NEAR(rb->position().x, 3.0f, 1e-5f);
  Steps(10);
  EXPECT_LT(rb->position().y, 5.0f);
  EXPECT_NEAR(go->transform().Find("Wheel")->position().y, rb->position().y - 0.4f, 1e-3f);
}

TEST_F(PhysicsColliderTest, ShapesBox2DCannotTakeAreLoggedAndLeftOut) {
  struct Case {
    const char* name;
    std::function<Collider2D*(GameObject&)> make;
    const char* logged;
    int shapes;
  };
  // The last column is the number of shapes expected to remain; the component itself is still
  // returned and can be queried when that is 0.
  const Case cases[] = {
      {"flat box",
       [](GameObject& go) {
         return go.AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {1, 0}});
       },
       "left out", 0},
      {"zero circle",
       [](GameObject& go) { return go.AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0}); }, "left out",
       0},
      {"two point polygon",
       [](GameObject& go) {
         return go.AddComponent<PolygonCollider2D>(PolygonCollider2DDef{.points = {{0, 0}, {1, 0}}});
       },
       "no area", 0},
      {"crossing polygon",
       [](GameObject& go) {
         // The outline crosses itself and cannot be split, so its convex hull stands in for it as
         // a single shape.
         return go.AddComponent<PolygonCollider2D>(PolygonCollider2DDef{.points = {{0, 0}, {2, 2}, {2, 0}, {0, 1}}});
       },
       "convex hull", 1},
      {"one point edge",
       [](GameObject& go) {
         return go.AddComponent<EdgeCollider2D>(EdgeCollider2DDef{.points = {{0, 0}}});
       },
       "left out", 0},
      {"chain of repeated points",
       [](GameObject& go) {
         // Two points coincide and the third is only a millimetre away, which leaves no usable
         // length for a chain.
         return go.AddComponent<ChainCollider2D>(ChainCollider2DDef{.points = {{1, 1}, {1, 1}, {1, 1.001f}}});
       },
       "left out", 0},
      {"far too small scale",
       [](GameObject& go) {
         go.transform().SetLocalScale(glm::vec3(1e-4f));
         return go.AddComponent<BoxCollider2D>();
       },
       "left out", 0},
  };
  auto* ball = Ball({20, 5});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opened before the collider is made, because the message is logged while it is being added.
    ScopedLogCapture cap;
    auto* go = GameObject::Create(c.name);
    Collider2D* col = c.make(*go);
    EXPECT_TRUE(cap->Contains(c.logged));
    EXPECT_EQ(col->shapeCount(), c.shapes);
    // Step once while the odd collider is still there, so the world is shown to cope with it.
    Steps(1);
    DestroyImmediate(go);
  }
  EXPECT_LT(Pos2(ball).y, 5.0f);  // the world went on simulating
}

TEST_F(PhysicsColliderTest, BouncinessDecidesHowHighABallComesBack) {
  struct Case {
    float bounciness;
    float minApex, maxApex;  // dropped from 2 m above the ground
  };
  // A bounce returns the square of the bounciness times the drop height: 0.5 * 0.5 * 2 m = 0.5 m,
  // inside 0.3 to 0.7. The ranges leave room for the error of the time step.
  for (Case c : {Case{0.0f, 0.0f, 0.05f}, Case{0.5f, 0.3f, 0.7f}, Case{1.0f, 1.7f, 2.1f}}) {
    SCOPED_TRACE(c.bounciness);
    Ground();
    auto* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({0, 2.25f, 0});
    ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>(CircleCollider2DDef{.radius = 0.25f, .bounciness = c.bounciness});
    auto* log = ball->AddComponent<ContactLog>();
    while (log->lines.empty()) Steps(1);
    // Measured only from the first contact on, or the drop itself would count as the apex. Taking
    // off the radius gives the height of the ball's lowest point.
    float apex = 0.0f;
    for (int i = 0; i < 60; ++i) {
      Steps(1);
      apex = std::max(apex, Pos2(ball).y - 0.25f);
    }
    EXPECT_GE(apex, c.minApex);
    EXPECT_LE(apex, c.maxApex);
    ClearScene();
  }
}

TEST_F(PhysicsColliderTest, FrictionDecidesWhetherABoxSlidesDownASlope) {
  struct Case {
    float friction;
    bool slides;
  };
  // A box slides while friction is below the tangent of the slope, tan 30 = 0.58, so 0.3 slides
  // and 1.0 holds. Both colliders get the same value, so Box2D's mix of the two is that value
  // again.
  for (Case c : {Case{0.0f, true}, Case{0.3f, true}, Case{1.0f, false}}) {
    SCOPED_TRACE(c.friction);
    auto* slope = GameObject::Create("Slope");
    slope->transform().SetEulerAngles({0, 0, 30});
    slope->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {40, 1}, .friction = c.friction});
    auto* box = GameObject::Create("Box");
    box->transform().SetEulerAngles({0, 0, 30});
    // Worked out in the slope's own space, so the offset follows the tilted face's normal and not
    // world up.
    box->transform().SetPosition(slope->transform().TransformPoint({0, 1.0f, 0}));
    box->AddComponent<Rigidbody2D>();
    box->AddComponent<BoxCollider2D>(BoxCollider2DDef{.friction = c.friction});
    // Lets the box settle first, so that the landing is not taken for sliding.
    Steps(20);
    const glm::vec2 start = Pos2(box);
    Steps(50);
    // Even at friction 0.3 the pull along the slope is about 9.81 * (0.5 - 0.3 * 0.87) = 2.3 m/s2,
    // which gives over a metre in the one second measured.
    EXPECT_EQ(glm::length(Pos2(box) - start) > 0.5f, c.slides) << glm::length(Pos2(box) - start);
    ClearScene();
  }
}

TEST_F(PhysicsColliderTest, ChainsStopBodiesFromTheOpenSideOnlyEdgesFromBoth) {
  struct Case {
    const char* name;
    bool chain;
    bool fromBelowStops;
  };
  for (Case c : {Case{"chain", true, false}, Case{"edge", false, true}}) {
    SCOPED_TRACE(c.name);
    auto* surface = GameObject::Create("Surface");
    // The order matters for the chain: listed this way it stops what comes from above and lets
    // through what comes from below. The edge made from the same points stops both.
    const std::vector<glm::vec2> pts{{-10, 0}, {-3, 0.2f}, {0, 0}, {3, 0.1f}, {10, 0}};  // left to right
    if (c.chain) {
      surface->AddComponent<ChainCollider2D>(ChainCollider2DDef{.points = pts});
    } else {
      surface->AddComponent<EdgeCollider2D>(EdgeCollider2DDef{.points = pts});
    }
    Physics2D::SetGravity({0, -9.81f});
    auto* above = Ball({0, 2}, 0.25f);
    Rigidbody2DDef up;
    up.gravityScale = -1.0f;  // falls upwards into the surface from below
    auto* below = Ball({1, -2}, 0.25f, up);
    Steps(100);
    EXPECT_NEAR(Pos2(above).y, 0.25f, 0.05f);  // rests on top either way
    // A ball that was stopped stays under the surface, at negative y; one that got through keeps
    // rising.
    EXPECT_EQ(Pos2(below).y < 0.0f, c.fromBelowStops) << Pos2(below).y;
    ClearScene();
  }
}

TEST_F(PhysicsColliderTest, SwitchingToTriggerLetsTheRestingBallThrough) {
  auto* slab = GameObject::Create("Slab");
  auto* box = slab->AddComponent<BoxCollider2D>(BoxCollider2DDef{.size = {4, 0.5f}});
  auto* ball = Ball({0, 0.5f}, 0.25f);
  auto* log = ball->AddComponent<ContactLog>();
  Steps(20);
  // Half the slab's height plus the radius: 0.25 + 0.25.
  EXPECT_NEAR(Pos2(ball).y, 0.5f, 0.02f);
  box->SetIsTrigger(true);
  // No step has run since the switch, so the exit must be sent from within SetIsTrigger.
  EXPECT_EQ(log->Count("CollisionExit:Slab"), 1);
  Steps(30);
  EXPECT_LT(Pos2(ball).y, -0.5f);
  // The overlap that was a collision starts again as a trigger contact, and ends once the ball has
  // dropped out below.
  EXPECT_EQ(log->Count("TriggerEnter:Slab"), 1);
  EXPECT_EQ(log->Count("TriggerExit:Slab"), 1);
}

TEST_F(PhysicsColliderTest, BoundsFollowTheShapesAndCollapseWhenDisabled) {
  auto* go = GameObject::Create("Terrain");
  go->transform().SetPosition({5, 1, 0});
  auto* chain = go->AddComponent<ChainCollider2D>(ChainCollider2DDef{.points = {{0, 0}, {10, 2}, {20, -1}}});
  Bounds2D b = chain->bounds();
  // The chain's points moved by (5, 1): x runs from 5 to 25, and y from 1 - 1 = 0 to 1 + 2 = 3.
  EXPECT_NEAR(b.min().x, 5.0f, 0.02f);
  EXPECT_NEAR(b.max().x, 25.0f, 0.02f);
  EXPECT_NEAR(b.min().y, 0.0f, 0.02f);
  EXPECT_NEAR(b.max().y, 3.0f, 0.02f);
  chain->SetEnabled(false);
  b = chain->bounds();
  // With no shape in the world the box has no size and sits at the object's position.
  EXPECT_EQ(b.size(), glm::vec2(0.0f));
  EXPECT_EQ(b.center(), glm::vec2(5.0f, 1.0f));
}

TEST(PhysicsPolygonDecomposition, SplitsIntoConvexPartsThatKeepTheArea) {
  // Shoelace formula: positive for a counter-clockwise outline and negative for a clockwise one,
  // hence the abs where an outline is compared with its parts.
  auto area = [](const std::vector<glm::vec2>& p) {
    float a = 0;
    for (size_t i = 0; i < p.size(); ++i) a += p[i].x * p[(i + 1) % p.size()].y - p[(i + 1) % p.size()].x * p[i].y;
    return a * 0.5f;
  };
  // Each three corners in a row must turn left; the small negative limit lets corners pass that
  // are straight but for rounding.
  auto convex = [](const std::vector<glm::vec2>& p) {
    for (size_t i = 0; i < p.size(); ++i) {
      const glm::vec2 a = p[i], b = p[(i + 1) % p.size()], c = p[(i + 2) % p.size()];
      if ((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x) < -1e-5f) return false;
    }
    return true;
  };
  std::vector<glm::vec2> twelveGon;
  // Steps of 30 degrees. The outline is convex already, yet its twelve corners exceed the limit of
  // 8 per part, so it still has to be split.
  for (int i = 0; i < 12; ++i) twelveGon.push_back({std::cos(i * 0.5236f), std::sin(i * 0.5236f)});
  std::vector<glm::vec2> comb{{0, 0}, {10, 0}, {10, 3}};
  // Runs back from right to left, adding a notch at y = 1 and then a tip at y = 3 each time: ten
  // inward corners and 23 points in all.
  for (int i = 9; i >= 0; --i) comb.insert(comb.end(), {{i + 0.5f, 1}, {float(i), 3}});
  struct Case {
    const char* name;
    std::vector<glm::vec2> outline;
    bool ok;
  };
  const Case cases[] = {
      {"L shape", kLShape, true},
      {"clockwise L shape", {kLShape.rbegin(), kLShape.rend()}, true},
      {"convex twelve-gon", twelveGon, true},
      {"comb with ten teeth", comb, true},
      {"crossing outline", {{0, 0}, {2, 2}, {2, 0}, {0, 1}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::vector<glm::vec2>> parts;
    // A refused outline still has to give usable parts, so the checks below run for it too.
    EXPECT_EQ(DecomposeConvex(c.outline, 8, parts), c.ok);
    ASSERT_FALSE(parts.empty());
    float total = 0;
    for (const auto& part : parts) {
      EXPECT_LE(part.size(), 8u);
      EXPECT_GE(part.size(), 3u);
      EXPECT_TRUE(convex(part));
      EXPECT_GT(area(part), 0.0f);
      total += area(part);
    }
    // The area is compared only for outlines that were split; a crossing one has no single area to
    // keep.
    if (c.ok) {
      EXPECT_NEAR(total, std::abs(area(c.outline)), 1e-3f);
    }
  }
}

}  // namespace
