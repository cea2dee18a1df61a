// Checkpoints: what the player's and the AI riders' passes store.
#include "revive_fixture.h"

#include "content/riders/assembly_templates.h"

namespace {

// Passes a bike's collider straight to a checkpoint's OnTriggerEnter2D and looks at where the
// revive point ends up. A player's pass writes the shared GlobalValuesManager::revivePoint and
// switches the lamps, while an AI pass writes the point on that rider's own BikeAndCharacter.
// Points are local to a rider root scaled by 1.5, so world (150, 3) becomes (100, 2). A checkpoint
// works out its own point in its first frame, so a frame has to run between creating one and
// reading or triggering it.
TEST_F(ReviveTest, FirstFrameConvertsTheWorldPositionForARiderRootAtTheOriginScaledOneAndAHalf) {
  RevivePoint* point = Checkpoint({150.0f, 3.0f});
  EXPECT_EQ(point->revivePoint, glm::vec3(0.0f)) << "computed at the first frame, not on creation";
  Frames(1);
  EXPECT_EQ(point->revivePoint, glm::vec3(100.0f, 2.0f, 0.0f));
  EXPECT_EQ(point->offsetY, glm::vec3(0.0f, 0.3f, 0.0f));
}

TEST_F(ReviveTest, PlayerPassStoresThePointLightsTheLampAndPlaysTheClipOnlyOnce) {
  BootServices();
  GlobalValuesManager::isGameOver = false;
  engine::GameObject* rider = SpawnRider("BikeAndCharacter", {0.0f, 0.0f});
  RevivePoint* first = Checkpoint({150.0f, 3.0f});
  Frames(1);
  engine::Collider2D* bike = BikeCollider(rider);
  ASSERT_NE(bike, nullptr);
  // The pass goes by the collider's layer, so a bike on another layer would make the checks below
  // fail for the wrong reason.
  ASSERT_EQ(bike->gameObject().layer(), engine::Layers::Player);

  first->OnTriggerEnter2D(*bike);
  EXPECT_TRUE(first->hasPass);
  EXPECT_EQ(GlobalValuesManager::revivePoint, glm::vec3(100.0f, 2.0f, 0.0f));
  EXPECT_TRUE(Active(first->GreenLight));
  EXPECT_FALSE(Active(first->YellowLight));
  EXPECT_EQ(SoundsStarted("SFX_Pass_CheckPoint"), 1);

  // A later checkpoint overwrites the point; going back through the first one does not.
  RevivePoint* second = Checkpoint({300.0f, 6.0f});
  Frames(1);
  second->OnTriggerEnter2D(*bike);
  // 300 / 1.5 = 200 and 6 / 1.5 = 4, with no lift added for the player.
  EXPECT_EQ(GlobalValuesManager::revivePoint, glm::vec3(200.0f, 4.0f, 0.0f));
  first->OnTriggerEnter2D(*bike);
  EXPECT_EQ(GlobalValuesManager::revivePoint, glm::vec3(200.0f, 4.0f, 0.0f)) << "each checkpoint is passed once";
  // Two sounds for three entries: hasPass on the first checkpoint also keeps its clip from playing
  // again.
  EXPECT_EQ(SoundsStarted("SFX_Pass_CheckPoint"), 2);
}

TEST_F(ReviveTest, PassesThatMustNotStoreThePoint) {
  struct Case {
    const char* what;
    bool gameOver;
    int layer;
  };
  const Case cases[] = {
      {"the player is dead", true, engine::Layers::Player},
      {"a collider of another layer", false, engine::Layers::Ground},
  };
  BootServices();
  engine::GameObject* rider = SpawnRider("BikeAndCharacter", {0.0f, 0.0f});
  Frames(1);
  engine::Collider2D* bike = BikeCollider(rider);
  ASSERT_NE(bike, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new checkpoint for each case, so a hasPass set by one case cannot hide what the next one
    // does.
    RevivePoint* point = Checkpoint({150.0f, 3.0f});
    Frames(1);
    // Zeroed so that a wrong store would show: this checkpoint's own point is (100, 2, 0).
    GlobalValuesManager::revivePoint = glm::vec3(0.0f);
    GlobalValuesManager::isGameOver = c.gameOver;
    bike->gameObject().SetLayer(c.layer);
    point->OnTriggerEnter2D(*bike);
    EXPECT_FALSE(point->hasPass);
    EXPECT_EQ(GlobalValuesManager::revivePoint, glm::vec3(0.0f));
    EXPECT_FALSE(Active(point->GreenLight));
    EXPECT_TRUE(Active(point->YellowLight));
    bike->gameObject().SetLayer(engine::Layers::Player);
  }
}

// A rider root somewhere else than the origin would put the bike off the checkpoint with
// the plain division; the pass converts with the root's real placement instead.
TEST_F(ReviveTest, PlayerPassConvertsIntoTheRealRiderRootSoTheBikeComesBackOnTheCheckpoint) {
  BootServices();
  engine::GameObject* rider = SpawnRider("BikeAndCharacter", {30.0f, 1.5f});
  RevivePoint* point = Checkpoint({150.0f, 1.5f});
  Frames(1);
  point->OnTriggerEnter2D(*BikeCollider(rider));
  // (150 - 30) / 1.5 = 80 and (1.5 - 1.5) / 1.5 = 0. The plain division would give (100, 1), which
  // this root maps back to (180, 3), 30 units past the checkpoint.
  EXPECT_EQ(GlobalValuesManager::revivePoint, glm::vec3(80.0f, 0.0f, 0.0f));
  const glm::vec3 world = rider->transform().TransformPoint(GlobalValuesManager::revivePoint);
  EXPECT_NEAR(world.x, 150.0f, 1e-4f);
  EXPECT_NEAR(world.y, 1.5f, 1e-4f);
}

TEST_F(ReviveTest, AiPassSetsThatRidersOwnPointLiftedEveryTimeAndLeavesThePlayersAlone) {
  BootServices();
  engine::GameObject* ai = SpawnRider(content::riders::EnemyTemplatePath(EnemyColorType::EnemyBlue), {0.0f, 0.0f});
  ASSERT_NE(ai, nullptr);
  RevivePoint* first = Checkpoint({150.0f, 3.0f});
  RevivePoint* second = Checkpoint({300.0f, 6.0f});
  Frames(1);
  engine::Collider2D* bike = BikeCollider(ai);
  ASSERT_NE(bike, nullptr);
  ASSERT_EQ(bike->gameObject().layer(), engine::Layers::Enemy);
  // A lookup on the collider's own object would find no bike here, so the pass has to search
  // further up.
  ASSERT_EQ(bike->gameObject().GetComponent<Bike>(), nullptr) << "the shape is a child of the bike's body";
  auto* root = ai->GetComponent<BikeAndCharacter>();

  // The farther checkpoint comes first, so the result tells "the last pass wins" from "the
  // farthest pass wins".
  second->OnTriggerEnter2D(*bike);
  first->OnTriggerEnter2D(*bike);
  // 150 / 1.5 = 100, and 3 / 1.5 = 2 plus the 0.3 of offsetY gives 2.3.
  EXPECT_EQ(root->revivePoint, glm::vec3(100.0f, 2.3f, 0.0f)) << "AI riders update at every pass";
  EXPECT_EQ(GlobalValuesManager::revivePoint, glm::vec3(0.0f));
  // An AI pass does not use the checkpoint up: the player can still take it and light its lamp.
  EXPECT_FALSE(first->hasPass);
  EXPECT_TRUE(Active(first->YellowLight));
}

TEST_F(ReviveTest, AiColliderWithoutABikeIsIgnored) {
  BootServices();
  engine::GameObject* ai = SpawnRider(content::riders::EnemyTemplatePath(EnemyColorType::EnemyBlue), {0.0f, 0.0f});
  RevivePoint* point = Checkpoint({150.0f, 3.0f});
  Frames(1);
  auto* root = ai->GetComponent<BikeAndCharacter>();
  // Compared with what the rider had before, so the test does not depend on the value a rider
  // starts with.
  const glm::vec3 before = root->revivePoint;
  engine::Collider2D* body = nullptr;
  if (engine::Transform* torso = ai->transform().Find("Character/Torso")) body = torso->gameObject().GetComponent<engine::Collider2D>();
  ASSERT_NE(body, nullptr);
  // The torso shares the Enemy layer with the bike, so the layer alone cannot rule it out; it is
  // ignored because no bike is found from it.
  ASSERT_EQ(body->gameObject().layer(), engine::Layers::Enemy);
  point->OnTriggerEnter2D(*body);
  EXPECT_EQ(root->revivePoint, before);
}

TEST_F(ReviveTest, TheFirstLevelPlacesACheckpointAtX150WithItsLamps) {
  BootServices();
  engine::GameObject* level = Instantiate("Prefabs/Level/LevelObj/Level_001");
  ASSERT_NE(level, nullptr);
  Frames(1);
  RevivePoint* point = level->GetComponentInChildren<RevivePoint>();
  ASSERT_NE(point, nullptr);
  EXPECT_FLOAT_EQ(point->transform().position().x, 150.0f);
  // The x is 150 / 1.5 = 100; a local y of 1 means that the checkpoint stands at world y 1.5.
  EXPECT_EQ(point->revivePoint, glm::vec3(100.0f, 1.0f, 0.0f));
  ASSERT_TRUE(point->GreenLight);
  ASSERT_TRUE(point->YellowLight);
  EXPECT_FALSE(point->GreenLight->activeSelf());
  EXPECT_TRUE(point->YellowLight->activeSelf());
  engine::Collider2D* zone = point->gameObject().GetComponent<engine::Collider2D>();
  ASSERT_NE(zone, nullptr);
  // The pass is handled in OnTriggerEnter2D, so the zone has to be a trigger and not a solid
  // shape.
  EXPECT_TRUE(zone->isTrigger());
}

}  // namespace
