/*
 * Builds complete rider-and-bike objects and registers them as templates. Each registered callback
 * fills in an AssemblyOptions and hands its root to BuildAssembly, which adds the root components,
 * then the bike, then the rider that is attached to the bike's rigidbody. Colours, crash effects
 * and the model lists for skin switching come last, because they need the finished subtrees. The
 * order inside BuildAssembly matters: the root components must come before the bike, and the rider
 * cannot be built without the bike's body.
 */
#include "content/riders/assembly_templates.h"

#include "content/riders/bike_model.h"
#include "content/riders/rider_ragdoll.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/resources.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "game/riding/bike.h"
#include "game/riding/bike_and_character.h"
#include "game/riding/bike_body.h"
#include "game/riding/bike_spawn_position.h"
#include "game/riding/bike_wheel_particles.h"
#include "game/riding/character.h"
#include "game/riding/character_config.h"
#include "game/riding/skin_manager.h"

#include <memory>

namespace content::riders {

namespace {

using engine::ColorFromHex;

struct ThemeColours {
  engine::Color dust;
  engine::Color smoke;
};

// Grass leaves the switch and shares the final return, so a value outside the enum also gets the
// brown dust and grey smoke.
ThemeColours ColoursOf(RiderTheme theme) {
  switch (theme) {
    case RiderTheme::Sand:
      return {ColorFromHex(0xE8C77A, 0.9f), ColorFromHex(0xB8A888, 0.35f)};
    case RiderTheme::Snow:
      return {ColorFromHex(0xF4FAFF, 0.95f), ColorFromHex(0xB4BEC8, 0.35f)};
    case RiderTheme::Grass:
      break;
  }
  return {ColorFromHex(0x8B6A43, 0.9f), ColorFromHex(0x8C8C8C, 0.35f)};
}

// Made on first use and then shared by all explosions, so a change to it shows on each of them.
const std::shared_ptr<engine::Material>& FireMaterial() {
  static const auto m = [] {
    auto mat = engine::Material::Create(engine::BlendMode::Additive);
    mat->name = "CrashFire";
    return mat;
  }();
  return m;
}

const std::shared_ptr<engine::Material>& SmokeMaterial() {
  static const auto m = [] {
    auto mat = engine::Material::Create(engine::BlendMode::Alpha);
    mat->name = "CrashSmoke";
    return mat;
  }();
  return m;
}

// A flash of fire at the bike when the rider is thrown: one burst, then nothing.
engine::GameObject* BuildExplosion(engine::Transform& bike, int layer) {
  engine::GameObject* go = engine::GameObject::Create("Explosion", &bike);
  go->SetLayer(layer);
  go->transform().SetLocalPosition({0.0f, 0.9f, -0.6f});
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->material = FireMaterial();
  // Above the smoke's 10, so the flash is drawn over the smoke when both are showing.
  ps->sortingOrder = 20;
  ps->main.duration = 1.0f;
  ps->main.loop = false;
  ps->main.startLifetime = 0.6f;
  ps->main.startLifetimeSpread = 0.3f;
  ps->main.startSpeed = 5.0f;
  ps->main.startSpeedSpread = 0.5f;
  ps->main.startSize = 0.9f;
  ps->main.startSizeSpread = 0.4f;
  ps->main.startColor = ColorFromHex(0xFF9A2E, 0.95f);
  ps->main.gravityModifier = -0.1f;
  // World space leaves particles where they were emitted instead of dragging them along with a
  // bike that is still tumbling.
  ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps->main.maxParticles = 80;
  // With no steady rate, the burst of 45 at time zero is the whole effect, and it fits under the
  // cap of 80.
  ps->emission.rateOverTime = 0.0f;
  ps->emission.bursts = {{0.0f, 45}};
  ps->shape.shapeType = engine::ParticleSystemShapeType::Circle;
  ps->shape.radius = 0.4f;
  ps->overLifetime.enabled = true;
  ps->overLifetime.endColor = ColorFromHex(0xFF3A10, 0.0f);
  ps->overLifetime.endSize = 2.2f;
  go->SetActive(false);
  return go;
}

// The wreck smoking until the rider is back on.
engine::GameObject* BuildSmoke(engine::Transform& bike, int layer, const ThemeColours& colours) {
  engine::GameObject* go = engine::GameObject::Create("Smoke", &bike);
  go->SetLayer(layer);
  go->transform().SetLocalPosition({0.2f, 0.8f, -0.5f});
  auto* ps = go->AddComponent<engine::ParticleSystem>();
  ps->material = SmokeMaterial();
  ps->sortingOrder = 10;
  ps->main.duration = 5.0f;
  ps->main.loop = true;
  ps->main.startLifetime = 2.2f;
  ps->main.startLifetimeSpread = 0.3f;
  ps->main.startSpeed = 1.4f;
  ps->main.startSpeedSpread = 0.4f;
  ps->main.startSize = 0.3f;
  ps->main.startSizeSpread = 0.3f;
  ps->main.startColor = colours.smoke;
  ps->main.gravityModifier = -0.04f;
  ps->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  ps->main.maxParticles = 60;
  // Ten a second living about 2.2 seconds keeps some 22 particles alive, well under the cap of 60.
  // Raise the cap too if the rate or lifetime grows a lot.
  ps->emission.rateOverTime = 10.0f;
  ps->shape.shapeType = engine::ParticleSystemShapeType::Cone;
  ps->shape.angle = 18.0f;
  ps->shape.radius = 0.2f;
  ps->overLifetime.enabled = true;
  // Ends on the same colour at zero alpha, so the smoke fades out without changing hue.
  ps->overLifetime.endColor = engine::WithAlpha(colours.smoke, 0.0f);
  ps->overLifetime.endSize = 3.0f;
  go->SetActive(false);
  return go;
}

// The true argument takes in inactive children, so wheels that are switched off are tinted as
// well. Either spray may be unset and is then skipped.
void TintWheelDust(engine::GameObject& bike, const engine::Color& dust) {
  for (BikeWheelParticles* wheel : bike.GetComponentsInChildren<BikeWheelParticles>(true)) {
    for (engine::ParticleSystem* spray : {wheel->ForwardParticleSystem.Get(), wheel->BackwardParticleSystem.Get()}) {
      if (spray) spray->main.startColor = dust;
    }
  }
}

// Keeps order, length and null entries, so an index into the model list means the same model in
// the list of references.
std::vector<engine::Ref<engine::GameObject>> Refs(const std::vector<engine::GameObject*>& objects) {
  return {objects.begin(), objects.end()};
}

// The indices an AI assembly falls back on when its colour is none of the five.
int TemplateIndexOf(EnemyColorType colour) {
  // Values 0 to 3 become 1 to 4, and anything else, negatives included, becomes 0. A colour with
  // value 2, for example, gives index 3.
  const int c = static_cast<int>(colour);
  return c >= 0 && c < 4 ? c + 1 : 0;
}

}  // namespace

// The empty root name is checked as well, so an unknown colour gives "" and not the bare folder
// "Prefabs/Riders/".
std::string EnemyTemplatePath(EnemyColorType colour) {
  if (colour == EnemyColorType::player) return {};
  const std::string name = AssemblyRootName(colour);
  return name.empty() ? std::string() : "Prefabs/Riders/" + name;
}

void BuildAssembly(engine::GameObject& root, const AssemblyOptions& options) {
  // The one layer goes to the root, the bike, the rider and the effects. A part added here later
  // needs it too, or it would be on a different layer from the rest.
  const int layer = options.isEnemy ? engine::Layers::Enemy : engine::Layers::Player;
  root.SetLayer(layer);
  root.transform().SetLocalScale(glm::vec3(kAssemblyScale));

  // The root's components go on first: the input mapping has to run before the bike's
  // own update in every frame, and the frame loop calls components in the order they woke.
  auto* assembly = root.AddComponent<BikeAndCharacter>();
  assembly->isEnemy = options.isEnemy;
  assembly->isRotate = options.isRotate;
  auto* skins = root.AddComponent<SkinManager>();
  skins->selfColorType = options.colour;
  skins->skinIndex = TemplateIndexOf(options.colour);
  skins->bikeIndex = TemplateIndexOf(options.colour);

  BikeBuildOptions bikeOptions;
  bikeOptions.layer = layer;
  bikeOptions.engineAudioSource = options.isEnemy;
  engine::GameObject* bike = BuildBikeSubtree(root.transform(), bikeOptions);
  engine::Rigidbody2D* frame = bike ? bike->GetComponent<engine::Rigidbody2D>() : nullptr;
  // The rider is attached to the frame's rigidbody, so without one the build stops here. The root
  // then has its two components, but their references to bike, rider and models stay unset.
  if (!bike || !frame) return;

  CharacterBuildOptions riderOptions;
  riderOptions.layer = layer;
  // The rider builder gets the bike's own offset, so moving the bike in its options moves the
  // rider's reference point with it.
  riderOptions.bikeLocalPosition = bikeOptions.localPosition;
  const CharacterSubtree rider = BuildCharacterSubtree(root.transform(), *frame, riderOptions);

  const ThemeColours colours = ColoursOf(options.theme);
  TintWheelDust(*bike, colours.dust);
  assembly->Bike = bike->GetComponent<Bike>();
  assembly->Character = rider.character->GetComponent<Character>();
  // Only the player's assembly gets crash effects; on an AI assembly both fields stay unset.
  if (!options.isEnemy) {
    assembly->explosionEffect = BuildExplosion(bike->transform(), layer);
    assembly->smokeEffect = BuildSmoke(bike->transform(), layer, colours);
  }

  const BikeModelParts models = FindBikeModels(*bike);
  // Null models are skipped here but stay in the list below, so the positions of the others do not
  // shift.
  for (engine::GameObject* frameModel : models.bikeBodyList) {
    if (frameModel) frameModel->AddComponent<BikeBody>();
  }
  skins->characterBonesList = Refs(rider.models);
  skins->bikeBodyList = Refs(models.bikeBodyList);
  skins->frontWheelList = Refs(models.frontWheelList);
  skins->backWheelList = Refs(models.backWheelList);
  skins->bikeAndRider = assembly;
}

void RegisterRiderContent() {
  CharacterConfig::RegisterResourceLoader();

  // The component registry outlives Resources::Reset; describe the type only once.
  static const bool described = [] {
    RegisterBikeSpawnPosition(engine::ComponentRegistry::Global());
    return true;
  }();
  (void)described;

  using engine::Resources;
  Resources::RegisterTemplate("BikeAndCharacter", [](engine::GameObject& root) { BuildAssembly(root, {}); });
  Resources::RegisterTemplate("Sand/BikeAndCharacter", [](engine::GameObject& root) {
    AssemblyOptions o;
    o.theme = RiderTheme::Sand;
    BuildAssembly(root, o);
  });
  Resources::RegisterTemplate("Snow/BikeAndCharacter", [](engine::GameObject& root) {
    AssemblyOptions o;
    o.theme = RiderTheme::Snow;
    BuildAssembly(root, o);
  });
  for (EnemyColorType colour : {EnemyColorType::EnemyBlue, EnemyColorType::EnemyPurple, EnemyColorType::EnemyYellow,
                                EnemyColorType::EnemyWhite}) {
    // The colour is captured by value because the stored callback outlives the loop variable. The
    // key comes from EnemyTemplatePath, so a lookup through that function finds the same name.
    Resources::RegisterTemplate(EnemyTemplatePath(colour), [colour](engine::GameObject& root) {
      AssemblyOptions o;
      o.isEnemy = true;
      o.colour = colour;
      BuildAssembly(root, o);
    });
  }
}

}  // namespace content::riders
