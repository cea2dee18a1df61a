/*
 * Casts rays and tests points, circles and boxes against a small fixed scene, and compares what is
 * found with distances worked out by hand. SetUp builds the scene anew for each test, so a test
 * may move or add objects freely. Ray results go through NameOf, which turns a miss into "nothing"
 * and lets hits and misses share one comparison. Query settings are static on Physics2D, so the
 * tests that change one set it back at their end.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "physics_fixture.h"

using namespace engine;
using physics_test::PhysicsTest;

namespace {

// Along the x axis: a crate at 5, a water trigger at 7, a ground block at 10 and a block on
// the Ignore Raycast layer at 13, each 1 m wide.
class PhysicsQueriesTest : public PhysicsTest {
 protected:
  GameObject* crate = nullptr;
  GameObject* water = nullptr;
  GameObject* wall = nullptr;
  GameObject* hidden = nullptr;

  void SetUp() override {
    crate = Block("Crate", 5.0f, Layers::Default, false);
    water = Block("Water", 7.0f, Layers::Water, true);
    wall = Block("Wall", 10.0f, Layers::Ground, false);
    hidden = Block("Hidden", 13.0f, Layers::IgnoreRaycast, false);
  }

  // Gives the object a collider and no rigid body, so it stays where it is put. The box keeps its
  // default size, which puts its faces half a metre either side of x: a block at 5 spans 4.5 to
  // 5.5.
  GameObject* Block(const char* name, float x, int layer, bool trigger) {
    auto* go = GameObject::Create(name);
    go->SetLayer(layer);
    go->transform().SetPosition({x, 0.0f, 0.0f});
    go->AddComponent<BoxCollider2D>(BoxCollider2DDef{.isTrigger = trigger});
    return go;
  }

  static std::string NameOf(const RaycastHit2D& h) { return h ? h.collider->gameObject().name : "nothing"; }
};

TEST_F(PhysicsQueriesTest, RaycastFindsTheNearestHitWithinMaskAndLength) {
  struct Case {
    const char* name;
    glm::vec2 origin, direction;
    float distance;
    int mask;
    std::string expected;
    float expectedDistance;
  };
  const Case cases[] = {
      {"nearest", {0, 0}, {1, 0}, Physics2D::Infinity, Physics2D::DefaultRaycastLayers, "Crate", 4.5f},
      {"direction need not be unit",
       {0, 0},
       {20, 0},
       Physics2D::Infinity,
       Physics2D::DefaultRaycastLayers,
       "Crate",
       4.5f},
      {"too short", {0, 0}, {1, 0}, 4.0f, Physics2D::DefaultRaycastLayers, "nothing", 0},
      {"just long enough", {0, 0}, {1, 0}, 4.6f, Physics2D::DefaultRaycastLayers, "Crate", 4.5f},
      {"mask picks the ground", {0, 0}, {1, 0}, Physics2D::Infinity, LayerMask::GetMask({"Ground"}), "Wall", 9.5f},
      {"triggers count by default",
       {0, 0},
       {1, 0},
       Physics2D::Infinity,
       LayerMask::GetMask({"Water", "Ground"}),
       "Water",
       6.5f},
      {"ignore raycast is left out by default",
       {20, 0},
       {-1, 0},
       Physics2D::Infinity,
       Physics2D::DefaultRaycastLayers,
       "Wall",
       9.5f},
      {"unless asked for", {20, 0}, {-1, 0}, Physics2D::Infinity, Physics2D::AllLayers, "Hidden", 6.5f},
      {"empty mask", {0, 0}, {1, 0}, Physics2D::Infinity, 0, "nothing", 0},
      {"zero direction", {0, 0}, {0, 0}, 10.0f, Physics2D::AllLayers, "nothing", 0},
      {"negative distance", {0, 0}, {1, 0}, -1.0f, Physics2D::AllLayers, "nothing", 0},
      {"misses above", {0, 1}, {1, 0}, Physics2D::Infinity, Physics2D::AllLayers, "nothing", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RaycastHit2D hit = Physics2D::Raycast(c.origin, c.direction, c.distance, c.mask);
    EXPECT_EQ(NameOf(hit), c.expected);
    // A miss has no collider to read, and the zero direction would turn into NaN in the normalize
    // below.
    if (!hit) continue;
    EXPECT_NEAR(hit.distance, c.expectedDistance, 1e-3f);
    const glm::vec2 dir = glm::normalize(c.direction);
    EXPECT_NEAR(hit.point.x, c.origin.x + dir.x * c.expectedDistance, 1e-3f);
    // The face that is hit looks back along the ray, so a ray going right meets a normal pointing
    // left.
    EXPECT_NEAR(hit.normal.x, -dir.x, 1e-4f);
    EXPECT_EQ(hit.transform, &hit.collider->transform());
    // The fraction is the distance over the ray's length, and an infinite ray counts as 100000 m
    // long. The 4.6 m ray that meets the crate at 4.5 gives about 0.978.
    const float length = std::isinf(c.distance) ? 100000.0f : c.distance;
    EXPECT_NEAR(hit.fraction, c.expectedDistance / length, 1e-4f);
  }
}

TEST_F(PhysicsQueriesTest, TriggersCanBeLeftOutOfQueries) {
  const int mask = LayerMask::GetMask({"Water", "Ground"});
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::Infinity, mask)), "Water");
  EXPECT_EQ(Physics2D::OverlapPoint({7, 0}, mask), water->GetComponent<Collider2D>());
  Physics2D::SetQueriesHitTriggers(false);
  // With triggers off, the same ray passes through the water at 6.5 and goes on to the ground
  // block at 9.5.
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0}, Physics2D::Infinity, mask)), "Wall");
  EXPECT_EQ(Physics2D::OverlapPoint({7, 0}, mask), nullptr);
  Physics2D::SetQueriesHitTriggers(true);
}

TEST_F(PhysicsQueriesTest, ARayStartingInsideAColliderHitsItAtOnceUnlessToldNot) {
  RaycastHit2D hit = Physics2D::Raycast({5, 0}, {1, 0});
  EXPECT_EQ(NameOf(hit), "Crate");
  EXPECT_FLOAT_EQ(hit.distance, 0.0f);
  EXPECT_FLOAT_EQ(hit.fraction, 0.0f);
  EXPECT_EQ(hit.point, glm::vec2(5, 0));
  // The ray crosses no face where it starts, so the normal is its own direction reversed.
  EXPECT_EQ(hit.normal, glm::vec2(-1, 0));
  Physics2D::SetQueriesStartInColliders(false);
  hit = Physics2D::Raycast({5, 0}, {1, 0});
  // The crate is now skipped altogether, its far face included, so the next collider along the ray
  // is found.
  EXPECT_EQ(NameOf(hit), "Water");
  Physics2D::SetQueriesStartInColliders(true);
}

TEST_F(PhysicsQueriesTest, RaycastAllListsEachColliderOnceNearestFirst) {
  auto hits = Physics2D::RaycastAll({0, 0}, {1, 0}, Physics2D::Infinity, Physics2D::AllLayers);
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(NameOf(h));
  EXPECT_THAT(names, testing::ElementsAre("Crate", "Water", "Wall", "Hidden"));
  EXPECT_NEAR(hits[2].distance, 9.5f, 1e-3f);
  EXPECT_TRUE(Physics2D::RaycastAll({0, 0}, {1, 0}, 4.0f).empty());

  // A long chain crossed many times by one ray still counts once, at its nearest crossing.
  auto* zigzag = GameObject::Create("Zigzag");
  std::vector<glm::vec2> pts;
  // The points run from x -20 to 20, alternating between y 3 and 5. The ray below starts at y 5
  // and drops 0.05 per metre, so it reaches the chain at y 4.5 and stays in its band until x 10,
  // crossing about thirty segments.
  for (int i = 0; i <= 40; ++i) pts.push_back({-20.0f + i, i % 2 == 0 ? 3.0f : 5.0f});
  zigzag->AddComponent<ChainCollider2D>(ChainCollider2DDef{.points = pts});
  hits = Physics2D::RaycastAll({-30, 5}, {1, -0.05f}, Physics2D::Infinity, Physics2D::AllLayers);
  int zigzagHits = 0;
  for (const auto& h : hits) zigzagHits += h.collider->gameObject().name == "Zigzag";
  EXPECT_EQ(zigzagHits, 1);
}

TEST_F(PhysicsQueriesTest, LinecastIsARayBetweenTwoPoints) {
  EXPECT_EQ(NameOf(Physics2D::Linecast({0, 0}, {4, 0})), "nothing");
  const RaycastHit2D hit = Physics2D::Linecast({0, 0}, {6, 0});
  EXPECT_EQ(NameOf(hit), "Crate");
  // The fraction is taken over the whole 6 m between the two points.
  EXPECT_NEAR(hit.fraction, 4.5f / 6.0f, 1e-4f);
}

TEST_F(PhysicsQueriesTest, OverlapsFindCollidersByShapeAndMask) {
  auto names = [](const std::vector<Collider2D*>& v) {
    std::vector<std::string> out;
    for (auto* c : v) out.push_back(c->gameObject().name);
    // Sorting keeps the expected lists independent of the order in which a query returns its
    // colliders.
    std::sort(out.begin(), out.end());
    return out;
  };
  // The crate's top is at 0.5. This circle reaches down to 0.4 and touches it; the next one stops
  // at 0.6.
  EXPECT_EQ(Physics2D::OverlapCircle({5, 0.9f}, 0.5f), crate->GetComponent<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapCircle({5, 1.1f}, 0.5f), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({5.4f, 0.4f}), crate->GetComponent<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapPoint({5.6f, 0.0f}), nullptr);
  // A 45° box reaches corner-first past its axis-aligned footprint.
  EXPECT_EQ(Physics2D::OverlapBox({6.2f, 0}, {1, 1}, 0.0f, LayerMask::GetMask({"Default"})), nullptr);
  // The unturned box ends at 5.7, short of the crate's face at 5.5. Turned by 45°, its corner
  // reaches 0.707 from the centre, to 5.493. The mask keeps out the water, which both boxes also
  // overlap.
  EXPECT_EQ(Physics2D::OverlapBox({6.2f, 0}, {1, 1}, 45.0f, LayerMask::GetMask({"Default"})),
            crate->GetComponent<Collider2D>());
  EXPECT_EQ(Physics2D::OverlapCircle({5, 0}, 0.2f, LayerMask::GetMask({"Ground"})), nullptr);

  EXPECT_EQ(names(Physics2D::OverlapCircleAll({8.5f, 0}, 2.0f, Physics2D::AllLayers)),
            (std::vector<std::string>{"Wall", "Water"}));
  // The box spans 4.5 to 13.5 and so covers the hidden block too, but the default mask leaves that
  // layer out.
  EXPECT_EQ(names(Physics2D::OverlapBoxAll({9, 0}, {9, 1}, 0.0f)),
            (std::vector<std::string>{"Crate", "Wall", "Water"}));
  EXPECT_EQ(names(Physics2D::OverlapBoxAll({9, 0}, {9, 1}, 0.0f, LayerMask::GetMask({"Water"}))),
            (std::vector<std::string>{"Water"}));

  auto* other = Block("Overlapping", 5.2f, Layers::Default, false);
  EXPECT_EQ(names(Physics2D::OverlapPointAll({5.1f, 0})), (std::vector<std::string>{"Crate", "Overlapping"}));
  (void)other;
}

TEST_F(PhysicsQueriesTest, OverlapsTestChainSegmentsOneByOne) {
  auto* terrain = GameObject::Create("Terrain");
  std::vector<glm::vec2> pts;
  for (int i = 0; i <= 200; ++i) pts.push_back({-100.0f + i, i % 2 == 0 ? -20.0f : -19.0f});
  terrain->AddComponent<ChainCollider2D>(ChainCollider2DDef{.points = pts});
  // Inside the chain's overall box, but clear of every segment.
  EXPECT_EQ(Physics2D::OverlapCircle({0.0f, -19.0f}, 0.3f, Physics2D::AllLayers), nullptr);
  // The segment here passes through (0.5, -19.5), about 0.07 m from the circle's centre. The
  // circle above is about 0.71 m from its nearest segments.
  EXPECT_EQ(Physics2D::OverlapCircle({0.5f, -19.4f}, 0.2f, Physics2D::AllLayers), terrain->GetComponent<Collider2D>());
}

TEST_F(PhysicsQueriesTest, QueriesSeeMovedTransformsAfterSyncTransforms) {
  crate->transform().SetPosition({-5, 0, 0});
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0})), "Crate");  // the world has not heard yet
  Physics2D::SyncTransforms();
  // The crate now lies at -5, behind this ray, which leaves the water as its first hit.
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0})), "Water");
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {-1, 0})), "Crate");

  crate->transform().SetPosition({5, 0, 0});
  Physics2D::SetAutoSyncTransforms(true);
  // No SyncTransforms call comes before this one: with auto sync on, the query itself picks up the
  // move.
  EXPECT_EQ(NameOf(Physics2D::Raycast({0, 0}, {1, 0})), "Crate");
  Physics2D::SetAutoSyncTransforms(false);
}

}  // namespace
