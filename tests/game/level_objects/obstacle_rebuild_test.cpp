// A revive puts the traps of the level's obstacle group back as they were: the sandbox's
// group is set off through the physics, its barrel's blast kills the rider, and the
// revive by video rebuilds it.
#include "../checkpoints/revive_fixture.h"
#include "engine/physics/physics.h"
#include "engine/render/mesh_renderer.h"
#include "game/level_objects/barrel.h"
#include "game/level_objects/brickthorns.h"
#include "game/level_objects/gear.h"
#include "game/level_objects/saw_blade.h"

namespace {

constexpr int kSandbox = 901;

class ObstacleRebuildTest : public ReviveTest {
 protected:
  void SetUp() override {
    ReviveTest::SetUp();
    rt->RegisterScene("Game", [](engine::Scene&) {});
    BootServices();
    ads = InstallAds(FakeAds::Answer::Wait);
    FramesUntil([] { return GlobalValuesManager::levelConfig != nullptr; });
    ASSERT_TRUE(GlobalValuesManager::levelConfig);
    Camera();
    const LevelConfig& config = *GlobalValuesManager::levelConfig;
    // The level as the catalogue builds it: flat ground, the group under the level object.
    levelObj = engine::GameObject::Create("Level");
    levelObj->tag = config.levelObjTag;
    engine::GameObject* ground = engine::GameObject::Create("Ground", &levelObj->transform());
    ground->SetLayer(engine::Layers::Ground);
    engine::EdgeCollider2DDef edge;
    edge.points = {{-50.0f, 0.0f}, {400.0f, 0.0f}};
    ground->AddComponent<engine::EdgeCollider2D>(edge);
    auto group = config.GetResetObjById(kSandbox);
    ASSERT_TRUE(group);
    firstGroup = rt->Instantiate(*group, &levelObj->transform());
    rider = SpawnRider("BikeAndCharacter", {0.0f, 0.0f});
    ASSERT_TRUE(rider);
    LevelUiTest::Level(kSandbox);
    panel = Get<RevivePanel>(kRevive);
    ASSERT_TRUE(panel);
  }

  // A box of the player's layer let go at `at`, inside a trap's zone. They stand for the
  // rider, whom the revive takes back to the checkpoint: they go before it.
  void Drop(glm::vec2 at) {
    engine::GameObject* go = engine::GameObject::Create("PlayerPart");
    parts.emplace_back(go);
    go->SetLayer(engine::Layers::Player);
    go->transform().SetPosition({at.x, at.y, 0.0f});
    go->AddComponent<engine::Rigidbody2D>();
    go->AddComponent<engine::BoxCollider2D>();
  }

  static bool Hidden(const Barrel& b) {
    for (const auto& r : b.BarrelMeshList) {
      if (r && r->gameObject().activeInHierarchy()) return false;
    }
    return !b.BarrelMeshList.empty();
  }
  template <class T>
  static T* In(engine::GameObject* group, const std::string& path) {
    engine::Transform* t = group ? group->transform().Find(path) : nullptr;
    return t ? t->gameObject().GetComponent<T>() : nullptr;
  }

  std::vector<engine::Ref<engine::GameObject>> parts;
  std::shared_ptr<FakeAds> ads;
  engine::GameObject* levelObj = nullptr;
  engine::GameObject* firstGroup = nullptr;
  engine::GameObject* rider = nullptr;
  RevivePanel* panel = nullptr;
};

TEST_F(ObstacleRebuildTest, AReviveBringsBackTheBarrelThatBlewTheBlocksThatFellAndTheSawThatWasSent) {
  Barrel* barrel = In<Barrel>(firstGroup, "FuseBarrel");
  Brickthorns* blocks = In<Brickthorns>(firstGroup, "FallingBlocks");
  SawBladePath* path = In<SawBladePath>(firstGroup, "SawPath");
  engine::Transform* saw = firstGroup->transform().Find("PathSaw");
  ASSERT_TRUE(barrel && blocks && path && saw);
  const glm::vec3 sawStart = saw->position();
  const float blockHeight = blocks->bodies.front()->gameObject().transform().position().y;

  Drop({82.0f, 2.0f});   // the saw's trigger
  Drop({158.0f, 2.0f});  // the blocks' trigger
  Seconds(3.5);
  EXPECT_TRUE(path->enabled());
  EXPECT_GT(glm::length(saw->position() - sawStart), 5.0f) << "the saw went down its path";
  EXPECT_TRUE(blocks->isPass);
  EXPECT_LT(blocks->bodies.back()->gameObject().transform().position().y, 1.5f) << "the blocks lie on the ground";

  // The barrel's blast kills: any part of the player's in it counts.
  Drop({112.0f, 2.0f});
  FramesUntil([] { return GlobalValuesManager::isGameOver; }, 180);
  ASSERT_TRUE(GlobalValuesManager::isGameOver) << "the blast did not kill";
  EXPECT_TRUE(Hidden(*barrel));
  Seconds(UIManager::kReviveDelay + 0.4);
  ASSERT_TRUE(panel->gameObject().activeInHierarchy());
  EXPECT_EQ(panel->obstacleObj.Get(), firstGroup);

  for (const auto& part : parts) engine::Destroy(part.Get());
  Frames(1);
  const engine::Ref<engine::GameObject> old(firstGroup);
  Tap(kRevive + "/Card/ReviveBtn");
  ASSERT_TRUE(ads->pending);
  RewardVideoCallBack video = std::move(*ads->pending);
  ads->pending.reset();
  video.onSuccess();
  Frames(2);
  EXPECT_FALSE(old) << "the fired group is gone";
  engine::GameObject* group = panel->obstacleObj.Get();
  ASSERT_TRUE(group);
  EXPECT_EQ(group->transform().parent(), &levelObj->transform());

  Barrel* newBarrel = In<Barrel>(group, "FuseBarrel");
  Brickthorns* newBlocks = In<Brickthorns>(group, "FallingBlocks");
  SawBladePath* newPath = In<SawBladePath>(group, "SawPath");
  ASSERT_TRUE(newBarrel && newBlocks && newPath);
  EXPECT_FALSE(newBarrel->hasBlow);
  EXPECT_FALSE(Hidden(*newBarrel)) << "the drum stands again";
  EXPECT_FALSE(newBarrel->selfGear->enabled()) << "its blast is harmless until it blows";
  EXPECT_FALSE(newBlocks->isPass);
  ASSERT_EQ(newBlocks->bodies.size(), 6u);
  for (const auto& b : newBlocks->bodies) {
    EXPECT_EQ(b->bodyType(), engine::RigidbodyType2D::Static);
    EXPECT_NEAR(b->gameObject().transform().position().y, blockHeight, 1e-3f) << "hanging again";
  }
  EXPECT_FALSE(newPath->enabled());
  EXPECT_EQ(group->transform().Find("PathSaw")->position(), sawStart) << "the saw is back on its arm";
  EXPECT_FALSE(GlobalValuesManager::isGameOver);

  // And they work again.
  Drop({112.0f, 2.0f});
  FramesUntil([&] { return newBarrel->hasBlow; }, 120);
  EXPECT_TRUE(newBarrel->hasBlow);
}

}  // namespace
