/*
 * Checks the bike as an assembled object, from the wiring of its subtree to the meshes that dress
 * it and the documents that can describe it. The subtree tests call Build and inspect what comes
 * back, while the document and rig tests instantiate a template and look their objects up by path.
 * Most checks compare object identity, so a reference to the wrong wheel or sensor fails even
 * though it is set. Only the rig test at the end rides the bike.
 */
#include "tests/game/riding/bike_fixture.h"

#include "content/riders/bike_art.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/template_document.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/riding/bike_components.h"
#include "game/riding/bike_wheel_particles.h"
#include "game/state/level_components.h"

#include <set>

// The "Bike" subtree as the assembly builder gets it.
class BikeModelTest : public BikeTest {
 protected:
  // Returns the bike object, not the root made to hold it; the root is reachable as its parent.
  // The construction scope stays open until the return, so both are created inside it. The
  // fixture's own root and bike members are left null, so helpers that read them, such as Position
  // or Angle, can't be used after Build.
  engine::GameObject* Build(int layer = engine::Layers::Player) {
    engine::Runtime::ConstructionScope scope(*rt);
    engine::GameObject* r = engine::GameObject::Create("Root");
    content::riders::BikeBuildOptions o;
    o.layer = layer;
    return content::riders::BuildBikeSubtree(r->transform(), o);
  }
};

TEST_F(BikeModelTest, TheSubtreeHoldsEverythingTheBikeNeeds) {
  engine::GameObject* go = Build();
  ASSERT_TRUE(go);
  EXPECT_EQ(go->name, "Bike");
  Bike* b = go->GetComponent<Bike>();
  ASSERT_TRUE(b);
  EXPECT_EQ(b->BikeBody.Get(), go->GetComponent<engine::Rigidbody2D>());
  ASSERT_TRUE(b->FrontWheel && b->BackWheel);
  EXPECT_EQ(b->FrontWheel->name, "FrontWheel");
  EXPECT_EQ(b->BackWheel->name, "BackWheel");
  EXPECT_EQ(b->FrontWheel->parentObject(), go);
  EXPECT_EQ(b->BackWheel->parentObject(), go);
  EXPECT_EQ(b->FrontWheelBody.Get(), b->FrontWheel->GetComponent<engine::Rigidbody2D>());
  EXPECT_EQ(b->BackWheelBody.Get(), b->BackWheel->GetComponent<engine::Rigidbody2D>());
  // Both joints sit on the frame, each holding its wheel.
  EXPECT_EQ(go->GetComponents<engine::WheelJoint2D>().size(), 2u);
  // Swapped joints would still pass the count of two, so each one is matched to its own wheel
  // body.
  EXPECT_EQ(b->FrontWheelJoint->connectedBody(), b->FrontWheelBody.Get());
  EXPECT_EQ(b->BackWheelJoint->connectedBody(), b->BackWheelBody.Get());
  EXPECT_EQ(b->FrontWheelJoint->attachedRigidbody(), b->BikeBody.Get());
  EXPECT_TRUE(b->BikeBack && b->CenterOfMass && b->CenterOfMassInAir);
  for (GroundTouchTrigger* s : {b->FrontWheelGroundTouchTrigger.Get(), b->BackWheelGroundTouchTrigger.Get(),
                                b->BackWheelOuterGroundTouchTrigger.Get()}) {
    // An ASSERT ends the test here, which keeps the lines below from dereferencing a null trigger
    // or sensor.
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->sensor);
    EXPECT_TRUE(s->sensor->isTrigger());
    EXPECT_EQ(s->GroundLayers.value, content::riders::BikeGroundLayers().value);
  }
  // The sensors must belong to the wheel bodies and not to the frame, so that they follow the
  // wheels as the suspension moves.
  EXPECT_EQ(b->FrontWheelGroundTouchTrigger->sensor->attachedRigidbody(), b->FrontWheelBody.Get());
  EXPECT_EQ(b->BackWheelOuterGroundTouchTrigger->sensor->attachedRigidbody(), b->BackWheelBody.Get());
  ASSERT_EQ(b->BikeBodyDefaultColliders.size(), 1u);
  ASSERT_EQ(b->BikeBodySuspensionMaxedColliders.size(), 1u);
  EXPECT_EQ(b->BikeBodyDefaultColliders[0]->attachedRigidbody(), b->BikeBody.Get());
  EXPECT_TRUE(b->ExhaustParticleSystem && b->GasParticleSystem && b->SpeedUpParticles);
  EXPECT_TRUE(b->FrontWheelParticles->ForwardParticleSystem && b->FrontWheelParticles->BackwardParticleSystem);
  EXPECT_TRUE(b->BackWheelParticles->ForwardParticleSystem && b->BackWheelParticles->BackwardParticleSystem);
  EXPECT_TRUE(b->RollOverProtection && b->AutoBrakeAtLowSpeed && b->SuspensionImpactHelp);
  ASSERT_EQ(b->ModelConfigs.size(), 5u);
  for (const auto& c : b->ModelConfigs) EXPECT_TRUE(c);
  // The layers are spelled out here instead of taken from BikeGroundLayers, so a change to the
  // builder's list shows up as a failure.
  const auto ground = engine::LayerMask::GetMask({"Default", "Water", "Ground", "metal", "wood", "stone"});
  EXPECT_EQ(b->GroundLayers.value, ground);
  // With a rider layer in the mask, a bike's own parts or another rider could count as ground.
  EXPECT_FALSE(b->GroundLayers.Contains(engine::Layers::Player));
  EXPECT_FALSE(b->GroundLayers.Contains(engine::Layers::Enemy));
}

TEST_F(BikeModelTest, EveryObjectTakesTheRidersLayer) {
  for (int layer : {engine::Layers::Player, engine::Layers::Enemy}) {
    engine::GameObject* go = Build(layer);
    // The lambda calls itself through the captured name, which needs a std::function because an
    // auto variable can't be used in its own initializer.
    std::function<void(engine::GameObject&)> check = [&](engine::GameObject& o) {
      EXPECT_EQ(o.layer(), layer) << o.Path();
      for (const auto& c : o.children()) check(*c);
    };
    check(*go);
  }
}

TEST_F(BikeModelTest, FiveModelsHiddenUntilOneIsShown) {
  engine::GameObject* go = Build();
  // A frame runs first, so the models have to be still hidden once the world has been updated, not
  // merely as built.
  Frames(1);
  content::riders::BikeModelParts parts = content::riders::FindBikeModels(*go);
  ASSERT_EQ(parts.bikeBodyList.size(), 5u);
  ASSERT_EQ(parts.frontWheelList.size(), 5u);
  ASSERT_EQ(parts.backWheelList.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    // Index k means the same model in all three lists, so a body and its wheels can be switched
    // together.
    for (engine::GameObject* part : {parts.bikeBodyList[k], parts.frontWheelList[k], parts.backWheelList[k]}) {
      ASSERT_TRUE(part) << k;
      EXPECT_FALSE(part->activeSelf()) << part->Path();
      EXPECT_TRUE(part->GetComponent<engine::MeshRenderer>()) << part->Path();
    }
    // Wheel models turn with their wheel.
    EXPECT_EQ(parts.frontWheelList[k]->parentObject()->name, "FrontWheel");
    EXPECT_EQ(parts.backWheelList[k]->parentObject()->name, "BackWheel");
  }
  // The index counts from 0, so 3 is the fourth model; the loop also checks that the other four
  // stay hidden.
  content::riders::ShowBikeModel(*go, 3);
  for (int k = 0; k < 5; ++k) {
    EXPECT_EQ(parts.bikeBodyList[k]->activeSelf(), k == 3);
    EXPECT_EQ(parts.frontWheelList[k]->activeSelf(), k == 3);
    EXPECT_EQ(parts.backWheelList[k]->activeSelf(), k == 3);
  }
  // Showing another leaves the first shown: only the skin manager decides.
  content::riders::ShowBikeModel(*go, 0);
  EXPECT_TRUE(parts.bikeBodyList[3]->activeSelf());
  EXPECT_TRUE(parts.bikeBodyList[0]->activeSelf());
  // 5 is one past the last model and -1 is before the first. Each call must be refused with one
  // log line, hence the count of two.
  content::riders::ShowBikeModel(*go, 5);
  content::riders::ShowBikeModel(*go, -1);
  EXPECT_EQ(log->Count("ShowBikeModel: no bike model"), 2);
}

TEST_F(BikeModelTest, TheFiveBikesLookDifferent) {
  namespace art = content::riders::art;
  // Equal names collapse in the set, so a size of five at the end proves that they are all
  // distinct.
  std::set<std::string> names;
  std::vector<std::set<std::uint32_t>> palettes;
  // The second index is the front flag used as a number: 1 is the front wheel and 0 the back
  // wheel.
  size_t wheelTriangles[5][2] = {};
  for (int k = 0; k < 5; ++k) {
    auto frame = art::FrameMesh(k);
    std::string why;
    EXPECT_TRUE(frame->Validate(&why)) << why;
    EXPECT_GT(frame->triangleCount(), 40u);
    names.insert(art::LookOf(k).name);
    std::set<std::uint32_t> colours;
    for (const glm::vec4& c : frame->colors) {
      // Packs a colour into one number with 8 bits per channel, for channels between 0 and 1, and
      // drops alpha. For example (1.0, 0.5, 0.0) becomes 255, 127 and 0, which is 0xFF7F00. Tones
      // closer than one step can merge, so the count below is of visibly separate values.
      colours.insert(static_cast<std::uint32_t>(c.r * 255) << 16 | static_cast<std::uint32_t>(c.g * 255) << 8 |
                     static_cast<std::uint32_t>(c.b * 255));
    }
    // Shaded: gradients give many tones, not a few flat fills.
    EXPECT_GT(colours.size(), 10u);
    palettes.push_back(colours);
    for (bool front : {true, false}) {
      auto wheel = art::WheelMesh(k, front);
      EXPECT_TRUE(wheel->Validate(&why)) << why;
      wheelTriangles[k][front] = wheel->triangleCount();
    }
  }
  EXPECT_EQ(names.size(), 5u);
  // Wire spokes and knobbly tyres on the two dirt bikes, cast wheels on the rest; the front
  // wheels carry a brake disc.
  for (int k = 0; k < 5; ++k) EXPECT_GT(wheelTriangles[k][1], wheelTriangles[k][0]);
  // Back wheels are compared because they carry no disc, so the margin of 40 triangles comes from
  // the wheel and tyre alone.
  EXPECT_GT(wheelTriangles[0][0], wheelTriangles[2][0] + 40);
  EXPECT_NE(wheelTriangles[2][0], wheelTriangles[3][0]);
  // The paint colour of each bike is its own.
  for (int a = 0; a < 5; ++a) {
    // Starting at a + 1 visits each of the ten pairs once and never compares a bike with itself.
    for (int b = a + 1; b < 5; ++b) {
      EXPECT_NE(art::LookOf(a).paint, art::LookOf(b).paint);
      EXPECT_NE(palettes[a], palettes[b]);
    }
  }
}

TEST_F(BikeModelTest, DocumentsCanNameTheBikesComponents) {
  // The parser below is handed this registry, so both registrations have to happen before the
  // document is parsed.
  engine::ComponentRegistry reg;
  RegisterLevelComponents(reg);
  RegisterBikeComponents(reg);
  const engine::ComponentType* type = reg.Find("Bike");
  ASSERT_TRUE(type);
  for (const char* field :
       {"Config", "BikeBody", "FrontWheelBody", "BackWheelBody", "FrontWheelJoint", "BackWheelJoint", "FrontWheel",
        "BackWheel", "BikeBack", "CenterOfMass", "CenterOfMassInAir", "FrontWheelGroundTouchTrigger",
        "BackWheelGroundTouchTrigger", "BackWheelOuterGroundTouchTrigger", "GroundLayers", "BikeBodyDefaultColliders",
        "BikeBodySuspensionMaxedColliders", "FrontWheelParticles", "BackWheelParticles", "ExhaustParticleSystem",
        "GasParticleSystem", "SpeedUpParticles", "RollOverProtection", "AutoBrakeAtLowSpeed", "SuspensionImpactHelp"}) {
    // Documents refer to fields by these exact strings, so renaming one breaks the documents that
    // use it.
    EXPECT_TRUE(type->FindField(field)) << field;
  }
  ASSERT_TRUE(reg.Find("BikeWheelParticles"));

  // "../Wheel" climbs from Bike to the unnamed root and down to its sibling. The field wants a
  // GroundTouchTrigger, so the path names an object and the component is taken from it.
  const char* doc = R"({
    "children": [
      {"name": "Wheel", "layer": "Player", "components": [
        {"type": "Rigidbody2D", "mass": 10},
        {"type": "CircleCollider2D", "radius": 0.5, "isTrigger": true},
        {"type": "GroundTouchTrigger", "GroundLayers": ["Default", "Ground", "wood"]}
      ]},
      {"name": "Bike", "components": [
        {"type": "Bike", "Config": "Configs/BikeConfig_2", "RollOverProtection": false,
         "FrontWheelGroundTouchTrigger": "../Wheel", "GroundLayers": ["Ground"]}
      ]}
    ]
  })";
  std::string error;
  auto templ = engine::ParseTemplateDocument("Prefabs/Test/BikeDoc", doc, reg, error);
  ASSERT_TRUE(templ) << error;
  engine::GameObject* made = engine::Instantiate(*templ);
  auto* sensor = made->transform().Find("Wheel")->gameObject().GetComponent<GroundTouchTrigger>();
  ASSERT_TRUE(sensor);
  EXPECT_EQ(sensor->GroundLayers.value, engine::LayerMask::GetMask({"Default", "Ground", "wood"}));
  Bike* b = made->transform().Find("Bike")->gameObject().GetComponent<Bike>();
  ASSERT_TRUE(b);
  EXPECT_FALSE(b->RollOverProtection);
  // The reference must land on the trigger of this instance, since every instantiated copy has its
  // own wheel.
  EXPECT_EQ(b->FrontWheelGroundTouchTrigger.Get(), sensor);
  // Comparing the handles requires the document and a direct load to share one config object, so
  // editing it at run time affects each bike that uses it.
  EXPECT_EQ(b->Config, engine::Resources::Load<BikeConfig>("Configs/BikeConfig_2"));
  EXPECT_EQ(b->GroundLayers.value, engine::LayerMask::Of(engine::Layers::Ground).value);

  // A config path that can't be resolved must fail the whole parse, and the message has to name
  // the field at fault.
  EXPECT_FALSE(engine::ParseTemplateDocument(
      "Prefabs/Test/Bad", R"({"components": [{"type": "Bike", "Config": "Configs/BikeConfig_7"}]})", reg, error));
  EXPECT_NE(error.find("field \"Config\""), std::string::npos) << error;
}

TEST_F(BikeModelTest, TheTuningRigLoadsAsATemplateAndRides) {
  auto rig = engine::Resources::Load<engine::Template>("Sandbox/BikeRig");
  ASSERT_TRUE(rig);
  // Ground and rider both come from the template, so Rig and Rider aren't called and the bike is
  // held in a local.
  engine::GameObject* made = engine::Instantiate(*rig);
  engine::Transform* ground = made->transform().Find("BikeRig/Ground");
  ASSERT_TRUE(ground);
  EXPECT_EQ(ground->gameObject().layer(), engine::Layers::Ground);
  EXPECT_TRUE(made->transform().Find("BikeRig/Wall"));
  engine::Transform* bikeNode = made->transform().Find("BikeAndCharacter/Bike");
  ASSERT_TRUE(bikeNode);
  Bike* b = bikeNode->gameObject().GetComponent<Bike>();
  ASSERT_TRUE(b);
  // The sound manager finds the rig's rider by name, like the game's.
  EXPECT_EQ(engine::GameObject::Find("BikeAndCharacter"), bikeNode->parent() ? &bikeNode->parent()->gameObject() : nullptr);
  // The bike gets a second to drop onto its wheels, so the throttle starts from ground contact.
  Run(1.0);
  EXPECT_TRUE(b->IsTouchingGround());
  GlobalValuesManager::isSpeedUp = true;
  Run(2.0);
  EXPECT_GT(b->Velocity(), 5.0f);
  // The kicker stands where the layout says.
  const content::riders::BikeRigLayout layout;
  // These two checks use a default layout and its height function, not the objects loaded above:
  // full kicker height at the lip, and flat ground one unit before the kicker starts.
  EXPECT_NEAR(content::riders::RigGroundHeight(layout, content::riders::KickerLipX(layout)), layout.kickerHeight, 1e-3f);
  EXPECT_FLOAT_EQ(content::riders::RigGroundHeight(layout, layout.kickerStart - 1.0f), 0.0f);
}
