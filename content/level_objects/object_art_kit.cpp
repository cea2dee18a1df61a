/*
 * Appends small flat shapes to the caller's mesh and supplies the sparks, sound and timing helpers
 * that the art components share. The mesh functions keep no state between calls. A lower z lies in
 * front, so details go in at a slightly smaller z than the shape beneath them. The spark emitter
 * comes back inactive, for its caller to fill in and switch on.
 */
#include "content/level_objects/object_art_kit.h"

#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/core/runtime.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_service.h"
#include "engine/render/shapes.h"
#include "game/audio/music_manager.h"

#include <glm/gtc/constants.hpp>
#include <glm/trigonometric.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace content::level_objects {
namespace {

glm::vec2 Rotated(glm::vec2 v, float rad) {
  const float c = std::cos(rad), s = std::sin(rad);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

// One material, built on the first call and kept in a function-local static, serves all callers;
// changing it through the pointer changes the look everywhere it is used.
const std::shared_ptr<engine::Material>& BlendedMaterial() {
  static const std::shared_ptr<engine::Material> m = [] {
    auto mat = engine::Material::Create(engine::BlendMode::Alpha);
    mat->name = "LevelObjectBlend";
    return mat;
  }();
  return m;
}

// The three points are turned about `at` and joined as an open line. With `size` 1 the arms span 1
// across the pointing direction and 0.6 along it.
void AddChevron(engine::Mesh& mesh, glm::vec2 at, float size, float angleDeg, float width, const engine::Color& color,
                float z) {
  const float a = glm::radians(angleDeg);
  const float h = size * 0.5f;
  const std::array<glm::vec2, 3> pts = {at + Rotated({-h * 0.6f, h}, a), at + Rotated({h * 0.6f, 0.0f}, a),
                                        at + Rotated({-h * 0.6f, -h}, a)};
  engine::shapes::AddPolyline(mesh, pts, width, color, false, z);
}

void AddArrow(engine::Mesh& mesh, glm::vec2 from, glm::vec2 to, float width, const engine::Color& color, float z) {
  const glm::vec2 d = to - from;
  const float len = std::sqrt(d.x * d.x + d.y * d.y);
  // A shorter arrow has no usable direction, and a zero length would divide by zero below.
  if (len < 1e-4f) return;
  const glm::vec2 u = d / len;
  const glm::vec2 n(-u.y, u.x);
  // The head takes at most 45% of the length, so a short arrow keeps some shaft: at length 0.4 and
  // width 0.1 it is min(0.18, 0.32) = 0.18.
  const float head = std::min(len * 0.45f, width * 3.2f);
  const glm::vec2 neck = to - u * head;
  engine::shapes::AddQuad(mesh, from - n * (width * 0.5f), neck - n * (width * 0.5f), neck + n * (width * 0.5f),
                          from + n * (width * 0.5f), color, z);
  const std::array<glm::vec2, 3> tip = {neck - n * (width * 1.4f), to, neck + n * (width * 1.4f)};
  engine::shapes::AddPolygon(mesh, tip, color, z);
}

void AddHazardStripes(engine::Mesh& mesh, glm::vec2 min, glm::vec2 max, float stripe, const engine::Color& a,
                      const engine::Color& b, float z) {
  levels::AddBox(mesh, min, max, a, z);
  const float h = max.y - min.y;
  // Parallelograms leaning right, clipped to the box at its ends.
  int i = 0;
  // Starting one box height to the left lets the leaning pattern reach the upper left corner.
  // `stripe` must be above zero or x would not advance.
  for (float x = min.x - h; x < max.x; x += stripe, ++i) {
    if (i % 2 == 0) continue;
    // Corners are clamped one by one, so a stripe at an end gets a steeper edge or shrinks to a
    // triangle instead of leaving the box.
    auto clip = [&](float v) { return std::clamp(v, min.x, max.x); };
    const glm::vec2 p0(clip(x), min.y), p1(clip(x + stripe), min.y);
    const glm::vec2 p2(clip(x + stripe + h), max.y), p3(clip(x + h), max.y);
    engine::shapes::AddQuad(mesh, p0, p1, p2, p3, b, z - 0.001f);
  }
}

void AddBolt(engine::Mesh& mesh, glm::vec2 at, float radius, const engine::Color& color, float z) {
  engine::shapes::AddCircle(mesh, at, radius, levels::Mix(color, engine::ColorFromHex(0x000000), 0.35f), 12, z);
  engine::shapes::AddCircle(mesh, at + glm::vec2(-radius * 0.2f, radius * 0.2f), radius * 0.6f, color, 10, z - 0.001f);
}

void AddArc(engine::Mesh& mesh, glm::vec2 centre, float innerRadius, float outerRadius, float fromDeg, float toDeg,
            const engine::Color& color, int segments, float z) {
  // At least one quad, which also keeps the divisions below from dividing by zero.
  segments = std::max(segments, 1);
  for (int i = 0; i < segments; ++i) {
    const float a0 = glm::radians(fromDeg + (toDeg - fromDeg) * static_cast<float>(i) / static_cast<float>(segments));
    const float a1 = glm::radians(fromDeg + (toDeg - fromDeg) * static_cast<float>(i + 1) / static_cast<float>(segments));
    const glm::vec2 d0(std::cos(a0), std::sin(a0)), d1(std::cos(a1), std::sin(a1));
    engine::shapes::AddQuad(mesh, centre + d0 * innerRadius, centre + d0 * outerRadius, centre + d1 * outerRadius,
                            centre + d1 * innerRadius, color, z);
  }
}

engine::ParticleSystem* AddSparkEmitter(engine::GameObject& parent, const std::string& name, glm::vec3 at,
                                        std::uint32_t seed) {
  engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
  go->transform().SetLocalPosition(at);
  // Inactive before the component is added, so the emitter does not run while its fields still
  // hold defaults.
  go->SetActive(false);
  auto* p = go->AddComponent<engine::ParticleSystem>();
  p->material = levels::SparkMaterial();
  p->randomSeed = seed;
  p->main.playOnAwake = false;
  p->main.loop = true;
  p->emission.rateOverTime = 0.0f;
  p->overLifetime.enabled = true;
  return p;
}

void PlayClip(const std::string& clip, float volume) {
  if (clip.empty()) return;
  if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound(clip, false, volume);
}

// With no render service registered this answers true, so meshes keep being updated.
bool FramesAreDrawn(const engine::Component& art) {
  const engine::RenderService* render = art.gameObject().runtime().FindService<engine::RenderService>();
  return !render || render->gathers();
}

// Hashes the pair, so the same `i` and `salt` give the same value in each run. The low 16 bits map
// 0 to -1 and 65535 to 1; `i` = 0 with `salt` 0 hashes to 0 and gives -1.
float Scatter(int i, int salt) {
  std::uint32_t h = static_cast<std::uint32_t>(i) * 0x9E3779B9u ^ static_cast<std::uint32_t>(salt) * 0x85EBCA6Bu;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  return static_cast<float>(h & 0xFFFFu) / 65535.0f * 2.0f - 1.0f;
}

// Input outside 0..1 is clamped; t = 0.5 gives 1 - 0.125 = 0.875.
float EaseOutCubic(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  const float u = 1.0f - t;
  return 1.0f - u * u * u;
}

}  // namespace content::level_objects
