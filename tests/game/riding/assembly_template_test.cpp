// The rider-and-bike templates: their structure, names, layers and dressing.
#include "rider_fixture.h"

#include "content/riders/rider_models.h"
#include "game/riding/bike_body.h"
#include "game/riding/bike_config.h"
#include "game/riding/character_config.h"
#include "game/riding/front_wheel_mesh_fake.h"

#include <functional>
#include <set>

namespace {

using engine::GameObject;

// What one template's copy must report once it is in the scene.
struct TemplateCase {
  const char* path;
  const char* rootName;
  bool enemy;
  EnemyColorType colour;
  int layer;
};

const TemplateCase kTemplates[] = {
    {"BikeAndCharacter", "BikeAndCharacter", false, EnemyColorType::player, engine::Layers::Player},
    {"Sand/BikeAndCharacter", "BikeAndCharacter", false, EnemyColorType::player, engine::Layers::Player},
    {"Snow/BikeAndCharacter", "BikeAndCharacter", false, EnemyColorType::player, engine::Layers::Player},
    {"Prefabs/Riders/EnemyBlue", "EnemyBlue", true, EnemyColorType::EnemyBlue, engine::Layers::Enemy},
    {"Prefabs/Riders/EnemyPurple", "EnemyPurple", true, EnemyColorType::EnemyPurple, engine::Layers::Enemy},
    {"Prefabs/Riders/EnemyYellow", "EnemyYellow", true, EnemyColorType::EnemyYellow, engine::Layers::Enemy},
    {"Prefabs/Riders/EnemyWhite", "EnemyWhite", true, EnemyColorType::EnemyWhite, engine::Layers::Enemy},
};

// Visits the object itself before its children, depth first, so a check made through it covers the
// root too.
void ForEachObject(GameObject& go, const std::function<void(GameObject&)>& fn) {
  fn(go);
  for (const auto& c : go.children()) ForEachObject(*c, fn);
}

// Turns a failed lookup into a null object that callers can assert on before using it.
GameObject* Child(GameObject& parent, const char* name) {
  engine::Transform* t = parent.transform().Find(name);
  return t ? &t->gameObject() : nullptr;
}

TEST_F(RiderTest, EveryAssemblyHasTheDocumentedShape) {
  float x = 0.0f;
  for (const TemplateCase& c : kTemplates) {
    SCOPED_TRACE(c.path);
    GameObject* root = Spawn(c.path, {x, 1.5f});
    ASSERT_TRUE(root);
    // Each template gets its own stretch of the x axis: 0, 20, 40 and so on up to 120 for the
    // seventh.
    x += 20.0f;
    EXPECT_EQ(root->name, c.rootName) << "the copy answers to its plain name";
    EXPECT_EQ(root->transform().localScale(), glm::vec3(1.5f));
    BikeAndCharacter* assembly = root->GetComponent<BikeAndCharacter>();
    SkinManager* skins = root->GetComponent<SkinManager>();
    ASSERT_TRUE(assembly && skins);
    EXPECT_EQ(assembly->isEnemy, c.enemy);
    EXPECT_EQ(skins->selfColorType, c.colour);

    GameObject* bike = Child(*root, "Bike");
    GameObject* character = Child(*root, "Character");
    ASSERT_TRUE(bike && character);
    EXPECT_EQ(assembly->Bike.Get(), bike->GetComponent<Bike>());
    Character* rider = character->GetComponent<Character>();
    // Asserted and not just expected, because the joint checks below dereference rider.
    ASSERT_EQ(assembly->Character.Get(), rider);
    EXPECT_TRUE(bike->GetComponent<engine::Rigidbody2D>());

    // Six parts, each with its own body, found by name where the game looks for them.
    const char* parts[] = {"Head", "Torso", "UpperArm", "LowerArm", "UpperLeg", "LowerLeg"};
    for (const char* part : parts) {
      GameObject* go = Child(*character, part);
      ASSERT_TRUE(go) << part;
      EXPECT_TRUE(go->GetComponent<engine::Rigidbody2D>()) << part;
    }
    EXPECT_EQ(rider->BodyParts().size(), 6u);
    EXPECT_EQ(Child(*character, "Head")->GetComponent<HeadCollisonEven>() != nullptr, true);
    EXPECT_EQ(rider->SpringConnectionJointsHead.size(), 2u);
    // These seven joints hold the rider on the bike, so each must have the bike's body at its
    // other end. The list is typed by the base class so that one loop takes them whatever joint
    // type each reference has.
    for (engine::Joint2D* j : std::initializer_list<engine::Joint2D*>{
             rider->ArmConnectionJoint.Get(), rider->UpperArmConnectionJointElbow.Get(),
             rider->UpperLegtConnectionJointKnee.Get(), rider->LegConnectionJoint.Get(),
             rider->TorsoConnectionJointHip.Get(), rider->TorsoConnectionJointChest.Get(),
             rider->SpringConnectionJointChest.Get()}) {
      ASSERT_TRUE(j);
      EXPECT_EQ(j->connectedBody(), bike->GetComponent<engine::Rigidbody2D>()) << j->gameObject().name;
    }
    ASSERT_TRUE(rider->LowerArmJoint);
    // The exception among the joints: it ties the lower arm to the upper arm, not to the bike, so
    // the arm stays whole when the rider comes off.
    EXPECT_EQ(rider->LowerArmJoint->connectedBody(), rider->UpperArmBody.Get());

    // Five rider models and five of each bike part, one of each shown by the dressing.
    ASSERT_EQ(skins->characterBonesList.size(), 5u);
    ASSERT_EQ(skins->bikeBodyList.size(), 5u);
    ASSERT_EQ(skins->frontWheelList.size(), 5u);
    ASSERT_EQ(skins->backWheelList.size(), 5u);
    // Entry k of the frame and wheel lists belongs to the same bike, so the lists must stay
    // equally long and in the same order.
    for (const auto& frame : skins->bikeBodyList) EXPECT_TRUE(frame && frame->GetComponent<BikeBody>());

    // Everything on the rider's layer, so contacts can tell riders apart.
    ForEachObject(*root, [&](GameObject& go) { EXPECT_EQ(go.layer(), c.layer) << go.Path(); });
    // The next player template must be free to take the name.
    engine::DestroyImmediate(root);
  }
}

TEST_F(RiderTest, AssembliesAreHiddenUntilDressed) {
  auto templ = engine::Resources::Load<engine::Template>("BikeAndCharacter");
  ASSERT_TRUE(templ);
  // Built but not yet awake: every model hidden.
  GameObject* root = nullptr;
  {
    // While this scope is open the probe does not wake, so the models are seen as Build left them,
    // before SkinManager has shown any.
    engine::Runtime::ConstructionScope scope(*rt);
    root = engine::GameObject::Create("Probe");
    templ->Build(*root);
    SkinManager* skins = root->GetComponent<SkinManager>();
    for (const auto* list : {&skins->characterBonesList, &skins->bikeBodyList, &skins->frontWheelList,
                             &skins->backWheelList}) {
      for (const auto& model : *list) EXPECT_FALSE(model->activeSelf()) << model->Path();
    }
    // Switched off while the scope is still open, so the probe is inactive when the scope closes
    // and is not dressed on the way to being destroyed.
    root->SetActive(false);
  }
  engine::DestroyImmediate(root);
}

TEST_F(RiderTest, ASecondPlayerAssemblyKeepsItsCloneName) {
  GameObject* first = SpawnPlayer();
  // The first copy is still alive and holds the plain name. This one therefore keeps the suffix
  // that a lone copy drops, and the clash is logged.
  GameObject* second = SpawnPlayer({30.0f, 1.5f});
  EXPECT_EQ(first->name, "BikeAndCharacter");
  EXPECT_EQ(second->name, "BikeAndCharacter(Clone)");
  EXPECT_TRUE(log->Contains("\"BikeAndCharacter\" is already in the scene"));
}

// Lists the indices of the models switched on, in rising order whatever order they were shown in.
// It reads each model's own switch, not its parents', and an empty reference counts as hidden.
std::vector<int> Shown(const std::vector<engine::Ref<GameObject>>& list) {
  std::vector<int> out;
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i] && list[i]->activeSelf()) out.push_back(static_cast<int>(i));
  }
  return out;
}

// Choices and expected lists count from 0 while the case names count from 1: "rider 3, bike 5" is
// 2 and 4. The last two members are what Shown must return for the rider list and for each of the
// three bike part lists.
struct DressCase {
  const char* name;
  const char* path;
  EnemyColorType colour;  // written on the template's SkinManager before it wakes
  int choseCharacter, choseBike;
  int blueSkin, blueBike;
  std::vector<int> rider, bike;
};

TEST_F(RiderTest, DressingShowsTheChosenRiderAndBike) {
  // Matches none of the colours the dressing knows. Such a rider ignores both the player's choice
  // and the blue one and uses the indices stored in its template, which is why that case expects
  // model 1 for both although the globals say 2 and 4.
  const auto bad = static_cast<EnemyColorType>(7);
  const DressCase cases[] = {
      {"player: rider 3, bike 5", "BikeAndCharacter", EnemyColorType::player, 2, 4, 0, 0, {2}, {4}},
      {"blue AI from the match screen", "Prefabs/Riders/EnemyBlue", EnemyColorType::EnemyBlue, 0, 0, 3, 1, {3}, {1}},
      {"AI dressed as the player", "Prefabs/Riders/EnemyBlue", EnemyColorType::player, 1, 3, 4, 4, {1}, {3}},
      {"AI of no known colour: template indices", "Prefabs/Riders/EnemyBlue", bad, 2, 2, 4, 4, {1}, {1}},
      {"out-of-range choice shows model 0", "BikeAndCharacter", EnemyColorType::player, 9, -1, 0, 0, {0}, {0}},
  };
  float x = 0.0f;
  for (const DressCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The globals must be in place before Instantiate, because the dressing reads them as the copy
    // wakes. Player and blue values are both written for each case, so using the wrong pair shows
    // up as a wrong model.
    GlobalValuesManager::choseCharacter = c.choseCharacter;
    GlobalValuesManager::choseBike = c.choseBike;
    GlobalValuesManager::enemyBlueSkinIndex = c.blueSkin;
    GlobalValuesManager::enemyBlueBikeIndex = c.blueBike;
    auto templ = engine::Resources::Load<engine::Template>(c.path);
    ASSERT_TRUE(templ);
    const EnemyColorType colour = c.colour;
    // Wraps the loaded template instead of changing it: the original build runs first, then the
    // colour is overwritten, still before the copy wakes. The other order would let Build put its
    // own colour back.
    engine::Template patched(templ->name, [templ, colour](GameObject& root) {
      templ->Build(root);
      root.GetComponent<SkinManager>()->selfColorType = colour;
    });
    GameObject* root = engine::Instantiate(patched, {x, 1.5f, 0.0f}, glm::quat(1, 0, 0, 0));
    x += 20.0f;
    SkinManager* skins = root->GetComponent<SkinManager>();
    EXPECT_EQ(Shown(skins->characterBonesList), c.rider);
    EXPECT_EQ(Shown(skins->bikeBodyList), c.bike);
    // Both wheels are picked by the bike's index, so a frame is not shown with another bike's
    // wheels.
    EXPECT_EQ(Shown(skins->frontWheelList), c.bike);
    EXPECT_EQ(Shown(skins->backWheelList), c.bike);
    engine::DestroyImmediate(root);
  }
  // Comes from the last case, where choice 9 is past the five models. The bike choice of -1 in the
  // same case falls back to model 0 as well.
  EXPECT_TRUE(log->Contains("no rider model 9, showing model 0"));
}

TEST_F(RiderTest, DressingAgainAddsTheNewChoiceAndHidesNothing) {
  GlobalValuesManager::enemyWhiteSkinIndex = 1;
  GlobalValuesManager::enemyWhiteBikeIndex = 2;
  GameObject* root = Spawn("Prefabs/Riders/EnemyWhite", {0.0f, 1.5f});
  SkinManager* skins = root->GetComponent<SkinManager>();
  // For an AI rider the dressing copies the chosen globals into the component's own indices.
  EXPECT_EQ(skins->skinIndex, 1);
  EXPECT_EQ(skins->bikeIndex, 2);
  GlobalValuesManager::enemyWhiteSkinIndex = 3;
  GlobalValuesManager::enemyWhiteBikeIndex = 0;
  // Switching the root off and on runs the dressing a second time, now with the changed globals.
  root->SetActive(false);
  root->SetActive(true);
  // Model 1 is left from the first dressing and 3 comes from the second. The bikes went from 2 to
  // 0, which Shown reports in index order as 0, 2.
  EXPECT_EQ(Shown(skins->characterBonesList), (std::vector<int>{1, 3}));
  EXPECT_EQ(Shown(skins->bikeBodyList), (std::vector<int>{0, 2}));
  // The index holds only the latest choice, so it does not tell which models are visible after a
  // second dressing.
  EXPECT_EQ(skins->skinIndex, 3);
}

TEST_F(RiderTest, ThePlayersDressingLeavesTheTemplateIndicesAlone) {
  GlobalValuesManager::choseCharacter = 3;
  GlobalValuesManager::choseBike = 2;
  GameObject* root = SpawnPlayer();
  SkinManager* skins = root->GetComponent<SkinManager>();
  // Model 3 is shown while the index stays 0: the player's choice lives in the globals alone, so
  // code that needs it must not read skinIndex.
  EXPECT_EQ(skins->skinIndex, 0);
  EXPECT_EQ(skins->bikeIndex, 0);
  EXPECT_EQ(Shown(skins->characterBonesList), std::vector<int>{3});
}

TEST_F(RiderTest, GetbikeIndexReadsTheGlobalsByColour) {
  GlobalValuesManager::choseBike = 4;
  GlobalValuesManager::enemyBlueBikeIndex = 0;
  GlobalValuesManager::enemyPurpleBikeIndex = 1;
  GlobalValuesManager::enemyYellowBikeIndex = 2;
  GlobalValuesManager::enemyWhiteBikeIndex = 3;
  const std::pair<EnemyColorType, int> cases[] = {
      {EnemyColorType::EnemyBlue, 0},   {EnemyColorType::EnemyPurple, 1},       {EnemyColorType::EnemyYellow, 2},
      {EnemyColorType::EnemyWhite, 3},  {EnemyColorType::player, 4},            {static_cast<EnemyColorType>(5), 1},
      {static_cast<EnemyColorType>(-1), 1},
  };
  GameObject* go = GameObject::Create("Probe");
  SkinManager* skins = go->AddComponent<SkinManager>();
  // A value that no unknown colour may return: 5 and -1 must give the fixed 1, not the component's
  // own index.
  skins->bikeIndex = 3;
  for (const auto& [colour, want] : cases) {
    skins->selfColorType = colour;
    EXPECT_EQ(skins->GetbikeIndex(), want) << static_cast<int>(colour);
  }
}

// bikeIndex counts from 0, and bonus is the torque expected on top of the bike's config.
struct StrengthCase {
  const char* name;
  const char* path;
  bool battle;
  int bikeIndex;
  float bonus;
};

TEST_F(RiderTest, RaceStrengthRaisesTheMotorTorqueByBikeAndRider) {
  // The bonus is a bike share plus a rider share. Bikes at index 0, 1, 2 and 4 bring 0, 30, 50 and
  // 100; the player brings 120 and an AI 100. The player on index 4 thus gets 220 and an AI on
  // index 2 gets 150. Outside a race both shares are dropped.
  const StrengthCase cases[] = {
      {"player on bike 5 in a race", "BikeAndCharacter", true, 4, 100.0f + 120.0f},
      {"player on bike 1 in a race", "BikeAndCharacter", true, 0, 0.0f + 120.0f},
      {"AI on bike 3 in a race", "Prefabs/Riders/EnemyYellow", true, 2, 50.0f + 100.0f},
      {"AI on bike 2 in a race", "Prefabs/Riders/EnemyPurple", true, 1, 30.0f + 100.0f},
      {"player outside a race", "BikeAndCharacter", false, 4, 0.0f},
      {"AI outside a race", "Prefabs/Riders/EnemyYellow", false, 3, 0.0f},
  };
  float x = 0.0f;
  for (const StrengthCase& c : cases) {
    SCOPED_TRACE(c.name);
    GlobalValuesManager::isBattle = c.battle;
    // All three globals take the row's index, so a row needs one number whichever rider its path
    // names.
    GlobalValuesManager::choseBike = c.bikeIndex;
    GlobalValuesManager::enemyYellowBikeIndex = c.bikeIndex;
    GlobalValuesManager::enemyPurpleBikeIndex = c.bikeIndex;
    GameObject* root = Spawn(c.path, {x, 1.5f});
    // The copies stay alive until the test ends, so they are set 20 apart to keep them from
    // touching.
    x += 20.0f;
    Bike* bike = root->GetComponent<BikeAndCharacter>()->Bike.Get();
    ASSERT_TRUE(bike && bike->Config);
    // The base is read from the bike's own config, so retuning the shipped torque does not break
    // this. It also shows that the bonus goes into the bike's working value and leaves the config
    // as it was.
    EXPECT_FLOAT_EQ(bike->configMaxMotorTorque, bike->Config->BikeMaxMotorTorque + c.bonus);
  }
}

TEST_F(RiderTest, AnAiDressedAsThePlayerGetsThePlayersRaceBonus) {
  GlobalValuesManager::isBattle = true;
  GlobalValuesManager::choseBike = 3;
  auto templ = engine::Resources::Load<engine::Template>("Prefabs/Riders/EnemyWhite");
  engine::Template patched(templ->name, [templ](GameObject& root) {
    templ->Build(root);
    root.GetComponent<SkinManager>()->selfColorType = EnemyColorType::player;
  });
  GameObject* root = engine::Instantiate(patched, {0, 1.5f, 0}, glm::quat(1, 0, 0, 0));
  Bike* bike = root->GetComponent<BikeAndCharacter>()->Bike.Get();
  // Only the bike share follows the colour: index 3 from choseBike brings 80. The rider share
  // stays at the AI's 100 and does not become the 120 of a real player, because the template is
  // still an enemy one.
  EXPECT_FLOAT_EQ(bike->configMaxMotorTorque, bike->Config->BikeMaxMotorTorque + 80.0f + 100.0f);
}

TEST_F(RiderTest, TheFiveRidersLookDifferent) {
  std::set<std::string> names;
  // Colours go in as tuples because a set needs an ordering for its elements.
  std::set<std::tuple<float, float, float>> suits, helmets;
  std::set<int> styles;
  for (int k = 0; k < content::riders::kRiderModelCount; ++k) {
    const content::riders::RiderLook& look = content::riders::RiderLookOf(k);
    names.insert(look.name);
    suits.insert({look.suit.r, look.suit.g, look.suit.b});
    helmets.insert({look.helmet.r, look.helmet.g, look.helmet.b});
    styles.insert(static_cast<int>(look.style));
    for (int p = 0; p < content::riders::kBodyPartCount; ++p) {
      auto mesh = content::riders::RiderPartMesh(k, static_cast<content::riders::BodyPart>(p));
      ASSERT_TRUE(mesh);
      std::string why;
      EXPECT_TRUE(mesh->Validate(&why)) << why;
      EXPECT_GT(mesh->triangleCount(), 0u);
    }
  }
  // A set drops duplicates, so a size of 5 means no two riders share the value. The 5 is written
  // out here while the loop runs to kRiderModelCount, so another rider model means changing these
  // four lines too.
  EXPECT_EQ(names.size(), 5u);
  EXPECT_EQ(suits.size(), 5u);
  EXPECT_EQ(helmets.size(), 5u);
  EXPECT_EQ(styles.size(), 5u);
}

TEST_F(RiderTest, OnlyTheShownRidersBonesAreDrawnAndTheyMoveWithTheParts) {
  Ground(-50, 500, 0);
  GlobalValuesManager::choseCharacter = 1;
  GameObject* root = SpawnPlayer();
  BikeAndCharacter* assembly = root->GetComponent<BikeAndCharacter>();
  SkinManager* skins = root->GetComponent<SkinManager>();
  for (size_t k = 0; k < skins->characterBonesList.size(); ++k) {
    auto* model = skins->characterBonesList[k]->GetComponent<content::riders::RiderModel>();
    ASSERT_TRUE(model);
    ASSERT_EQ(model->bones.size(), 6u);
    // Bones hang under the body parts, not under their model, so a hidden model does not hide them
    // through the hierarchy. Each bone's own switch has to match its model's.
    for (const auto& bone : model->bones) EXPECT_EQ(bone->activeSelf(), k == 1) << bone->Path();
  }
  // Taken off the bike so the parts tumble freely for a second; bones that merely kept their
  // starting place would then be left behind.
  assembly->Character->DisconnectFromBike(assembly->Bike.Get(), true);
  Run(1.0);
  auto* shown = skins->characterBonesList[1]->GetComponent<content::riders::RiderModel>();
  for (const auto& bone : shown->bones) {
    const engine::Transform& part = *bone->transform().parent();
    const glm::vec3 a = bone->transform().position();
    const glm::vec3 b = part.position();
    EXPECT_NEAR(a.x, b.x, 1e-4f) << bone->Path();
    EXPECT_NEAR(a.y, b.y, 1e-4f) << bone->Path();
    // A smaller z is nearer the viewer, so the bone shares x and y with its part but must sit more
    // than 0.25 in front of it.
    EXPECT_LT(a.z, b.z - 0.25f) << "drawn in front of the bike";
  }
  // The model's own switch hides its bones again.
  skins->characterBonesList[1]->SetActive(false);
  for (const auto& bone : shown->bones) EXPECT_FALSE(bone->activeSelf());
}

TEST_F(RiderTest, FrontWheelMeshFakeTurnsLikeItsTarget) {
  GameObject* target = GameObject::Create("Target");
  GameObject* mesh = GameObject::Create("Mesh");
  auto* fake = mesh->AddComponent<FrontWheelMeshFake>();
  fake->targetrotation = target;
  target->transform().SetEulerAngles({0.0f, 0.0f, 73.0f});
  // The angle is copied during a frame, so setting the target alone changes nothing yet.
  Frames(1);
  EXPECT_NEAR(mesh->transform().eulerAngles().z, 73.0f, 1e-3f);
  engine::DestroyImmediate(target);
  Frames(1);  // a lost target is no crash
  // With its target gone the mesh keeps the last angle and does not swing back to 0.
  EXPECT_NEAR(mesh->transform().eulerAngles().z, 73.0f, 1e-3f);
}

TEST_F(RiderTest, CharacterConfigReadsItsDocumentAndRefusesBadMasses) {
  auto shipped = engine::Resources::Load<CharacterConfig>("Configs/CharacterConfig");
  ASSERT_TRUE(shipped);
  EXPECT_FLOAT_EQ(shipped->CharacterTorsoBodyMass, 10.0f);
  std::string error;
  auto partial = CharacterConfig::FromJson("t", R"({"CharacterHeadBodyMass": 4.5})", error);
  ASSERT_TRUE(partial) << error;
  EXPECT_FLOAT_EQ(partial->CharacterHeadBodyMass, 4.5f);
  EXPECT_FLOAT_EQ(partial->CharacterLowerLegBodyMass, 2.0f) << "a field left out keeps the default";
  // says is only a fragment to look for, since the wording around it may differ from one kind of
  // error to the next.
  struct Bad {
    const char* json;
    const char* says;
  } const bad[] = {
      {R"({"CharacterTorsoBodyMass": 0})", "CharacterTorsoBodyMass"},
      {R"({"CharacterHeadBodyMass": -3})", "CharacterHeadBodyMass"},
      {R"({"CharacterNeckMass": 1})", "no such field"},
      {R"({"CharacterHeadBodyMass": "heavy"})", "CharacterHeadBodyMass"},
      {R"({"CharacterHeadBodyMass": )", "t: "},
      {R"({"CharacterHeadBodyMass": 1e400})", "t: field \"CharacterHeadBodyMass\": number overflow parsing '1e400'"},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.json);
    // Cleared so that each document is judged by its own message and not by the one before.
    error.clear();
    EXPECT_FALSE(CharacterConfig::FromJson("t", b.json, error));
    EXPECT_NE(error.find(b.says), std::string::npos) << error;
  }
}

}  // namespace
