/*
 * Holds what the hazard pieces share: their registration by name, the template for the blast, and
 * helpers for particle bursts, outlines and surface details. The two Register functions tie names
 * to classes and build nothing themselves. A burst goes from a BurstLook through AddBurst, which
 * makes a silent emitter, to FireBurst, which moves it and lets it go. The outline helpers return
 * points around the origin for the caller to fill, while AddBolt and AddCrack draw straight into a
 * mesh. Irregular shapes draw on Hash01, so the same seed gives the same shape.
 */
#include "content/levels/hazard_art.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "content/levels/barrel_art.h"
#include "content/levels/brickthorn_art.h"
#include "content/levels/explosion.h"
#include "content/levels/gear_art.h"
#include "content/levels/level_art.h"
#include "content/levels/rotating_art.h"
#include "content/levels/saw_blade_art.h"
#include "content/levels/spiked_ball_art.h"
#include "content/levels/stone_art.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/resources.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_service.h"
#include "engine/render/shapes.h"

namespace content::levels {

// Each Field ties a name to a member, so a new tunable has to be listed here as well before it can
// be set by that name. The names are plain strings: renaming a member does not rename its field.
void RegisterHazardArt(engine::ComponentRegistry& registry) {
  registry.Register<SawBladeArt>("SawBladeArt")
      .Field("radius", &SawBladeArt::radius)
      .Field("teeth", &SawBladeArt::teeth)
      .Field("spin", &SawBladeArt::spin)
      .Field("postLength", &SawBladeArt::postLength)
      .Field("postAngle", &SawBladeArt::postAngle)
      .Field("depth", &SawBladeArt::depth)
      .Field("color", &SawBladeArt::color)
      .Field("hubColor", &SawBladeArt::hubColor);

  registry.Register<SpikedBallArt>("SpikedBallArt")
      .Field("radius", &SpikedBallArt::radius)
      .Field("spikes", &SpikedBallArt::spikes)
      .Field("spikeLength", &SpikedBallArt::spikeLength)
      .Field("chainLength", &SpikedBallArt::chainLength)
      .Field("depth", &SpikedBallArt::depth)
      .Field("rock", &SpikedBallArt::rock)
      .Field("rockSeconds", &SpikedBallArt::rockSeconds)
      .Field("color", &SpikedBallArt::color)
      .Field("spikeColor", &SpikedBallArt::spikeColor);

  registry.Register<GearArt>("GearArt")
      .Field("radius", &GearArt::radius)
      .Field("teeth", &GearArt::teeth)
      .Field("spokes", &GearArt::spokes)
      .Field("spin", &GearArt::spin)
      .Field("depth", &GearArt::depth)
      .Field("postLength", &GearArt::postLength)
      .Field("postAngle", &GearArt::postAngle)
      .Field("color", &GearArt::color)
      .Field("darkColor", &GearArt::darkColor);

  registry.Register<BarrelArt>("BarrelArt")
      .Field("width", &BarrelArt::width)
      .Field("height", &BarrelArt::height)
      .Field("color", &BarrelArt::color)
      .Field("bandColor", &BarrelArt::bandColor);

  registry.Register<BrickthornArt>("BrickthornArt")
      .Field("size", &BrickthornArt::size)
      .Field("thorns", &BrickthornArt::thorns)
      .Field("seed", &BrickthornArt::seed)
      .Field("color", &BrickthornArt::color)
      .Field("thornColor", &BrickthornArt::thornColor);

  registry.Register<StoneColumnArt>("StoneColumnArt")
      .Field("width", &StoneColumnArt::width)
      .Field("height", &StoneColumnArt::height)
      .Field("depth", &StoneColumnArt::depth)
      .Field("color", &StoneColumnArt::color);

  registry.Register<BoulderArt>("BoulderArt")
      .Field("radius", &BoulderArt::radius)
      .Field("seed", &BoulderArt::seed)
      .Field("color", &BoulderArt::color);

  registry.Register<PlankArt>("PlankArt")
      .Field("left", &PlankArt::left)
      .Field("right", &PlankArt::right)
      .Field("thickness", &PlankArt::thickness)
      .Field("color", &PlankArt::color);

  registry.Register<HalvesArt>("HalvesArt")
      .Field("leftHalf", &HalvesArt::leftHalf)
      .Field("rightHalf", &HalvesArt::rightHalf)
      .Field("width", &HalvesArt::width)
      .Field("height", &HalvesArt::height)
      .Field("openAngle", &HalvesArt::openAngle)
      .Field("openSeconds", &HalvesArt::openSeconds)
      .Field("color", &HalvesArt::color);

  registry.Register<ExplosionEffect>("ExplosionEffect").Field("size", &ExplosionEffect::size);
}

void RegisterHazardTemplates() {
  // The lambda receives the root object and adds the effect to it, so nothing is built at
  // registration. The path comes from the class's own constant, which keeps both sides in step.
  engine::Resources::RegisterTemplate(ExplosionEffect::kTemplatePath,
                                      [](engine::GameObject& root) { root.AddComponent<ExplosionEffect>(); });
}

// Built on the first call and shared from then on, so changing the returned material changes it
// for everything that uses it. Additive blending makes overlapping particles brighten each other.
const std::shared_ptr<engine::Material>& FlameMaterial() {
  static const std::shared_ptr<engine::Material> m = [] {
    auto mat =
        engine::Material::Create(engine::BlendMode::Additive, glm::vec4(1.0f), engine::RenderService::SoftDotTexture());
    mat->name = "HazardFlame";
    mat->shader = "Particles/Alpha";
    return mat;
  }();
  return m;
}

// Returned by value, so a caller can adjust its copy before passing it to AddBurst; only the
// material is shared. The end colour has zero alpha, which fades the sparks out as they turn from
// yellow to orange.
BurstLook SparkLook() {
  BurstLook look;
  look.color = engine::ColorFromHex(0xFFE07A);
  look.endColor = engine::ColorFromHex(0xFF6A1A, 0.0f);
  look.count = 36;
  look.speed = 8.0f;
  look.size = 0.3f;
  look.endSize = 0.35f;
  look.lifetime = 0.55f;
  look.gravity = 0.8f;
  look.radius = 0.15f;
  look.material = FlameMaterial();
  return look;
}

engine::ParticleSystem* AddBurst(engine::GameObject& parent, const std::string& name, glm::vec3 localPosition,
                                 const BurstLook& look, std::uint32_t seed) {
  engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
  // The child takes the parent's layer, so both are treated alike wherever layers matter.
  go->SetLayer(parent.layer());
  go->transform().SetLocalPosition(localPosition);
  // Kept off until every setting is in place, so the system wakes with its final seed and with
  // playOnAwake already false.
  go->SetActive(false);
  auto* p = go->AddComponent<engine::ParticleSystem>();
  p->material = look.material ? look.material : SparkMaterial();
  p->randomSeed = seed;
  p->sortingOrder = look.sortingOrder;
  p->main.playOnAwake = false;
  p->main.loop = false;
  p->main.duration = look.lifetime;
  p->main.startLifetime = look.lifetime;
  p->main.startLifetimeSpread = look.lifetimeSpread;
  p->main.startSpeed = look.speed;
  p->main.startSpeedSpread = look.speedSpread;
  p->main.startSize = look.size;
  p->main.startSizeSpread = look.sizeSpread;
  p->main.startColor = look.color;
  p->main.gravityModifier = look.gravity;
  // In world space, particles already flying stay on their course when FireBurst moves the emitter
  // to the next spot; in local space they would jump with it.
  p->main.simulationSpace = look.moveWithObject ? engine::ParticleSystemSimulationSpace::Local
                                                : engine::ParticleSystemSimulationSpace::World;
  // Without an explicit limit there is room for three overlapping bursts: a count of 36 allows 108
  // particles. The floor of 16 covers very small counts.
  p->main.maxParticles = look.maxParticles > 0 ? look.maxParticles : std::max(look.count * 3, 16);
  p->emission.rateOverTime = 0.0f;
  // A positive angle throws the particles in a cone; zero or less spreads them from a circle.
  if (look.coneAngle > 0.0f) {
    p->shape.shapeType = engine::ParticleSystemShapeType::Cone;
    p->shape.angle = look.coneAngle;
  } else {
    p->shape.shapeType = engine::ParticleSystemShapeType::Circle;
  }
  p->shape.radius = look.radius;
  p->overLifetime.enabled = true;
  p->overLifetime.endColor = look.endColor;
  p->overLifetime.endSize = look.endSize;
  go->SetActive(true);
  return p;
}

// Moves first and emits second, so the new particles start at the given point. The emitter keeps
// its own z, and with it its place in front of or behind the art.
void FireBurst(engine::ParticleSystem& burst, glm::vec2 world, int count) {
  engine::Transform& t = burst.transform();
  t.SetPosition(glm::vec3(world, t.position().z));
  burst.Emit(count);
}

// A repeatable number from 0 up to but not including 1 for each seed and index. The offset on
// index keeps seed 0 with index 0 from hashing to plain 0.
float Hash01(std::uint32_t seed, std::uint32_t index) {
  std::uint32_t h = seed * 0x9E3779B9u ^ (index + 0x7F4A7C15u) * 0x85EBCA6Bu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  // 24 bits fit a float exactly, so the largest result, 0xFFFFFF / 0x1000000, stays below 1 and is
  // not rounded up to it.
  return static_cast<float>(h & 0xFFFFFFu) / static_cast<float>(0x1000000u);
}

// Three points per tooth, in order of rising angle. Lean is the share of the pitch at which the
// tip sits: with 12 teeth and a lean of 0.7, a tooth starts at 0 degrees, peaks at 21 and is down
// again at 23.4.
std::vector<glm::vec2> SawOutline(float root, float tip, int teeth, float lean) {
  teeth = std::max(teeth, 3);
  std::vector<glm::vec2> out;
  out.reserve(static_cast<size_t>(teeth) * 3);
  const float step = glm::two_pi<float>() / static_cast<float>(teeth);
  for (int i = 0; i < teeth; ++i) {
    const float a = step * static_cast<float>(i);
    // Root, the tooth's long back up to the tip, then the short hook down again.
    out.emplace_back(root * std::cos(a), root * std::sin(a));
    const float t = a + step * std::clamp(lean, 0.1f, 0.95f);
    out.emplace_back(tip * std::cos(t), tip * std::sin(t));
    // Capped at 0.98 of the pitch so the hook lands before the next tooth begins: a lean of 0.95
    // would otherwise put it at 1.03 and fold the outline back.
    const float hook = a + step * std::min(std::clamp(lean, 0.1f, 0.95f) + 0.08f, 0.98f);
    out.emplace_back(root * 1.02f * std::cos(hook), root * 1.02f * std::sin(hook));
  }
  return out;
}

// Four points per tooth. With 12 teeth the pitch is 30 degrees: up by 4.2, flat until 11.4, down
// at 15.6, then a gap along the root to 30.
std::vector<glm::vec2> GearOutline(float root, float tip, int teeth) {
  teeth = std::max(teeth, 3);
  std::vector<glm::vec2> out;
  out.reserve(static_cast<size_t>(teeth) * 4);
  const float step = glm::two_pi<float>() / static_cast<float>(teeth);
  for (int i = 0; i < teeth; ++i) {
    const float a = step * static_cast<float>(i);
    // Half the pitch is tooth: sloped flanks up to a flat top.
    const float fractions[4] = {0.0f, 0.14f, 0.38f, 0.52f};
    const float radii[4] = {root, tip, tip, root};
    for (int k = 0; k < 4; ++k) {
      const float b = a + step * fractions[k];
      out.emplace_back(radii[k] * std::cos(b), radii[k] * std::sin(b));
    }
  }
  return out;
}

// A dark rim, a smaller face and a highlight toward the upper left, each a little nearer. The bolt
// reaches z - 0.004, so anything meant to cover it has to sit below that.
void AddBolt(engine::Mesh& mesh, glm::vec2 centre, float radius, const engine::Color& face, float z) {
  engine::shapes::AddCircle(mesh, centre, radius, Mix(face, engine::ColorFromHex(0x000000), 0.55f), 16, z);
  engine::shapes::AddCircle(mesh, centre, radius * 0.72f, face, 16, z - 0.002f);
  engine::shapes::AddCircle(mesh, centre + glm::vec2(-0.25f, 0.25f) * radius, radius * 0.28f,
                            Mix(face, engine::ColorFromHex(0xFFFFFF), 0.6f), 8, z - 0.004f);
}

// Corners move forward by less than 0.3 of their spacing, so they keep their order and, with
// roughness below 1, the outline does not cross itself. Radius 2 with roughness 0.2 gives corners
// between 1.6 and 2.4 from the centre.
std::vector<glm::vec2> RockOutline(float radius, int corners, float roughness, std::uint32_t seed) {
  corners = std::max(corners, 5);
  std::vector<glm::vec2> out;
  out.reserve(static_cast<size_t>(corners));
  for (int i = 0; i < corners; ++i) {
    const float a =
        glm::two_pi<float>() * (static_cast<float>(i) + 0.3f * Hash01(seed, i * 2u)) / static_cast<float>(corners);
    // Odd indices serve the radius and even ones the angle, so the two draws for a corner are
    // independent.
    const float r = radius * (1.0f - roughness + roughness * 2.0f * Hash01(seed, i * 2u + 1u));
    out.emplace_back(r * std::cos(a), r * std::sin(a));
  }
  return out;
}

void AddCrack(engine::Mesh& mesh, glm::vec2 from, glm::vec2 direction, float length, float width,
              const engine::Color& color, std::uint32_t seed, float z) {
  const float len = glm::length(direction);
  // A zero direction has no heading and would divide by zero, so nothing is drawn.
  if (len <= 0.0f || length <= 0.0f) return;
  const glm::vec2 along = direction / len;
  const glm::vec2 across(-along.y, along.x);
  std::vector<glm::vec2> points{from};
  const int kinks = 4;
  for (int i = 1; i <= kinks; ++i) {
    const float t = length * static_cast<float>(i) / static_cast<float>(kinks);
    // Sideways by at most 0.175 of the length either way: a crack of length 2 bends at 0.5, 1, 1.5
    // and 2, each up to 0.35 off the line.
    const float wobble = (Hash01(seed, static_cast<std::uint32_t>(i)) - 0.5f) * length * 0.35f;
    points.push_back(from + along * t + across * wobble);
  }
  engine::shapes::AddPolyline(mesh, points, width, color, false, z);
  // A short branch off the middle, thinner.
  const glm::vec2 mid = points[2];
  // Point 2 is the kink at half length. Index 9 lies outside the 1 to 4 used by the kinks, so the
  // side the twig takes is a separate draw; it leaves at about 42 degrees to the crack's heading.
  const glm::vec2 branch = glm::normalize(along + across * (Hash01(seed, 9u) > 0.5f ? 0.9f : -0.9f));
  const std::vector<glm::vec2> twig{mid, mid + branch * length * 0.35f};
  engine::shapes::AddPolyline(mesh, twig, width * 0.7f, color, false, z);
}

// Accepts null and answers false, so callers such as GearArt::SparksForTrigger can pass their
// pointer on unchecked.
bool IsPlayerObject(const engine::GameObject* go) { return go && go->layer() == engine::Layers::Player; }

}  // namespace content::levels
