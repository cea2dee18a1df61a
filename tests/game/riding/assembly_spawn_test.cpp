// Putting the player's rider into a level.
#include "rider_fixture.h"

#include "game/riding/bike_spawn_position.h"
#include "game/camera/camera2d_new.h"

namespace {

using engine::GameObject;

// Adds a following camera to the rider fixture and builds small levels in code, so a test chooses
// the type and place of its spawn point itself.
class AssemblySpawnTest : public RiderTest {
 protected:
  void SetUp() override {
    RiderTest::SetUp();
    GameObject* cam = GameObject::Create("Main Camera");
    camera = cam->AddComponent<Camera2DNew>();
    // The camera moves the very object it sits on, which is why the throw-off test can read the
    // followed position from camera->gameObject().
    camera->cameraToMove = cam;
  }
  // A spawn point made the way a level template makes it: the type set before it wakes.
  BikeSpawnPosition* PlaceSpawn(int type, glm::vec2 at) {
    // Type and position are written inside the build function because spawning is over by the time
    // Instantiate returns: the tests look for the rider straight after PlaceSpawn, with no frame
    // run between. A type set on the returned component would come too late.
    engine::Template level("Level_Test", [type, at](GameObject& root) {
      GameObject* spot = GameObject::Create("BikeSpawnPosition", &root.transform());
      spot->transform().SetLocalPosition({at.x, at.y, 0.0f});
      spot->AddComponent<BikeSpawnPosition>()->bikeAndCharacterType = type;
    });
    GameObject* go = engine::Instantiate(level);
    return go->transform().Find("BikeSpawnPosition")->gameObject().GetComponent<BikeSpawnPosition>();
  }
  static engine::Rigidbody2D* TorsoOf(GameObject* rider) {
    // A null rider or a missing path gives null here instead of a dereference.
    engine::Transform* t = rider ? rider->transform().Find("Character/Torso") : nullptr;
    return t ? t->gameObject().GetComponent<engine::Rigidbody2D>() : nullptr;
  }
  Camera2DNew* camera = nullptr;
};

TEST_F(AssemblySpawnTest, EachTypeCreatesItsThemesRiderAtThePointAndTheCameraFollowsItsTorso) {
  const std::pair<int, const char*> cases[] = {{0, "BikeAndCharacter"}, {1, "Sand/BikeAndCharacter"},
                                               {2, "Snow/BikeAndCharacter"}};
  for (const auto& [type, path] : cases) {
    SCOPED_TRACE(path);
    BikeSpawnPosition* spawn = PlaceSpawn(type, {12.0f, 3.0f});
    // Compares identity, so it relies on Load handing back the same template for the same path.
    EXPECT_EQ(spawn->obj, engine::Resources::Load<engine::Template>(path));
    EXPECT_EQ(spawn->cameraNew.Get(), camera);
    // One lookup serves all three themes, since their templates share this root name and differ
    // only in path.
    GameObject* rider = GameObject::Find("BikeAndCharacter");
    ASSERT_TRUE(rider);
    EXPECT_EQ(rider->transform().position(), glm::vec3(12.0f, 3.0f, 0.0f));
    EXPECT_EQ(rider->transform().rotation(), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(rider->transform().parent(), nullptr) << "the rider is a scene root, not part of the level";
    EXPECT_EQ(camera->objectToTrack.Get(), TorsoOf(rider));
    // Destroying the level does not take the rider along, as it is a root of its own. Left alive,
    // it would count as a player already present and the next type would create nothing.
    engine::DestroyImmediate(rider);
    engine::DestroyImmediate(&spawn->transform().root()->gameObject());
    // Emptied so the next pass cannot succeed on a target left from this one.
    camera->objectToTrack.Reset();
  }
}

TEST_F(AssemblySpawnTest, AnUnknownTypeCreatesNothingButStillPointsTheCameraAtTheLevelsRider) {
  GameObject* existing = SpawnPlayer({40.0f, 1.5f});
  // 3 is one past the last type with a template, -1 one below the first.
  for (int type : {3, -1}) {
    SCOPED_TRACE(type);
    camera->objectToTrack.Reset();
    BikeSpawnPosition* spawn = PlaceSpawn(type, {0.0f, 1.5f});
    EXPECT_FALSE(spawn->obj);
    EXPECT_EQ(rt->FindObjectsOfType<BikeAndCharacter>().size(), 1u);
    EXPECT_EQ(camera->objectToTrack.Get(), TorsoOf(existing));
  }
}

TEST_F(AssemblySpawnTest, ALevelThatAlreadyHoldsThePlayerGetsNoSecondOne) {
  GameObject* existing = SpawnPlayer({40.0f, 1.5f});
  // Type 0 has a template, so an empty obj here comes from the player already present and not from
  // the type.
  BikeSpawnPosition* spawn = PlaceSpawn(0, {0.0f, 1.5f});
  EXPECT_FALSE(spawn->obj);
  EXPECT_EQ(rt->FindObjectsOfType<BikeAndCharacter>().size(), 1u);
  EXPECT_EQ(GameObject::Find("BikeAndCharacter"), existing);
  EXPECT_TRUE(log->Contains("the level already holds"));
  EXPECT_EQ(camera->objectToTrack.Get(), TorsoOf(existing));
}

TEST_F(AssemblySpawnTest, WithoutACameraTheRiderIsStillMade) {
  // The fixture's camera pointer dangles from here on, so nothing below may use it.
  engine::DestroyImmediate(&camera->gameObject());
  PlaceSpawn(1, {0.0f, 1.5f});
  EXPECT_TRUE(GameObject::Find("BikeAndCharacter"));
}

TEST_F(AssemblySpawnTest, TheFirstLevelsDocumentPlacesThePlayer) {
  // Looked up first, so an unregistered component or field is reported as such and not as a
  // missing rider further down.
  const engine::ComponentType* type = engine::ComponentRegistry::Global().Find("BikeSpawnPosition");
  ASSERT_TRUE(type);
  ASSERT_TRUE(type->FindField("bikeAndCharacterType"));
  auto level = engine::Resources::Load<engine::Template>("Prefabs/Level/LevelObj/Level_001");
  ASSERT_TRUE(level);
  engine::Instantiate(*level);
  GameObject* rider = GameObject::Find("BikeAndCharacter");
  ASSERT_TRUE(rider);
  // Narrowed to two components: the depth is not checked.
  EXPECT_EQ(glm::vec2(rider->transform().position()), glm::vec2(0.0f, 1.5f));
  EXPECT_EQ(camera->objectToTrack.Get(), TorsoOf(rider));
  // It lands on the level's ground and stands there in one piece.
  Run(3.0);
  EXPECT_TRUE(rider->GetComponent<BikeAndCharacter>()->Character->IsConnectedToBike());
  EXPECT_FALSE(GlobalValuesManager::isGameOver);
}

TEST_F(AssemblySpawnTest, TheCameraKeepsFollowingTheTorsoAfterAThrowOff) {
  Ground(-50, 2000, 0);
  PlaceSpawn(0, {0.0f, 1.5f});
  BikeAndCharacter* root = RootOf(GameObject::Find("BikeAndCharacter"));
  Run(1.0);
  // Two seconds of throttle give the pair speed before they are parted.
  GlobalValuesManager::isSpeedUp = true;
  Run(2.0);
  root->DisconnectCharacterFromBike(root->Bike.Get(), root->Character.Get(), true);
  GlobalValuesManager::isSpeedUp = false;
  engine::Transform& cam = camera->gameObject().transform();
  engine::Transform& torso = root->Character->Torso->transform();
  float maxGap = 0.0f;
  for (int i = 0; i < 120; ++i) {
    Frames(1);
    // Keeps the worst of 120 frames, so a single late frame fails the test even if the camera
    // catches up afterwards.
    maxGap = std::max(maxGap, std::abs(cam.position().x - (torso.position().x + camera->Offset.x)));
  }
  EXPECT_LT(maxGap, 1e-3f) << "the camera lost the torso";
  // Without this check the test could pass with the rider still seated, where following the torso
  // and following the bike look alike.
  EXPECT_GT(std::abs(torso.position().x - root->Bike->transform().position().x), 0.5f)
      << "the rider should have come apart from the bike";
}

}  // namespace
