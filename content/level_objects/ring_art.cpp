/*
 * Draws a rolling hoop as one mesh, built once in Awake from the component's fields; later changes
 * to them do not reach it. Layers are ordered by z, from back to front: spokes, hub, bolt, dark
 * rim, bands and edge highlight.
 */
#include "content/level_objects/ring_art.h"

#include "content/level_objects/object_art_kit.h"
#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"

#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>

namespace content::level_objects {

void RollingRingArt::Awake() {
  using engine::ColorFromHex;
  engine::MeshRenderer* r = levels::AddArtChild(gameObject(), "Ring", {0.0f, 0.0f, depth});
  engine::Mesh& m = *r->mesh;
  const float inner = radius - thickness;
  const engine::Color dark = levels::Mix(color, ColorFromHex(0x000000), 0.45f);
  engine::shapes::AddRing(m, {0.0f, 0.0f}, inner, radius, dark, 48, 0.0f);
  // Bands round the rim: every other eighth in the ring's colour.
  for (int i = 0; i < 8; i += 2) {
    // Inset 0.04 from both edges, so the dark ring beneath frames the band.
    AddArc(m, {0.0f, 0.0f}, inner + 0.04f, radius - 0.04f, 45.0f * static_cast<float>(i), 45.0f * static_cast<float>(i + 1),
           color, 8, -0.005f);
  }
  engine::shapes::AddRing(m, {0.0f, 0.0f}, radius - 0.05f, radius, levels::Mix(color, ColorFromHex(0xFFFFFF), 0.3f), 48,
                          -0.006f);
  for (int i = 0; i < 4; ++i) {
    // Starts at 22.5 degrees and steps by 90, which puts the spokes at the middle of the coloured
    // bands: 22.5 lies halfway through 0..45.
    const float a = glm::half_pi<float>() * static_cast<float>(i) + glm::quarter_pi<float>() * 0.5f;
    const std::array<glm::vec2, 2> spoke = {glm::vec2(0.0f), glm::vec2(std::cos(a), std::sin(a)) * inner};
    engine::shapes::AddPolyline(m, spoke, 0.08f, ColorFromHex(0x3A3F48), false, 0.01f);
  }
  engine::shapes::AddCircle(m, {0.0f, 0.0f}, radius * 0.18f, ColorFromHex(0xB8C2CF), 16, 0.005f);
  AddBolt(m, {0.0f, 0.0f}, radius * 0.07f, ColorFromHex(0x3A3F48), 0.004f);
}

}  // namespace content::level_objects
