// The object pool: idle instances handed out again oldest first, growth on demand, the
// bound on idle ones, the spawn and despawn calls, and the shared manager's refusals.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "game/pool/object_pool.h"

namespace {

// Checks the pool with a minimal poolable component that counts its own callbacks. Each test
// builds pools from one template, either directly or through the manager, then compares counters,
// idle and made counts, and the pointers handed back. Pointer identity matters because it tells
// reuse apart from a new build. Destruction is checked only after a frame has run, and the runtime
// must exist before objects are created.
class Chip : public engine::Component, public Tarn::ObjectPool::IPoolable {
 public:
  static constexpr const char* kPoolName = "Chip";
  void OnSpawn() override {
    ++spawns;
    // Undoes whatever the previous user did to the position, so a reused instance looks new at
    // each hand-out.
    transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  }
  void OnDespawn() override { ++despawns; }
  int spawns = 0;
  int despawns = 0;
};

class PoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rt = std::make_unique<engine::Runtime>();
    // The shared manager is static and would outlive the runtime that owned it, so it is cleared
    // before each test.
    Tarn::ObjectPool::ObjectPoolManager::ResetStaticState();
    templ = std::make_shared<engine::Template>("Chip", [](engine::GameObject& root) { root.AddComponent<Chip>(); });
  }
  void Frame() { rt->Tick(1.0 / 60.0); }
  std::unique_ptr<engine::Runtime> rt;
  engine::TemplatePtr templ;
};

TEST_F(PoolTest, ReleasedObjectsAreHandedOutAgainOldestFirstAndResetOnTheWay) {
  // Ten is the default count and thirty the bound on idle instances; despite the ten, nothing is
  // idle until something is released.
  Tarn::ObjectPool::ObjectPool<Chip> pool(templ, 10, 30);
  EXPECT_EQ(pool.idleCount(), 0) << "the default count builds nothing ahead";
  Chip* a = pool.Get();
  Chip* b = pool.Get();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->spawns, 1);
  // Moved off the origin so that the position check further down passes only if the second spawn
  // resets it.
  a->transform().SetLocalPosition({5.0f, 2.0f, 0.0f});
  pool.Release(a);
  pool.Release(b);
  EXPECT_FALSE(a->gameObject().activeSelf()) << "idle ones are switched off";
  EXPECT_EQ(a->despawns, 1);
  EXPECT_EQ(pool.Get(), a) << "oldest first";
  EXPECT_TRUE(a->gameObject().activeSelf());
  EXPECT_EQ(a->spawns, 2);
  EXPECT_EQ(a->transform().localPosition(), glm::vec3(0.0f)) << "reset when handed out";
  EXPECT_EQ(pool.Get(), b);
  EXPECT_EQ(pool.madeCount(), 2) << "nothing new was built";
}

TEST_F(PoolTest, GetAlwaysHandsOutButOnlyMaxCountIdleOnesAreKept) {
  struct Case {
    int maxCount;
    int handedOut;
    int keptIdle;
  };
  // With {30, 31, 30}, 31 come back, the first 30 stay idle and the last is surplus. {5, 3, 3}
  // stays under the bound, and a bound of 0 keeps none.
  const Case cases[] = {{30, 31, 30}, {30, 40, 30}, {5, 3, 3}, {0, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.maxCount);
    Tarn::ObjectPool::ObjectPool<Chip> pool(templ, 0, c.maxCount);
    std::vector<Chip*> out;
    for (int i = 0; i < c.handedOut; ++i) out.push_back(pool.Get());
    EXPECT_EQ(pool.madeCount(), c.handedOut) << "an empty pool grows on demand";
    // Released in hand-out order, so out.back() arrives last and is the one that finds the pool
    // full whenever the bound is exceeded.
    for (Chip* chip : out) pool.Release(chip);
    EXPECT_EQ(pool.idleCount(), c.keptIdle);
    // The ones past the bound are destroyed, without being told they were put away.
    if (c.handedOut > c.keptIdle) EXPECT_EQ(out.back()->despawns, 0);
  }
}

TEST_F(PoolTest, AnIdleInstanceDestroyedBehindThePoolsBackIsSkippedNotHandedOut) {
  // A scene change destroys idle instances the pool still holds; handing one out would be
  // a dangling object.
  Tarn::ObjectPool::ObjectPool<Chip> pool(templ, 0, 8);
  Chip* a = pool.Get();
  Chip* b = pool.Get();
  pool.Release(a);
  pool.Release(b);
  // The destroyed instance is the oldest idle one, so the next Get meets it first and has to step
  // over it to reach b.
  engine::Destroy(&a->gameObject());
  Frame();
  Chip* next = pool.Get();
  ASSERT_TRUE(next);
  EXPECT_EQ(next, b);
  // With a gone and b handed out nothing is idle, so this one is built. The made count still
  // includes the destroyed a: a, b and fresh make 3.
  Chip* fresh = pool.Get();
  ASSERT_TRUE(fresh);
  EXPECT_TRUE(fresh->gameObject().activeSelf());
  EXPECT_EQ(pool.madeCount(), 3) << "a new one in place of the destroyed one";
}

TEST_F(PoolTest, ALongRunOfGetAndReleaseNeverGrowsThePool) {
  Tarn::ObjectPool::ObjectPool<Chip> pool(templ, 0, 8);
  // At most two are out at once, so 2000 calls to Get are served by the same two instances.
  for (int i = 0; i < 1000; ++i) {
    Chip* a = pool.Get();
    Chip* b = pool.Get();
    pool.Release(a);
    pool.Release(b);
  }
  EXPECT_EQ(pool.madeCount(), 2);
  EXPECT_EQ(pool.idleCount(), 2);
}

TEST_F(PoolTest, TheManagerRefusesTypesWithoutAPoolAndKeepsOnlyTheLastPoolOfAType) {
  engine::GameObject* go = engine::GameObject::Create("Pools");
  auto* manager = go->AddComponent<Tarn::ObjectPool::ObjectPoolManager>();
  EXPECT_EQ(Tarn::ObjectPool::ObjectPoolManager::_Instance(), manager);
  auto sink = std::make_shared<engine::CaptureSink>();
  engine::Log::AddSink(sink);
  EXPECT_EQ(manager->Get<Chip>(), nullptr);
  EXPECT_TRUE(sink->Contains("No pool found for type Chip. Make sure to create a pool first."));

  engine::GameObject* loose = engine::GameObject::Create("Loose");
  Chip* stray = loose->AddComponent<Chip>();
  // Without a pool for its type, the stray's whole game object is destroyed, and the frame lets
  // that finish before the lookup.
  manager->Release(stray);
  EXPECT_TRUE(sink->Contains("No pool found for type Chip. Cannot release object."));
  Frame();
  EXPECT_FALSE(engine::GameObject::Find("Loose")) << "destroyed";

  // This reference is used only until the second CreatePool, which replaces the pool registered
  // for the type.
  auto& first = manager->CreatePool<Chip>(templ, 1, 4);
  Chip* fromFirst = manager->Get<Chip>();
  ASSERT_TRUE(fromFirst);
  EXPECT_EQ(first.madeCount(), 1);
  auto& second = manager->CreatePool<Chip>(templ, 1, 4);
  // The manager picks a pool by type, not by origin, so an instance built by the first pool ends
  // up idle in the second.
  manager->Release(fromFirst);
  EXPECT_EQ(second.idleCount(), 1) << "released into the pool now registered";
  EXPECT_EQ(manager->PoolOf<Chip>(), &second);

  // A second manager removes itself; the first stays the shared one.
  engine::GameObject* other = engine::GameObject::Create("MorePools");
  other->AddComponent<Tarn::ObjectPool::ObjectPoolManager>();
  Frame();
  EXPECT_FALSE(engine::GameObject::Find("MorePools"));
  EXPECT_EQ(Tarn::ObjectPool::ObjectPoolManager::_Instance(), manager);
  // The log outlives this test, so the sink is taken off again.
  engine::Log::RemoveSink(sink);
}

}  // namespace
