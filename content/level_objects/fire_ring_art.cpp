/*
 * Draws a burning hoop around a FireRing and animates it. Awake builds everything once: the post,
 * a hoop split into a far and a near half so that a rider can pass between them, thirty separate
 * flame meshes, a glow and an ember emitter. For each flame it also stores the vertices as built,
 * in a list that runs parallel to the flame list. Update turns a change in the ring's pass count
 * into a flare that fades, then scales the glow and rescales each flame from its stored shape.
 */
#include "content/level_objects/fire_ring_art.h"

#include "content/level_objects/object_art_kit.h"
#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shapes.h"
#include "game/level_objects/fire_ring.h"

#include <string>

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace content::level_objects {
namespace {

using engine::ColorFromHex;
using levels::AddBox;
using levels::Mix;

constexpr int kTongues = 30;
// Smaller z is closer to the viewer, so the rider's lane lies between these two depths.
constexpr float kNear = -0.45f;  // the near half of the hoop, in front of the rider
constexpr float kFar = 0.45f;

// A point of the hoop at angle a (radians) for a hoop of radius r, squashed in x.
glm::vec2 OnHoop(float a, float r, float squash, glm::vec2 centre) {
  // Only x is squashed, which makes an ellipse. With r = 2 and squash = 0.5, angle 0 lands 1 to
  // the right of the centre and a quarter turn lands 2 above it.
  return centre + glm::vec2(std::cos(a) * r * squash, std::sin(a) * r);
}

}  // namespace

// The values of radius, squash, centreHeight and color are built into the meshes here, so they
// have to be set beforehand.
void FireRingArt::Awake() {
  ring_ = GetComponent<FireRing>();
  const glm::vec2 centre(0.0f, centreHeight);
  const engine::Color steel = ColorFromHex(0x4A5260);
  const engine::Color steelLit = ColorFromHex(0x9AA3B5);

  // The post behind, and the two halves of the hoop: the left half far, the right near.
  engine::MeshRenderer* post = levels::AddArtChild(gameObject(), "FireRingPost", {0.0f, 0.0f, kFar + 0.1f});
  // The post ends at the hoop's lowest centreline point, in the middle of the 0.32 thick band, so
  // the two meet without a gap.
  AddBox(*post->mesh, {-0.12f, -0.4f}, {0.12f, centreHeight - radius}, steel, 0.0f);
  AddBox(*post->mesh, {-0.5f, -0.4f}, {0.5f, 0.1f}, Mix(steel, ColorFromHex(0x000000), 0.3f), -0.01f);
  for (int half = 0; half < 2; ++half) {
    engine::MeshRenderer* hoop =
        levels::AddArtChild(gameObject(), half == 0 ? "FireRingFar" : "FireRingNear", {0.0f, 0.0f, half == 0 ? kFar : kNear});
    // Half 0 sweeps from the top through the left side to the bottom, half 1 from the bottom
    // through the right side to the top.
    const float from = half == 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
    std::vector<glm::vec2> outer, inner;
    // The bound is inclusive: 25 points make 24 quads, and the last point of one half meets the
    // first of the other.
    for (int i = 0; i <= 24; ++i) {
      const float a = from + glm::pi<float>() * static_cast<float>(i) / 24.0f;
      outer.push_back(OnHoop(a, radius + 0.16f, squash, centre));
      inner.push_back(OnHoop(a, radius - 0.16f, squash, centre));
    }
    for (size_t i = 0; i + 1 < outer.size(); ++i) {
      engine::shapes::AddQuad(*hoop->mesh, inner[i], outer[i], outer[i + 1], inner[i + 1], half == 0 ? steel : steelLit, 0.0f);
    }
  }

  // Tongues of flame all round, each its own little mesh so it can flicker; the far ones
  // behind the rider, the near ones in front. Deep orange outside, yellow at the core.
  const engine::Color outerFlame = engine::WithAlpha(Mix(color, ColorFromHex(0xFF2A00), 0.35f), 0.92f);
  const engine::Color midFlame = engine::WithAlpha(color, 0.95f);
  const engine::Color coreFlame = ColorFromHex(0xFFE36B, 0.95f);
  for (int i = 0; i < kTongues; ++i) {
    const float a = glm::two_pi<float>() * (static_cast<float>(i) + 0.5f) / static_cast<float>(kTongues);
    const bool nearSide = std::cos(a) > 0.0f;
    // The extra 0.05 puts each flame just in front of its own half of the hoop, at -0.5 or 0.4.
    engine::MeshRenderer* f = levels::AddArtChild(gameObject(), "Flame" + std::to_string(i),
                                                  {0.0f, 0.0f, (nearSide ? kNear : kFar) - 0.05f}, BlendedMaterial());
    const glm::vec2 base = OnHoop(a, radius, squash, centre);
    // Flames lick outwards and up, whatever side of the hoop they burn on.
    const glm::vec2 out(std::cos(a) * squash, std::sin(a));
    // The upward share outweighs the outward one even at the bottom, where out is (0, -1) and the
    // sum is (0, 0.3). Its y is therefore never below 0.3, and the division that follows can't
    // meet a zero length.
    glm::vec2 up = out * 0.55f + glm::vec2(0.0f, 0.85f);
    up /= std::sqrt(up.x * up.x + up.y * up.y);
    const glm::vec2 side(-up.y, up.x);
    const float len = 0.85f + 0.3f * Scatter(i, 3);
    const float w = 0.26f;
    // The first two points must stay the pair on either side of base, since Update takes their
    // midpoint as the root. The middle and core shapes start from the same base with 0.6 and 0.3
    // of the width.
    const std::array<glm::vec2, 5> tongue = {base - side * w, base + side * w, base + side * (w * 0.6f) + up * (len * 0.55f),
                                             base + up * len, base - side * (w * 0.5f) + up * (len * 0.5f)};
    engine::shapes::AddPolygon(*f->mesh, tongue, outerFlame, 0.0f);
    const std::array<glm::vec2, 4> mid = {base - side * (w * 0.6f), base + side * (w * 0.6f), base + up * (len * 0.7f),
                                          base - side * (w * 0.2f) + up * (len * 0.4f)};
    engine::shapes::AddPolygon(*f->mesh, mid, midFlame, -0.001f);
    const std::array<glm::vec2, 3> core = {base - side * (w * 0.3f), base + side * (w * 0.3f), base + up * (len * 0.38f)};
    engine::shapes::AddPolygon(*f->mesh, core, coreFlame, -0.002f);
    // Stored after all three shapes are in, and pushed together with the renderer so that one
    // index serves both lists.
    flameRest_.push_back(f->mesh->vertices);
    flames_.emplace_back(f);
  }

  engine::MeshRenderer* glow =
      levels::AddArtChild(gameObject(), "FireRingGlow", {0.0f, centreHeight, kFar + 0.05f}, levels::GlowMaterial());
  // Drawn around the child's own origin, with the height in the child's position, so scaling it in
  // Update keeps it centred on the hoop.
  engine::shapes::AddRing(*glow->mesh, {0.0f, 0.0f}, radius * 0.75f, radius * 1.35f, engine::WithAlpha(color, 0.2f), 40, 0.0f);
  glow_ = glow;

  engine::ParticleSystem* embers = AddSparkEmitter(gameObject(), "FireRingEmbers", {0.0f, centreHeight, kNear - 0.1f}, 61u);
  embers->shape.shapeType = engine::ParticleSystemShapeType::Circle;
  embers->shape.radius = radius;
  embers->main.startLifetime = 0.8f;
  embers->main.startLifetimeSpread = 0.4f;
  embers->main.startSpeed = 0.6f;
  embers->main.startSize = 0.2f;
  embers->main.startSizeSpread = 0.4f;
  embers->main.startColor = ColorFromHex(0xFFB347, 0.9f);
  // Negative gravity makes the embers drift upwards.
  embers->main.gravityModifier = -0.25f;
  embers->main.playOnAwake = true;
  embers->emission.rateOverTime = 30.0f;
  embers->overLifetime.endColor = glm::vec4(1.0f, 0.4f, 0.2f, 0.0f);
  embers->overLifetime.endSize = 0.3f;
  embers->gameObject().SetActive(true);
  // The emitter's circle is round, so its object is squashed in x to follow the hoop.
  embers->transform().SetLocalScale({squash, 1.0f, 1.0f});
  embers_ = embers;
}

void FireRingArt::Update() {
  const float dt = gameObject().runtime().time().deltaTime;
  clock_ += dt;
  // Comes before flare, which reads the time this call keeps up to date.
  if (passes_.Changed(ring_.Get(), &FireRing::passes, dt)) {
    if (engine::ParticleSystem* e = embers_.Get()) e->Emit(60);
  }
  // Falls from 1 to 0 over 0.8 s, so 0.2 s after a pass it is 0.75.
  const float flare = std::max(0.0f, 1.0f - passes_.since / 0.8f);
  if (engine::MeshRenderer* g = glow_.Get()) {
    const float s = 1.0f + 0.05f * std::sin(clock_ * 7.0f) + 0.3f * flare;
    g->transform().SetLocalScale({s * (squash + 0.25f), s, 1.0f});
  }
  if (!FramesAreDrawn(*this)) return;
  for (size_t i = 0; i < flames_.size(); ++i) {
    engine::MeshRenderer* f = flames_[i].Get();
    // A flame whose renderer is gone or whose vertex count has changed is left out, and the others
    // go on flickering.
    if (!f || f->mesh->vertices.size() != flameRest_[i].size()) continue;
    const auto& rest = flameRest_[i];
    // Grow and shrink each tongue about its root (its first vertex pair) by a flicker of its own.
    const float k = 1.0f + 0.28f * std::sin(clock_ * 13.0f + static_cast<float>(i) * 1.9f) +
                    0.12f * std::sin(clock_ * 29.0f + static_cast<float>(i) * 0.7f) + 0.9f * flare;
    const glm::vec3 root = (rest[0] + rest[1]) * 0.5f;
    for (size_t v = 0; v < rest.size(); ++v) {
      // Starts from the stored shape and not from the last frame's, so the scaling doesn't
      // accumulate.
      glm::vec3 p = root + (rest[v] - root) * k;
      // Puts the built depth back, as scaling would also change the 0.001 steps that keep the core
      // in front of the outer flame.
      p.z = rest[v].z;
      f->mesh->vertices[v] = p;
    }
    f->mesh->MarkChanged();
  }
}

}  // namespace content::level_objects
