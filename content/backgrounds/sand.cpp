/*
 * Builds the layered art of the desert theme, from the sky at depth 160 to the cactus-dotted dunes
 * at depth 20. The ridge outlines come first as point lists and are then filled down to -150. The
 * nearest outline is kept after filling, because the cacti read their footing from it. The
 * MoonDunes, CopperCanyon and SaltFlats tracks repaint this art, so shape and colour changes here
 * reach them as well.
 */
#include "content/backgrounds/backgrounds.h"

#include "engine/render/shapes.h"

namespace content::bg {
namespace {

// Flat-topped rock towers rising straight out of the plain.
std::vector<glm::vec2> Mesas(float base, std::uint32_t seed) {
  Rng rng(seed);
  std::vector<glm::vec2> out{{kLeft, base}};
  float x = kLeft;
  while (x < kRight) {
    // Each tower takes three draws in a fixed order: gap, width, height. With x at 0, base -16 and
    // draws of 40, 30 and 20, it adds (40, -16), (44, 4), (66, 4) and (70, -16).
    x += rng.Range(30.0f, 90.0f);
    const float width = rng.Range(25.0f, 70.0f);
    const float height = rng.Range(18.0f, 40.0f);
    out.emplace_back(x, base);
    out.emplace_back(x + 4.0f, base + height);
    out.emplace_back(x + width - 4.0f, base + height);
    out.emplace_back(x + width, base);
    x += width;
  }
  out.emplace_back(kRight + 10.0f, base);
  return out;
}

void AddCactus(engine::Mesh& mesh, glm::vec2 foot, float height, const engine::Color& color, float z) {
  // Half the trunk's width, and the unit for the arms. It is also the corner radius, which rounds
  // the trunk's ends fully. A height of 10 gives 1.2.
  const float w = height * 0.12f;
  engine::shapes::AddRoundedRect(mesh, foot + glm::vec2(-w, 0.0f), foot + glm::vec2(w, height), w, color, 6, z);
  const float armY = height * 0.45f;
  engine::shapes::AddRoundedRect(mesh, foot + glm::vec2(-w * 3.2f, armY), foot + glm::vec2(-w * 1.8f, armY + height * 0.35f),
                                 w * 0.7f, color, 6, z);
  // The bar that joins the upright to the trunk. It stops at half of w from the centre, inside the
  // trunk, so no gap shows.
  engine::shapes::AddRoundedRect(mesh, foot + glm::vec2(-w * 3.2f, armY), foot + glm::vec2(-w * 0.5f, armY + w * 1.4f),
                                 w * 0.7f, color, 6, z);
  engine::shapes::AddRoundedRect(mesh, foot + glm::vec2(w * 1.8f, armY + height * 0.12f),
                                 foot + glm::vec2(w * 3.0f, armY + height * 0.42f), w * 0.6f, color, 6, z);
  engine::shapes::AddRoundedRect(mesh, foot + glm::vec2(w * 0.5f, armY + height * 0.12f),
                                 foot + glm::vec2(w * 3.0f, armY + height * 0.12f + w * 1.2f), w * 0.6f, color, 6, z);
}

}  // namespace

// A hot desert: mesas, dunes and cacti.
Art MakeSandArt() {
  using engine::ColorFromHex;
  Art art{"Sand", ColorFromHex(0xB9773F), ColorFromHex(0xF3D28B), {}};

  auto sky = NewMesh("Sky");
  AddSky(*sky, -150.0f, 260.0f, ColorFromHex(0xFCE6B8), ColorFromHex(0xF0A55E));
  engine::shapes::AddCircle(*sky, {90.0f, 70.0f}, 22.0f, ColorFromHex(0xFFF7DC), 48, -0.5f);
  art.layers.push_back({"Sky", 160.0f, sky});

  auto far = NewMesh("Far");
  AddFilledRidge(*far, Mesas(-16.0f, 23), -150.0f, ColorFromHex(0xC47A4C), ColorFromHex(0xE2A874));
  art.layers.push_back({"Far", 95.0f, far});

  auto mid = NewMesh("Mid");
  AddFilledRidge(*mid, Ridge(-12.0f, 18.0f, 120.0f, 4.0f, 33), -150.0f, ColorFromHex(0xEBC07A),
                 ColorFromHex(0xCF9550));
  art.layers.push_back({"Mid", 50.0f, mid});

  auto near = NewMesh("Near");
  const auto dunes = Ridge(-5.0f, 4.0f, 70.0f, 3.0f, 43);
  AddFilledRidge(*near, dunes, -150.0f, ColorFromHex(0xE2AE66), ColorFromHex(0xB98046));
  Rng cacti(45);
  for (float x = kLeft; x < kRight; x += cacti.Range(18.0f, 45.0f)) {
    // The foot sits half a unit under the dune line, so the base doesn't hang in the air where the
    // sand slopes.
    AddCactus(*near, {x, HeightAt(dunes, x) - 0.5f}, cacti.Range(7.0f, 12.0f), ColorFromHex(0x4E8A3E), -0.2f);
  }
  art.layers.push_back({"Near", 20.0f, near});
  return art;
}

}  // namespace content::bg
