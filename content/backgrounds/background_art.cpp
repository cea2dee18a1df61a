/*
 * Turns seeds and a few proportions into coloured triangles for scenery, then hangs finished
 * layers on a game object. Ridge and Peaks give outlines as points in rising x, which
 * AddFilledRidge makes solid and HeightAt reads back so that trees can stand on them. The Add
 * functions append to the caller's mesh, so one layer can hold many shapes. Smaller z is nearer
 * the viewer.
 */
#include "content/backgrounds/background_art.h"

#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"
#include "game/state/terrain_shape.h"

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include <cmath>

namespace content::bg {

// A zero state would stay zero for ever; the constructor replaces a zero seed, and these steps
// never turn a nonzero state into zero.
float Rng::Next() {
  // xorshift32: plenty for scenery, and identical on every platform.
  state_ ^= state_ << 13;
  state_ ^= state_ >> 17;
  state_ ^= state_ << 5;
  // 24 bits fit a float exactly, so the result can be 0 but stays below 1.
  return static_cast<float>(state_ & 0xFFFFFFu) / static_cast<float>(0x1000000);
}

std::vector<glm::vec2> Ridge(float base, float amplitude, float wavelength, float step, std::uint32_t seed) {
  Rng rng(seed);
  struct Wave {
    float length, phase, weight;
  };
  // The weights add up to 1 and each sine is mapped to 0..1, so base -12 with amplitude 26 gives
  // heights from -12 to 14.
  const Wave waves[3] = {{wavelength, rng.Range(0.0f, 6.28f), 0.6f},
                         {wavelength * 0.43f, rng.Range(0.0f, 6.28f), 0.28f},
                         {wavelength * 0.17f, rng.Range(0.0f, 6.28f), 0.12f}};
  std::vector<glm::vec2> out;
  // The half step of slack keeps rounding from losing the last point. Over this width a step of 4
  // ends at 1800, a step of 3 at 1799. The step must be positive or the loop never ends.
  for (float x = kLeft; x <= kRight + step * 0.5f; x += step) {
    float h = 0.0f;
    for (const Wave& w : waves) h += w.weight * (0.5f + 0.5f * std::sin(x * glm::two_pi<float>() / w.length + w.phase));
    out.emplace_back(x, base + amplitude * h);
  }
  return out;
}

std::vector<glm::vec2> Peaks(float base, float minHeight, float maxHeight, float minWidth, float maxWidth,
                             std::uint32_t seed) {
  Rng rng(seed);
  std::vector<glm::vec2> out;
  float x = kLeft;
  out.emplace_back(x, base);
  // Each round adds a summit and the valley after it, and the last may lie past kRight. Widths
  // must be positive. With base -20 and heights 22 to 52, summits fall in 2..32 and valleys in
  // -20..-11.2.
  while (x < kRight) {
    const float width = rng.Range(minWidth, maxWidth);
    const float peak = base + rng.Range(minHeight, maxHeight);
    out.emplace_back(x + width * rng.Range(0.35f, 0.65f), peak);
    x += width;
    out.emplace_back(x, base + rng.Range(0.0f, minHeight * 0.4f));
  }
  return out;
}

void AddFilledRidge(engine::Mesh& mesh, const std::vector<glm::vec2>& ridge, float bottom, const engine::Color& top,
                    const engine::Color& deep, float z) {
  // Testing i + 1 keeps an empty ridge from wrapping the unsigned size; fewer than two points add
  // nothing.
  for (size_t i = 0; i + 1 < ridge.size(); ++i) {
    const glm::vec2 a = ridge[i], b = ridge[i + 1];
    // Indices count from the start of the mesh, so this offset must be read before the corners go
    // in.
    const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.emplace_back(a, z);
    mesh.vertices.emplace_back(b, z);
    mesh.vertices.emplace_back(b.x, bottom, z);
    mesh.vertices.emplace_back(a.x, bottom, z);
    mesh.colors.insert(mesh.colors.end(), {top, top, deep, deep});
    // Both triangles wind the same way round.
    for (std::uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) mesh.triangles.push_back(base + k);
  }
}

void AddSky(engine::Mesh& mesh, float bottom, float top, const engine::Color& low, const engine::Color& high) {
  engine::shapes::AddGradientRect(mesh, glm::vec2(kLeft * 1.6f, bottom), glm::vec2(kRight * 1.6f, top), low, high);
}

void AddCloud(engine::Mesh& mesh, glm::vec2 at, float size, const engine::Color& color, float z) {
  // The discs and the bar share one colour and depth, so their overlaps don't show. Size 20 spans
  // about 36 units.
  engine::shapes::AddCircle(mesh, at, size * 0.5f, color, 20, z);
  engine::shapes::AddCircle(mesh, at + glm::vec2(size * 0.55f, -size * 0.1f), size * 0.38f, color, 20, z);
  engine::shapes::AddCircle(mesh, at + glm::vec2(-size * 0.55f, -size * 0.15f), size * 0.32f, color, 20, z);
  engine::shapes::AddRoundedRect(mesh, at + glm::vec2(-size * 0.85f, -size * 0.45f), at + glm::vec2(size * 0.9f, -size * 0.05f),
                                 size * 0.2f, color, 4, z);
}

void AddRoundTree(engine::Mesh& mesh, glm::vec2 foot, float height, const engine::Color& trunk,
                  const engine::Color& crown, float z) {
  const float w = height * 0.09f;
  // The trunk sits a hair behind the crown it overlaps, or the two fight over depth.
  engine::shapes::AddGradientRect(mesh, foot + glm::vec2(-w, 0.0f), foot + glm::vec2(w, height * 0.55f), trunk, trunk,
                                  engine::shapes::GradientDirection::Vertical, z + 0.02f);
  const engine::Color light(std::min(crown.r * 1.15f, 1.0f), std::min(crown.g * 1.15f, 1.0f),
                            std::min(crown.b * 1.15f, 1.0f), crown.a);
  // The lighter crown is drawn a hair nearer so the two never fight over depth.
  engine::shapes::AddCircle(mesh, foot + glm::vec2(0.0f, height * 0.62f), height * 0.32f, crown, 24, z);
  engine::shapes::AddCircle(mesh, foot + glm::vec2(-height * 0.06f, height * 0.78f), height * 0.2f, light, 20, z - 0.01f);
}

void AddPine(engine::Mesh& mesh, glm::vec2 foot, float height, const engine::Color& trunk, const engine::Color& needles,
             const engine::Color* snow, float z) {
  const float w = height * 0.06f;
  engine::shapes::AddGradientRect(mesh, foot + glm::vec2(-w, 0.0f), foot + glm::vec2(w, height * 0.3f), trunk, trunk,
                                  engine::shapes::GradientDirection::Vertical, z + 0.02f);
  for (int tier = 0; tier < 3; ++tier) {
    // Tiers start at 0.18, 0.42 and 0.66 of the height and each rises 0.4, so they overlap and the
    // tip ends at 1.06.
    const float y0 = height * (0.18f + 0.24f * static_cast<float>(tier));
    const float half = height * (0.34f - 0.08f * static_cast<float>(tier));
    const float apex = y0 + height * 0.4f;
    const glm::vec2 tri[3] = {foot + glm::vec2(-half, y0), foot + glm::vec2(half, y0), foot + glm::vec2(0.0f, apex)};
    engine::shapes::AddPolygon(mesh, tri, needles, z - 0.01f * static_cast<float>(tier));
    if (snow) {
      const float t = 0.35f;
      const glm::vec2 cap[3] = {glm::mix(tri[2], tri[0], t), glm::mix(tri[2], tri[1], t), tri[2]};
      // Half a tier's z step puts the snow over its own tier but under the next one up.
      engine::shapes::AddPolygon(mesh, cap, *snow, z - 0.01f * static_cast<float>(tier) - 0.005f);
    }
  }
}

// Expects points in rising x; beyond either end the end point's height holds.
float HeightAt(const std::vector<glm::vec2>& ridge, float x) {
  if (ridge.empty()) return 0.0f;
  if (x <= ridge.front().x) return ridge.front().y;
  for (size_t i = 0; i + 1 < ridge.size(); ++i) {
    if (x <= ridge[i + 1].x) {
      const float span = ridge[i + 1].x - ridge[i].x;
      const float t = span > 0.0f ? (x - ridge[i].x) / span : 0.0f;
      return ridge[i].y + (ridge[i + 1].y - ridge[i].y) * t;
    }
  }
  return ridge.back().y;
}

std::shared_ptr<engine::Mesh> NewMesh(const std::string& name) { return engine::Mesh::Create(name); }

void BuildBackground(engine::GameObject& root, const Art& art) {
  auto* theme = root.AddComponent<LevelTheme>();
  theme->themeName = art.themeName;
  theme->groundColor = art.groundColor;
  theme->groundTopColor = art.groundTopColor;
  for (const Layer& layer : art.layers) {
    engine::GameObject* go = engine::GameObject::Create(layer.name, &root.transform());
    // Depth adds to the z inside the mesh: a cloud at -1 in a layer at 160 sits at 159 from the
    // root.
    go->transform().SetLocalPosition(glm::vec3(0.0f, 0.0f, layer.depth));
    auto* renderer = go->AddComponent<engine::MeshRenderer>();
    renderer->mesh = layer.mesh;
    renderer->material = TerrainShape::SceneryMaterial();
  }
}

}  // namespace content::bg
