// The cached world matrices: whatever changes above a transform, what it reports is what
// working the chain out from its local values gives, to the bit.
#include "engine/core/runtime.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace engine;

namespace {

// The world matrix worked out from scratch, the way it was before there was a cache.
glm::mat4 Fresh(const Transform& t) {
  const glm::mat4 local = glm::translate(glm::mat4(1.0f), t.localPosition()) * glm::mat4_cast(t.localRotation()) *
                          glm::scale(glm::mat4(1.0f), t.localScale());
  return t.parent() ? Fresh(*t.parent()) * local : local;
}

bool SameBits(const glm::mat4& a, const glm::mat4& b) { return std::memcmp(&a, &b, sizeof(glm::mat4)) == 0; }

struct Chain {
  GameObject* root;
  GameObject* mid;
  GameObject* leaf;
};

Chain MakeChain() {
  Chain c{GameObject::Create("root"), GameObject::Create("mid"), GameObject::Create("leaf")};
  c.mid->transform().SetParent(&c.root->transform(), false);
  c.leaf->transform().SetParent(&c.mid->transform(), false);
  c.root->transform().SetLocalPosition({3.0f, -1.0f, 0.5f});
  c.mid->transform().SetLocalEulerAngles({0.0f, 0.0f, 33.0f});
  c.mid->transform().SetLocalScale({1.5f, 0.75f, 1.0f});
  c.leaf->transform().SetLocalPosition({0.1f, 2.0f, 0.0f});
  return c;
}

TEST(TransformCacheTest, EveryChangeAboveOrAtATransformReachesItsWorldValues) {
  struct Case {
    const char* what;
    void (*change)(Chain&);
    bool movesLeaf = true;
  };
  const Case cases[] = {
      {"root moved", [](Chain& c) { c.root->transform().SetLocalPosition({-7.0f, 4.0f, 0.0f}); }},
      {"mid turned", [](Chain& c) { c.mid->transform().SetLocalEulerAngles({0.0f, 0.0f, 121.0f}); }},
      {"mid scaled", [](Chain& c) { c.mid->transform().SetLocalScale({-1.0f, 2.0f, 1.0f}); }},
      {"leaf moved in world", [](Chain& c) { c.leaf->transform().SetPosition({5.0f, 5.0f, 0.0f}); }},
      // Re-parented keeping its local values: no counter of its own changes.
      {"leaf to root, local kept", [](Chain& c) { c.leaf->transform().SetParent(&c.root->transform(), false); }},
      {"leaf to no parent, local kept", [](Chain& c) { c.leaf->transform().SetParent(nullptr, false); }},
      {"mid to no parent, world kept", [](Chain& c) { c.mid->transform().SetParent(nullptr, true); }, false},
  };
  for (const Case& k : cases) {
    Runtime rt;
    Chain c = MakeChain();
    Transform& leaf = c.leaf->transform();
    // Read first, so the caches are filled with the values from before the change.
    const glm::mat4 before = leaf.localToWorldMatrix();
    (void)leaf.worldToLocalMatrix();
    k.change(c);
    const glm::mat4 fresh = Fresh(leaf);
    EXPECT_TRUE(SameBits(leaf.localToWorldMatrix(), fresh)) << k.what;
    // A change that moves the leaf: a stale cache could not pass for a fresh one.
    if (k.movesLeaf) EXPECT_FALSE(SameBits(before, fresh)) << k.what;
    EXPECT_TRUE(SameBits(leaf.worldToLocalMatrix(), glm::inverse(fresh))) << k.what;
    const glm::vec3 p = leaf.position();
    const glm::vec4 expected = (leaf.parent() ? Fresh(*leaf.parent()) : glm::mat4(1.0f)) *
                               glm::vec4(leaf.localPosition(), 1.0f);
    EXPECT_EQ(std::memcmp(&p, &expected, sizeof(glm::vec3)), 0) << k.what;
  }
}

TEST(TransformCacheTest, AParentDestroyedAndAnotherInItsPlaceIsNotTakenForIt) {
  Runtime rt;
  // Objects made and destroyed in a row tend to reuse each other's memory; the child's
  // cache must not mistake a new parent at the old address for the old one.
  auto* child = GameObject::Create("child");
  child->transform().SetLocalPosition({1.0f, 0.0f, 0.0f});
  std::vector<glm::vec3> offsets = {{10, 0, 0}, {0, 20, 0}, {-5, -5, 0}, {0, 0, 3}};
  for (const glm::vec3& offset : offsets) {
    auto* parent = GameObject::Create("parent");
    parent->transform().SetLocalPosition(offset);
    child->transform().SetParent(&parent->transform(), false);
    EXPECT_TRUE(SameBits(child->transform().localToWorldMatrix(), Fresh(child->transform())));
    child->transform().SetParent(nullptr, false);
    DestroyImmediate(parent);
  }
  EXPECT_TRUE(SameBits(child->transform().localToWorldMatrix(), Fresh(child->transform())));
}

TEST(TransformCacheTest, ManyReadsBetweenChangesStayEqualToFresh) {
  Runtime rt;
  Chain c = MakeChain();
  for (int frame = 0; frame < 50; ++frame) {
    c.root->transform().SetLocalPosition({0.37f * frame, std::sin(0.1f * frame), 0.0f});
    if (frame % 3 == 0) c.mid->transform().SetLocalEulerAngles({0.0f, 0.0f, 7.0f * frame});
    for (int read = 0; read < 3; ++read) {
      ASSERT_TRUE(SameBits(c.leaf->transform().localToWorldMatrix(), Fresh(c.leaf->transform()))) << frame;
      ASSERT_TRUE(SameBits(c.mid->transform().localToWorldMatrix(), Fresh(c.mid->transform()))) << frame;
    }
  }
}

}  // namespace
