/*
 * Draws breakable and crowd props as layered meshes on child objects, and throws particle bursts
 * for impacts. The log, barrel and crowd are built once in Awake from their public fields, so
 * changing a field afterwards does not alter the picture. The bridge is drawn in Start because it
 * reads the planks that its WoodBridge holds. The impact puff creates its bursts in Awake, then
 * watches a spawn counter in Update to know when to fire one. The two functions at the end make
 * these components available by name and as a template.
 */
#include "content/levels/breakable_art.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <vector>

#include "content/levels/hazard_art.h"
#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/resources.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shapes.h"
#include "game/level_objects/impact_puff.h"
#include "game/level_objects/wood_bridge.h"

namespace content::levels {
namespace {

using engine::ColorFromHex;
const engine::Color kBlack = ColorFromHex(0x000000);
const engine::Color kWhite = ColorFromHex(0xFFFFFF);
const engine::Color kIron = ColorFromHex(0x3B3A3F);
constexpr int kBurstCount = 22;

// Shared base for the puff's bursts: callers choose colour, speed, gravity, size and count, while
// lifetime, cone and end size stay the same.
BurstLook Look(engine::Color color, float speed, float gravity, float size, int count) {
  BurstLook look;
  look.color = color;
  // The end colour keeps the same red, green and blue with zero alpha, so particles fade out
  // without drifting towards another hue.
  look.endColor = engine::Color(color.r, color.g, color.b, 0.0f);
  look.speed = speed;
  look.gravity = gravity;
  look.size = size;
  look.endSize = 0.6f;
  look.count = count;
  look.lifetime = 0.7f;
  look.coneAngle = 70.0f;
  return look;
}

}  // namespace

// The log is stacked from a dark outline, a shaded face, grooves and the cut end, each at a lower
// z than the one before so that it covers it.
void LogArt::Awake() {
  engine::MeshRenderer* r = AddArtChild(gameObject(), "Log", {0.0f, 0.0f, 0.0f});
  engine::Mesh& m = *r->mesh;
  const float h = length * 0.5f;
  engine::shapes::AddRoundedRect(m, {-h, -radius}, {h, radius}, radius * 0.6f, Mix(color, kBlack, 0.35f), 6, 0.002f);
  engine::shapes::AddGradientRect(m, {-h + radius * 0.3f, -radius * 0.8f}, {h - radius * 0.3f, radius * 0.8f},
                                  Mix(color, kWhite, 0.12f), Mix(color, kBlack, 0.2f),
                                  engine::shapes::GradientDirection::Vertical, 0.0f);
  // Bark grooves along the log.
  for (float y : {-0.45f, 0.05f, 0.5f}) {
    // The grooves stop one radius before the right end, where the cut face already covers them.
    // With the defaults they end at x 1.2, while the face begins at about 1.1.
    AddBox(m, {-h + radius * 0.5f, radius * y - 0.02f}, {h - radius, radius * y + 0.02f}, Mix(color, kBlack, 0.4f), -0.001f);
  }
  // The cut face: pale wood with growth rings.
  const glm::vec2 face(h - radius * 0.4f, 0.0f);
  engine::shapes::AddCircle(m, face, radius * 0.95f, ColorFromHex(0xE2B877), 20, -0.002f);
  engine::shapes::AddRing(m, face, radius * 0.55f, radius * 0.62f, ColorFromHex(0xB98549), 20, -0.003f);
  engine::shapes::AddRing(m, face, radius * 0.25f, radius * 0.31f, ColorFromHex(0xB98549), 20, -0.003f);
}

void WoodenBarrelArt::Awake() {
  engine::MeshRenderer* r = AddArtChild(gameObject(), "Barrel", {0.0f, 0.0f, 0.0f});
  engine::Mesh& m = *r->mesh;
  const float w = radius;
  // The keg is complete within this branch and returns early. It uses its own steel tones, so
  // `color` has no effect on it.
  if (keg) {
    const engine::Color steel = ColorFromHex(0xB8C0C8);
    engine::shapes::AddCircle(m, {0.0f, 0.0f}, w, Mix(steel, kBlack, 0.35f), 28, 0.002f);
    engine::shapes::AddCircle(m, {0.0f, 0.0f}, w * 0.88f, steel, 28, 0.0f);
    engine::shapes::AddRing(m, {0.0f, 0.0f}, w * 0.5f, w * 0.58f, Mix(steel, kBlack, 0.3f), 28, -0.001f);
    engine::shapes::AddCircle(m, {-w * 0.3f, w * 0.3f}, w * 0.18f, Mix(steel, kWhite, 0.6f), 12, -0.002f);
    engine::shapes::AddCircle(m, {0.0f, 0.0f}, w * 0.16f, ColorFromHex(0xE0A21A), 12, -0.002f);
    return;
  }
  // Seen end on, the barrel rolls: a round of staves with two hoops.
  engine::shapes::AddCircle(m, {0.0f, 0.0f}, w, Mix(color, kBlack, 0.45f), 28, 0.002f);
  engine::shapes::AddCircle(m, {0.0f, 0.0f}, w * 0.92f, color, 28, 0.0f);
  for (int i = 0; i < 6; ++i) {
    const float a = static_cast<float>(i) * glm::pi<float>() / 6.0f;
    const glm::vec2 d(std::cos(a), std::sin(a));
    const glm::vec2 n(-d.y, d.x);
    const std::vector<glm::vec2> line{-d * w * 0.9f, d * w * 0.9f};
    engine::shapes::AddPolyline(m, line, 0.035f, Mix(color, kBlack, 0.3f), false, -0.001f);
    (void)n;
  }
  // The hoops lie in front of the stave lines, which therefore seem to pass beneath the iron.
  engine::shapes::AddRing(m, {0.0f, 0.0f}, w * 0.84f, w * 0.94f, kIron, 28, -0.002f);
  engine::shapes::AddRing(m, {0.0f, 0.0f}, w * 0.36f, w * 0.44f, kIron, 20, -0.002f);
  engine::shapes::AddCircle(m, {-w * 0.35f, w * 0.35f}, w * 0.12f, Mix(color, kWhite, 0.4f), 10, -0.003f);
}

// parts() is read once, here, so only planks that exist by now get a picture. The plank width is
// the distance between the two points divided by partCount: points 8 apart with 4 parts give
// planks 2 wide. If a point is missing or partCount is not positive, the width falls back to 1,
// which also avoids a division by zero.
void BridgeArt::Start() {
  const WoodBridge* bridge = GetComponent<WoodBridge>();
  if (!bridge) return;
  int i = 0;
  for (const engine::Ref<engine::Rigidbody2D>& part : bridge->parts()) {
    engine::Rigidbody2D* body = part.Get();
    // A part whose body is gone is skipped, and the tint counter does not advance for it.
    if (!body) continue;
    // Drawn in the plank's own space: its width along x, the deck's top at 0.
    const float w = bridge->partCount > 0 && bridge->Point1 && bridge->Point2
                        ? glm::length(glm::vec2(bridge->Point2->localPosition() - bridge->Point1->localPosition())) /
                              static_cast<float>(bridge->partCount)
                        : 1.0f;
    const float t = bridge->partThickness;
    // The mesh hangs on the plank's own body, not on the bridge, so it follows that body's
    // movement.
    engine::MeshRenderer* r = AddArtChild(body->gameObject(), "Plank", {0.0f, 0.0f, 0.0f});
    // Neighbouring planks cycle through three shades, mixed with 0, 0.08 and 0.16 of black, so the
    // deck does not look like one slab.
    const engine::Color c = Mix(color, kBlack, (i % 3) * 0.08f);
    // The 0.02 trimmed from each end leaves a 0.04 gap between neighbouring planks. The shape
    // hangs down from 0 to -t, which keeps the deck's top at the plank's origin.
    engine::shapes::AddRoundedRect(*r->mesh, {-w * 0.5f + 0.02f, -t}, {w * 0.5f - 0.02f, 0.0f}, 0.04f,
                                   Mix(c, kBlack, 0.35f), 4, 0.001f);
    AddBox(*r->mesh, {-w * 0.5f + 0.06f, -t * 0.8f}, {w * 0.5f - 0.06f, -t * 0.1f}, c, 0.0f);
    // Two nails and a grain line.
    engine::shapes::AddCircle(*r->mesh, {-w * 0.5f + 0.1f, -t * 0.45f}, 0.03f, kIron, 6, -0.001f);
    engine::shapes::AddCircle(*r->mesh, {w * 0.5f - 0.1f, -t * 0.45f}, 0.03f, kIron, 6, -0.001f);
    AddBox(*r->mesh, {-w * 0.3f, -t * 0.55f}, {w * 0.25f, -t * 0.5f}, Mix(c, kBlack, 0.25f), -0.001f);
    ++i;
  }
  // The posts the ropes hang from, at the anchors; they stay when the deck falls.
  for (const engine::Transform* p : {bridge->Point1, bridge->Point2}) {
    if (!p) continue;
    // The anchor's local position is used as an offset from this object, which fits as long as the
    // points are its direct children. The extra 0.01 in z puts the posts just behind the deck.
    engine::MeshRenderer* post = AddArtChild(gameObject(), "Post", p->localPosition() + glm::vec3(0.0f, 0.0f, 0.01f));
    AddBox(*post->mesh, {-0.18f, -3.0f}, {0.18f, 0.9f}, ColorFromHex(0x5E3B1E), 0.0f);
    AddBox(*post->mesh, {-0.24f, 0.8f}, {0.24f, 1.0f}, ColorFromHex(0x3E2712), -0.001f);
  }
}

// Everyone in the row comes from `seed` and their index, so the same seed and width draw the same
// crowd each time.
void CrowdArt::Awake() {
  engine::MeshRenderer* r = AddArtChild(gameObject(), "Crowd", {0.0f, 0.0f, 0.5f});
  engine::Mesh& m = *r->mesh;
  const auto pick = [this](int i, int salt, int n) {
    // Each person owns a block of seven hash inputs: offset 0 sets the height, 1 the shirt and 2
    // the skin, so these vary independently. The final modulo keeps the index in range even if the
    // hash were exactly 1.
    return static_cast<int>(Hash01(static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(i * 7 + salt)) * n) % n;
  };
  const engine::Color shirts[] = {ColorFromHex(0xE04B3A), ColorFromHex(0x3A7BD5), ColorFromHex(0xF2C14E),
                                  ColorFromHex(0x4CAF50), ColorFromHex(0x9C5BD0)};
  const engine::Color skins[] = {ColorFromHex(0xF1C27D), ColorFromHex(0xC68642), ColorFromHex(0x8D5524)};
  // The count is rounded down and is at least one, so a very narrow crowd still has somebody in
  // it. A width of 7 gives 11 people.
  const int people = std::max(1, static_cast<int>(width / 0.6f));
  for (int i = 0; i < people; ++i) {
    // Each person stands in the middle of an equal share of the width. Two people across a width
    // of 2 stand at -0.5 and 0.5.
    const float x = -width * 0.5f + (static_cast<float>(i) + 0.5f) * width / static_cast<float>(people);
    const float h = 1.2f + 0.35f * Hash01(static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(i * 7));
    const engine::Color shirt = shirts[pick(i, 1, 5)];
    const engine::Color skin = skins[pick(i, 2, 3)];
    engine::shapes::AddRoundedRect(m, {x - 0.22f, 0.0f}, {x + 0.22f, h}, 0.12f, shirt, 4, 0.0f);
    engine::shapes::AddCircle(m, {x, h + 0.2f}, 0.2f, skin, 12, -0.001f);
    // Every second person, beginning with the first, raises an arm.
    if (i % 2 == 0) {
      const std::vector<glm::vec2> arm{{x + 0.18f, h - 0.1f}, {x + 0.35f, h + 0.45f}};
      engine::shapes::AddPolyline(m, arm, 0.1f, skin, false, -0.001f);
    }
  }
  // The barrier in front of them.
  AddBox(m, {-width * 0.5f - 0.2f, 0.0f}, {width * 0.5f + 0.2f, 0.7f}, ColorFromHex(0xEEEEEE), -0.01f);
  // The loop limits only where a red stripe starts. For a width of 4 the last one starts at 1.6
  // and ends at 2.2, level with the end of the white board, which reaches 0.2 past the crowd.
  for (float x = -width * 0.5f; x < width * 0.5f; x += 1.2f) {
    AddBox(m, {x, 0.0f}, {x + 0.6f, 0.7f}, ColorFromHex(0xD32F2F), -0.011f);
  }
}

// All five bursts are made up front, because the material is known only when the puff is handed
// out. Each has its own seed, so they do not share one scatter.
void ImpactPuffArt::Awake() {
  puff_ = GetComponent<ImpactPuff>();
  water_ = AddBurst(gameObject(), "Splash", {0.0f, 0.0f, -0.2f}, Look(ColorFromHex(0x9BD4F5, 0.9f), 5.0f, 1.0f, 0.22f, 28), 11);
  wood_ = AddBurst(gameObject(), "Chips", {0.0f, 0.0f, -0.2f}, Look(ColorFromHex(0xC8914E), 4.0f, 1.2f, 0.14f, 18), 12);
  BurstLook sparks = SparkLook();
  sparks.count = 20;
  metal_ = AddBurst(gameObject(), "Sparks", {0.0f, 0.0f, -0.2f}, sparks, 13);
  stone_ = AddBurst(gameObject(), "Grit", {0.0f, 0.0f, -0.2f}, Look(ColorFromHex(0x9A948C), 3.5f, 1.4f, 0.16f, 20), 14);
  dust_ = AddBurst(gameObject(), "Dust", {0.0f, 0.0f, -0.2f}, Look(ColorFromHex(0xD8CBB0, 0.6f), 2.0f, -0.05f, 0.4f, 12), 15);
}

// `material` is compared with physics layer numbers, and any other layer gets dust. The result can
// be null if that burst no longer exists, so callers must check it.
engine::ParticleSystem* ImpactPuffArt::burst(int material) const {
  switch (material) {
    case engine::Layers::Water: return water_.Get();
    case engine::Layers::Wood: return wood_.Get();
    case engine::Layers::Metal: return metal_.Get();
    case engine::Layers::Stone: return stone_.Get();
    default: return dust_.Get();
  }
}

void ImpactPuffArt::Update() {
  const ImpactPuff* puff = puff_.Get();
  // A change in the spawn count marks a new hand-out. As seen_ starts at 0, a spawn counted before
  // the first Update still fires, while several spawns between two updates give a single burst.
  if (!puff || puff->spawns() == seen_) return;
  // The count is stored before the burst is looked up, so a missing burst is not tried again every
  // frame.
  seen_ = puff->spawns();
  if (engine::ParticleSystem* b = burst(puff->material)) {
    const glm::vec3 at = transform().position();
    FireBurst(*b, {at.x, at.y}, kBurstCount);
  }
}

// The strings are separate from the member names, so renaming a member in C++ leaves the
// registered name as it was. ImpactPuffArt is not registered here; the template below adds it in
// code.
void RegisterBreakableArt(engine::ComponentRegistry& registry) {
  registry.Register<LogArt>("LogArt").Field("length", &LogArt::length).Field("radius", &LogArt::radius).Field("color", &LogArt::color);
  registry.Register<WoodenBarrelArt>("WoodenBarrelArt")
      .Field("radius", &WoodenBarrelArt::radius)
      .Field("keg", &WoodenBarrelArt::keg)
      .Field("color", &WoodenBarrelArt::color);
  registry.Register<BridgeArt>("BridgeArt").Field("color", &BridgeArt::color);
  registry.Register<CrowdArt>("CrowdArt").Field("width", &CrowdArt::width).Field("seed", &CrowdArt::seed);
}

void RegisterBreakableTemplates() {
  engine::Resources::RegisterTemplate(ImpactPuff::kTemplatePath, [](engine::GameObject& root) {
    // ImpactPuff goes on first because ImpactPuffArt looks for it on the same object in its Awake,
    // and without it Update would never fire a burst.
    root.AddComponent<ImpactPuff>();
    root.AddComponent<ImpactPuffArt>();
  });
}

}  // namespace content::levels
