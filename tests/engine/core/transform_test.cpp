/*
 * Checks the arithmetic and the hierarchy rules of transforms: Euler angles, world values seen
 * through parents, re-parenting, sibling order and the move and turn helpers. Poses are set
 * through one accessor and read back through another, so both directions of the local to world
 * conversion are exercised. Tests that create objects first make a Runtime, which has to outlive
 * their use.
 */
#include "engine/core/runtime.h"

#include <glm/gtc/epsilon.hpp>
#include <gtest/gtest.h>

using namespace engine;

namespace {

::testing::AssertionResult Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  // The tolerance applies to each component by itself, not to the distance between the points.
  if (glm::all(glm::epsilonEqual(a, b, eps))) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << "," << a.y << "," << a.z << ") vs (" << b.x << "," << b.y
                                       << "," << b.z << ")";
}

TEST(TransformTest, EulerRoundTripAndRange) {
  struct Case {
    glm::vec3 in, out;
  };
  // Angles come back wrapped into 0 to 360: -90 reads as 270, 450 as 90 and -3 as 357.
  const Case cases[] = {
      {{0, 0, 90}, {0, 0, 90}},     {{0, 0, -90}, {0, 0, 270}}, {{0, 0, 450}, {0, 0, 90}},
      {{30, -3, 0}, {30, 357, 0}}, {{10, 20, 30}, {10, 20, 30}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(Near(EulerFromQuat(QuatFromEuler(c.in)), c.out)) << c.in.x << "," << c.in.y << "," << c.in.z;
  }
}

TEST(TransformTest, PositiveZTurnsCounterClockwise) {
  Runtime rt;
  auto* go = GameObject::Create("a");
  go->transform().SetEulerAngles({0, 0, 90});
  EXPECT_TRUE(Near(go->transform().right(), {0, 1, 0}));
  EXPECT_TRUE(Near(go->transform().up(), {-1, 0, 0}));
}

TEST(TransformTest, WorldValuesThroughParents) {
  Runtime rt;
  auto* parent = GameObject::Create("p");
  parent->transform().SetPosition({10, 0, 0});
  parent->transform().SetEulerAngles({0, 0, 90});
  parent->transform().SetLocalScale(glm::vec3(1.5f));
  auto* child = GameObject::Create("c", &parent->transform());
  child->transform().SetLocalPosition({1, 0, 0});
  // Scale first, then turn, then move: (1,0,0) becomes (1.5,0,0), then (0,1.5,0), then (10,1.5,0).
  EXPECT_TRUE(Near(child->transform().position(), {10, 1.5f, 0}));
  EXPECT_TRUE(Near(child->transform().lossyScale(), glm::vec3(1.5f)));
  child->transform().SetPosition({0, 0, 0});
  // The same chain undone: the world origin lies at (-10,0,0) from the parent, turning back by 90
  // gives (0,10,0), and dividing by the scale gives 10/1.5.
  EXPECT_TRUE(Near(child->transform().localPosition(), {0, 10.0f / 1.5f, 0}));
  EXPECT_TRUE(Near(parent->transform().InverseTransformPoint(parent->transform().TransformPoint({2, 3, 4})), {2, 3, 4}));
}

TEST(TransformTest, SetParentKeepsWorldPoseOrLocalPose) {
  Runtime rt;
  auto* platform = GameObject::Create("platform");
  platform->transform().SetPosition({5, 2, 0});
  auto* bike = GameObject::Create("bike");
  bike->transform().SetPosition({6, 3, 0});
  bike->transform().SetParent(&platform->transform(), true);
  EXPECT_TRUE(Near(bike->transform().position(), {6, 3, 0}));
  EXPECT_TRUE(Near(bike->transform().localPosition(), {1, 1, 0}));
  bike->transform().SetParent(nullptr, false);
  // The local pose (1,1,0) is kept and now has no parent above it, so it becomes the world pose.
  EXPECT_TRUE(Near(bike->transform().position(), {1, 1, 0}));
  // Losing its parent makes the bike a scene root again, next to the platform.
  EXPECT_EQ(bike->scene()->rootCount(), 2);
  // A cycle is refused.
  platform->transform().SetParent(&bike->transform());
  // The platform now hangs under the bike, so this call would close a loop; it has to leave the
  // bike's parent as it was, null.
  bike->transform().SetParent(&platform->transform());
  EXPECT_EQ(bike->transform().parent(), nullptr);
}

TEST(TransformTest, ReparentUnderInactiveParentDisables) {
  Runtime rt;
  struct C : Component {
    int disables = 0;
    void OnDisable() override { ++disables; }
  };
  auto* hidden = GameObject::Create("hidden");
  hidden->SetActive(false);
  auto* go = GameObject::Create("go");
  auto* c = go->AddComponent<C>();
  go->transform().SetParent(&hidden->transform());
  EXPECT_FALSE(go->activeInHierarchy());
  EXPECT_EQ(c->disables, 1);
}

TEST(TransformTest, FindChildrenAndSiblings) {
  Runtime rt;
  auto* root = GameObject::Create("root");
  auto* a = GameObject::Create("a", &root->transform());
  auto* b = GameObject::Create("b", &root->transform());
  auto* deep = GameObject::Create("deep", &b->transform());
  deep->SetActive(false);
  EXPECT_EQ(root->transform().Find("b/deep"), &deep->transform());  // inactive included
  EXPECT_EQ(root->transform().Find("b/none"), nullptr);
  b->transform().SetAsFirstSibling();
  EXPECT_EQ(root->transform().GetChild(0), &b->transform());
  // Moving b to the front pushes a from index 0 to 1.
  EXPECT_EQ(a->transform().GetSiblingIndex(), 1);
  EXPECT_EQ(root->transform().GetChild(5), nullptr);
}

TEST(TransformTest, RotateAndTranslateHelpers) {
  Runtime rt;
  auto* go = GameObject::Create("a");
  go->transform().Rotate({0, 0, 45});
  go->transform().Rotate({0, 0, 45});
  EXPECT_NEAR(go->transform().eulerAngles().z, 90.0f, 1e-3f);
  go->transform().Translate({1, 0, 0});  // along its own right, now world +y
  EXPECT_TRUE(Near(go->transform().position(), {0, 1, 0}));
  go->transform().Translate({1, 0, 0}, Space::World);
  EXPECT_TRUE(Near(go->transform().position(), {1, 1, 0}));
  go->transform().RotateAround({0, 0, 0}, {0, 0, 1}, 90);
  // A quarter turn about the origin takes (x,y) to (-y,x), so (1,1) ends at (-1,1).
  EXPECT_TRUE(Near(go->transform().position(), {-1, 1, 0}));
}

}  // namespace
