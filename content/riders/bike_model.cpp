#include "content/riders/bike_model.h"

#include "content/riders/bike_art.h"
#include "content/riders/bike_content.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "game/audio/music_manager.h"
#include "game/riding/bike.h"
#include "game/riding/bike_components.h"
#include "game/riding/bike_config.h"
#include "game/riding/bike_wheel_particles.h"
#include "game/riding/ground_touch_trigger.h"

#include <string>

namespace content::riders {
namespace {

using engine::GameObject;
using glm::vec2;

// Tyres grip hard: the pair with level ground (friction 0.6) mixes to about 1.3, enough to
// lift the front under full throttle.
constexpr float kTyreFriction = 2.8f;
constexpr float kFrameFriction = 0.3f;
// The sensors reach a little past the tyres so a wheel skimming the ground still counts.
constexpr float kSensorRadius = kWheelRadius + 0.06f;
constexpr float kOuterSensorRadius = kWheelRadius + 0.16f;
// Suspension: stiff and well damped for the frame's weight (Box2D rates the spring on the
// wheel's mass, hence the high numbers).
constexpr float kFrontSpringHz = 5.5f;
constexpr float kFrontSpringDamping = 1.1f;
constexpr float kBackSpringHz = 6.0f;
constexpr float kBackSpringDamping = 1.6f;
// The fork leans back like a real one; the rear travels straight up.
constexpr float kFrontSuspensionAngle = 105.0f;
constexpr float kBackSuspensionAngle = 90.0f;
// On the ground the frame's weight sits just behind the rear axle, so full throttle lifts
// the front (the heavier front wheel keeps it from rearing up by itself); in the air it
// moves to the middle so a lean turns the bike about its centre.
constexpr vec2 kCenterOfMassGround{-1.2f, 0.85f};
constexpr vec2 kCenterOfMassAir{0.0f, 0.72f};

GameObject* Child(const char* name, engine::Transform& parent, vec2 localPosition, int layer) {
  GameObject* go = GameObject::Create(name, &parent);
  go->transform().SetLocalPosition(glm::vec3(localPosition, 0.0f));
  go->SetLayer(layer);
  return go;
}

void AddMesh(GameObject& go, std::shared_ptr<engine::Mesh> mesh) {
  auto* renderer = go.AddComponent<engine::MeshRenderer>();
  renderer->mesh = std::move(mesh);
  renderer->material = art::BikeMaterial();
}

// The frame outline the body collider follows: tank, seat and engine block, clear of both
// wheels so the tyres (not the frame) meet the ground in normal riding.
std::vector<vec2> FrameOutline() {
  return {{-0.62f, 0.62f}, {0.05f, 0.5f}, {0.52f, 0.66f}, {0.74f, 1.16f}, {0.42f, 1.3f}, {-0.2f, 1.16f}, {-0.86f, 1.1f}};
}

// With the fork bottomed out the nose would catch on the ground: the maxed frame drops the
// front corner and rounds off the belly so the bike slides instead of snagging.
std::vector<vec2> MaxedFrameOutline() {
  return {{-0.62f, 0.64f}, {0.0f, 0.54f}, {0.4f, 0.66f}, {0.6f, 1.0f}, {0.42f, 1.3f}, {-0.2f, 1.16f}, {-0.86f, 1.1f}};
}

engine::ParticleSystem* Particles(GameObject& go) {
  auto* p = go.AddComponent<engine::ParticleSystem>();
  p->main.playOnAwake = false;
  p->main.loop = true;
  p->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  return p;
}

// Points the cone (the object's +y) along `degrees` in the frame's plane.
void Aim(GameObject& go, float degrees) { go.transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, degrees - 90.0f)); }

engine::ParticleSystem* AddExhaust(GameObject& bike, int layer) {
  GameObject* go = Child("ExhaustParticleSystem", bike.transform(), {-0.98f, 0.72f}, layer);
  Aim(*go, 165.0f);
  auto* p = Particles(*go);
  p->main.startLifetime = 0.7f;
  p->main.startLifetimeSpread = 0.3f;
  p->main.startSpeed = 1.6f;
  p->main.startSpeedSpread = 0.4f;
  p->main.startSize = 0.22f;
  p->main.startSizeSpread = 0.3f;
  p->main.startColor = engine::ColorFromHex(0xD8D8D8, 0.8f);
  p->main.gravityModifier = -0.05f;
  p->emission.rateOverTime = 28.0f;
  p->shape.angle = 14.0f;
  p->shape.radius = 0.03f;
  p->overLifetime.enabled = true;
  p->overLifetime.endSize = 3.2f;
  p->overLifetime.endColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  return p;
}

engine::ParticleSystem* AddBoostFlame(GameObject& bike, int layer) {
  GameObject* go = Child("GasParticleSystem", bike.transform(), {-1.0f, 0.72f}, layer);
  Aim(*go, 180.0f);
  auto* p = Particles(*go);
  p->main.startLifetime = 0.22f;
  p->main.startLifetimeSpread = 0.3f;
  p->main.startSpeed = 6.0f;
  p->main.startSpeedSpread = 0.25f;
  p->main.startSize = 0.3f;
  p->main.startSizeSpread = 0.25f;
  p->main.startColor = engine::ColorFromHex(0xFFB22E, 1.0f);
  p->main.simulationSpace = engine::ParticleSystemSimulationSpace::Local;
  p->emission.rateOverTime = 90.0f;
  p->shape.angle = 6.0f;
  p->shape.radius = 0.02f;
  p->overLifetime.enabled = true;
  p->overLifetime.endSize = 0.2f;
  p->overLifetime.endColor = glm::vec4(1.0f, 0.25f, 0.1f, 0.0f);
  p->sortingOrder = 2;
  return p;
}

engine::ParticleSystem* AddDriveDust(GameObject& bike, int layer) {
  GameObject* go = Child("SpeedUpParticles", bike.transform(), {kBackAxle.x - 0.2f, 0.04f}, layer);
  Aim(*go, 150.0f);
  auto* p = Particles(*go);
  p->main.startLifetime = 0.6f;
  p->main.startLifetimeSpread = 0.3f;
  p->main.startSpeed = 2.4f;
  p->main.startSpeedSpread = 0.5f;
  p->main.startSize = 0.28f;
  p->main.startSizeSpread = 0.4f;
  p->main.startColor = engine::ColorFromHex(0xC9A77A, 0.75f);
  p->main.gravityModifier = 0.25f;
  p->emission.rateOverTime = 36.0f;
  p->shape.angle = 20.0f;
  p->shape.radius = 0.1f;
  p->overLifetime.enabled = true;
  p->overLifetime.endSize = 2.0f;
  p->overLifetime.endColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  return p;
}

engine::ParticleSystem* AddSpray(GameObject& parent, const char* name, float degrees, int layer) {
  GameObject* go = Child(name, parent.transform(), {0.0f, 0.0f}, layer);
  Aim(*go, degrees);
  auto* p = Particles(*go);
  p->main.startLifetime = 0.45f;
  p->main.startLifetimeSpread = 0.35f;
  p->main.startSpeed = 3.2f;
  p->main.startSpeedSpread = 0.35f;
  p->main.startSpeedMultiplier = 2.5f;
  p->main.startSize = 0.12f;
  p->main.startSizeSpread = 0.5f;
  p->main.startColor = engine::ColorFromHex(0x9C7A52, 0.9f);
  p->main.gravityModifier = 1.0f;
  p->emission.rateOverTime = 40.0f;
  p->shape.angle = 18.0f;
  p->shape.radius = 0.08f;
  p->overLifetime.enabled = true;
  p->overLifetime.endSize = 0.6f;
  p->overLifetime.endColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  return p;
}

BikeWheelParticles* AddWheelSprays(GameObject& bike, const char* name, vec2 contact, int layer) {
  GameObject* go = Child(name, bike.transform(), contact, layer);
  auto* sprays = go->AddComponent<BikeWheelParticles>();
  // Rolling forwards throws dirt up behind the wheel; rolling back, in front of it.
  sprays->BackwardParticleSystem = AddSpray(*go, "Backward", 150.0f, layer);
  sprays->ForwardParticleSystem = AddSpray(*go, "Forward", 30.0f, layer);
  return sprays;
}

GroundTouchTrigger* AddSensor(GameObject& wheel, const char* name, float radius, int layer) {
  GameObject* go = Child(name, wheel.transform(), {0.0f, 0.0f}, layer);
  engine::CircleCollider2DDef def;
  def.radius = radius;
  def.isTrigger = true;
  def.density = 0.0f;  // the wheel's mass stays on the tyre
  auto* collider = go->AddComponent<engine::CircleCollider2D>(def);
  auto* sensor = go->AddComponent<GroundTouchTrigger>();
  sensor->GroundLayers = BikeGroundLayers();
  sensor->sensor = collider;
  return sensor;
}

GameObject* AddWheel(GameObject& bike, const char* name, vec2 axle, bool front, int layer) {
  GameObject* wheel = Child(name, bike.transform(), axle, layer);
  engine::Rigidbody2DDef body;
  body.mass = 10.0f;
  // Wheels are the fastest thing in a level: sweep them against moving level pieces too.
  body.collisionDetectionMode = engine::CollisionDetectionMode2D::Continuous;
  body.angularDrag = 0.2f;
  body.interpolation = engine::RigidbodyInterpolation2D::Interpolate;
  wheel->AddComponent<engine::Rigidbody2D>(body);
  engine::CircleCollider2DDef tyre;
  tyre.radius = kWheelRadius;
  tyre.friction = kTyreFriction;
  wheel->AddComponent<engine::CircleCollider2D>(tyre);
  for (int k = 0; k < kBikeModelCount; ++k) {
    const std::string model = std::string(front ? "FrontWheel_" : "BackWheel_") + std::to_string(k + 1);
    GameObject* visual = Child(model.c_str(), wheel->transform(), {0.0f, 0.0f}, layer);
    AddMesh(*visual, art::WheelMesh(k, front));
    visual->SetActive(false);
  }
  return wheel;
}

engine::WheelJoint2D* AddSuspension(GameObject& bike, engine::Rigidbody2D& wheel, vec2 axle, float hz, float damping,
                                    float angle) {
  engine::WheelJoint2DDef def;
  def.connectedBody = &wheel;
  def.anchor = axle;
  def.connectedAnchor = {0.0f, 0.0f};
  def.autoConfigureConnectedAnchor = false;
  def.suspension.frequency = hz;
  def.suspension.dampingRatio = damping;
  def.suspension.angle = angle;
  return bike.AddComponent<engine::WheelJoint2D>(def);
}

std::shared_ptr<BikeConfig> LoadConfig(int index) {
  return engine::Resources::Load<BikeConfig>(BikeConfig::ResourcePath(index));
}

}  // namespace

engine::LayerMask BikeGroundLayers() {
  using namespace engine::Layers;
  int mask = 0;
  for (int layer : {Default, Water, Ground, Metal, Wood, Stone}) mask |= engine::LayerMask::Of(layer).value;
  return engine::LayerMask(mask);
}

GameObject* BuildBikeSubtree(engine::Transform& root, const BikeBuildOptions& options) {
  // The tunings must load even when nobody registered the bike's content first (a loader
  // only replaces itself; loaded records stay cached), and documents may name the bike's
  // components.
  EnsureBikeContent();
  const int layer = options.layer;
  GameObject* bike = Child("Bike", root, options.localPosition, layer);

  engine::Rigidbody2DDef frameDef;
  frameDef.mass = 90.0f;
  // Drawn (and followed by the camera) between physics steps without a judder.
  frameDef.interpolation = engine::RigidbodyInterpolation2D::Interpolate;
  auto* frameBody = bike->AddComponent<engine::Rigidbody2D>(frameDef);

  GameObject* bodyCollider = Child("BodyCollider", bike->transform(), {0.0f, 0.0f}, layer);
  engine::PolygonCollider2DDef outline;
  outline.points = FrameOutline();
  outline.friction = kFrameFriction;
  auto* defaultCollider = bodyCollider->AddComponent<engine::PolygonCollider2D>(outline);
  GameObject* maxedCollider = Child("BodyColliderSuspensionMaxed", bike->transform(), {0.0f, 0.0f}, layer);
  outline.points = MaxedFrameOutline();
  auto* suspensionMaxed = maxedCollider->AddComponent<engine::PolygonCollider2D>(outline);
  suspensionMaxed->SetEnabled(false);

  GameObject* com = Child("CenterOfMass", bike->transform(), kCenterOfMassGround, layer);
  GameObject* comAir = Child("CenterOfMassInAir", bike->transform(), kCenterOfMassAir, layer);

  // Frame models first, so the wheels and swing arm drawn after sit in front of them in
  // the hierarchy (depth comes from the meshes' own z).
  for (int k = 0; k < kBikeModelCount; ++k) {
    const std::string model = "BikeBody_" + std::to_string(k + 1);
    GameObject* visual = Child(model.c_str(), bike->transform(), {0.0f, 0.0f}, layer);
    AddMesh(*visual, art::FrameMesh(k));
    visual->SetActive(false);
  }
  GameObject* swingArm = Child("BikeBack", bike->transform(), kSwingArmPivot, layer);
  AddMesh(*swingArm, art::SwingArmMesh());

  GameObject* backWheel = AddWheel(*bike, "BackWheel", kBackAxle, false, layer);
  GameObject* frontWheel = AddWheel(*bike, "FrontWheel", kFrontAxle, true, layer);
  auto* backBody = backWheel->GetComponent<engine::Rigidbody2D>();
  auto* frontBody = frontWheel->GetComponent<engine::Rigidbody2D>();
  GroundTouchTrigger* frontSensor = AddSensor(*frontWheel, "FrontWheelGroundTouchTrigger", kSensorRadius, layer);
  GroundTouchTrigger* backSensor = AddSensor(*backWheel, "BackWheelGroundTouchTrigger", kSensorRadius, layer);
  GroundTouchTrigger* outerSensor =
      AddSensor(*backWheel, "BackWheelOuterGroundTouchTrigger", kOuterSensorRadius, layer);

  engine::WheelJoint2D* backJoint =
      AddSuspension(*bike, *backBody, kBackAxle, kBackSpringHz, kBackSpringDamping, kBackSuspensionAngle);
  engine::WheelJoint2D* frontJoint =
      AddSuspension(*bike, *frontBody, kFrontAxle, kFrontSpringHz, kFrontSpringDamping, kFrontSuspensionAngle);

  engine::ParticleSystem* exhaust = AddExhaust(*bike, layer);
  engine::ParticleSystem* flame = AddBoostFlame(*bike, layer);
  engine::ParticleSystem* dust = AddDriveDust(*bike, layer);
  BikeWheelParticles* frontSprays = AddWheelSprays(*bike, "FrontWheelParticles", {kFrontAxle.x, 0.03f}, layer);
  BikeWheelParticles* backSprays = AddWheelSprays(*bike, "BackWheelParticles", {kBackAxle.x, 0.03f}, layer);

  if (options.engineAudioSource) {
    auto* engineSound = bike->AddComponent<engine::AudioSource>();
    MusicManager* music = MusicManager::instance.Get();
    engineSound->SetClip(music && music->_AudioClipData ? music->_AudioClipData->Get_Drive() : nullptr);
    engineSound->SetLoop(true);
    engineSound->SetVolume(1.0f);
  }

  auto* b = bike->AddComponent<Bike>();
  b->Config = options.config ? options.config : LoadConfig(0);
  if (!options.perModelConfigs) {
    b->ModelConfigs.clear();
  } else if (!options.modelConfigs.empty()) {
    b->ModelConfigs = options.modelConfigs;
  } else {
    for (int k = 0; k < BikeConfig::kBikeCount; ++k) b->ModelConfigs.push_back(LoadConfig(k));
  }
  b->BikeBody = frameBody;
  b->FrontWheelBody = frontBody;
  b->BackWheelBody = backBody;
  b->FrontWheelJoint = frontJoint;
  b->BackWheelJoint = backJoint;
  b->FrontWheel = frontWheel;
  b->BackWheel = backWheel;
  b->BikeBack = swingArm;
  b->CenterOfMass = com;
  b->CenterOfMassInAir = comAir;
  b->FrontWheelGroundTouchTrigger = frontSensor;
  b->BackWheelGroundTouchTrigger = backSensor;
  b->BackWheelOuterGroundTouchTrigger = outerSensor;
  b->GroundLayers = BikeGroundLayers();
  b->BikeBodyDefaultColliders = {defaultCollider};
  b->BikeBodySuspensionMaxedColliders = {suspensionMaxed};
  b->FrontWheelParticles = frontSprays;
  b->BackWheelParticles = backSprays;
  b->ExhaustParticleSystem = exhaust;
  b->GasParticleSystem = flame;
  b->SpeedUpParticles = dust;
  return bike;
}

BikeModelParts FindBikeModels(GameObject& bike) {
  BikeModelParts parts;
  engine::Transform* front = bike.transform().Find("FrontWheel");
  engine::Transform* back = bike.transform().Find("BackWheel");
  for (int k = 0; k < kBikeModelCount; ++k) {
    const std::string n = std::to_string(k + 1);
    engine::Transform* body = bike.transform().Find("BikeBody_" + n);
    engine::Transform* fw = front ? front->Find("FrontWheel_" + n) : nullptr;
    engine::Transform* bw = back ? back->Find("BackWheel_" + n) : nullptr;
    parts.bikeBodyList.push_back(body ? &body->gameObject() : nullptr);
    parts.frontWheelList.push_back(fw ? &fw->gameObject() : nullptr);
    parts.backWheelList.push_back(bw ? &bw->gameObject() : nullptr);
  }
  return parts;
}

void ShowBikeModel(GameObject& bike, int k) {
  if (k < 0 || k >= kBikeModelCount) {
    engine::Log::Warningf("ShowBikeModel: no bike model {} (0..{})", k, kBikeModelCount - 1);
    return;
  }
  const BikeModelParts parts = FindBikeModels(bike);
  for (GameObject* part : {parts.bikeBodyList[k], parts.frontWheelList[k], parts.backWheelList[k]}) {
    if (part) part->SetActive(true);
  }
}

}  // namespace content::riders
