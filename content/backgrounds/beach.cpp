/*
 * Paints the beach theme as four layers, pushed from far to near: sky, open sea with islands,
 * nearer water with wave crests, and a sandy shore with palms. Each scattered set has its own
 * seeded generator, which supplies both the sizes and the gaps, so changing one range shifts
 * everything drawn after it in that set.
 */
#include "content/backgrounds/backgrounds.h"

#include "engine/render/shapes.h"

#include <cmath>

namespace content::bg {
namespace {

void AddPalm(engine::Mesh& mesh, glm::vec2 foot, float height, float lean, float z) {
  const engine::Color trunk = engine::ColorFromHex(0x8B6B43);
  const engine::Color leaf = engine::ColorFromHex(0x2F9E5B);
  std::vector<glm::vec2> spine;
  for (int i = 0; i <= 6; ++i) {
    const float t = static_cast<float>(i) / 6.0f;
    // The sideways shift grows with t squared, so the trunk leaves the ground upright and bends
    // more towards the top. With height 10 and lean 0.3 it is 0.75 across at half height and 3 at
    // the top.
    spine.push_back(foot + glm::vec2(lean * t * t * height, t * height));
  }
  engine::shapes::AddPolyline(mesh, spine, height * 0.07f, trunk, false, z);
  const glm::vec2 top = spine.back();
  // Five drooping fronds.
  const glm::vec2 tips[5] = {{-1.0f, -0.35f}, {-0.6f, 0.15f}, {0.05f, 0.35f}, {0.65f, 0.1f}, {1.0f, -0.4f}};
  for (glm::vec2 tip : tips) {
    const glm::vec2 end = top + tip * (height * 0.45f);
    // Raising the middle above the straight line arches the frond; the two points around it give
    // the leaf its width.
    const glm::vec2 mid = glm::mix(top, end, 0.5f) + glm::vec2(0.0f, height * 0.08f);
    const glm::vec2 frond[4] = {top, mid + glm::vec2(0.0f, height * 0.05f), end, mid - glm::vec2(0.0f, height * 0.04f)};
    engine::shapes::AddPolygon(mesh, frond, leaf, z - 0.01f);
  }
}

}  // namespace

// Sea, islands and palms.
Art MakeBeachArt() {
  using engine::ColorFromHex;
  Art art{"Beach", ColorFromHex(0xD9B77E), ColorFromHex(0xFFF1C9), {}};

  auto sky = NewMesh("Sky");
  AddSky(*sky, -150.0f, 260.0f, ColorFromHex(0xC4F0FF), ColorFromHex(0x3AB4EE));
  engine::shapes::AddCircle(*sky, {-60.0f, 100.0f}, 16.0f, ColorFromHex(0xFFFBE0), 48, -0.5f);
  Rng clouds(14);
  // Clouds start from -600 to 2700, inside the sky's -640 to 2880, and their z of -1 puts them in
  // front of the disc at -0.5.
  for (float x = kLeft * 1.5f; x < kRight * 1.5f; x += clouds.Range(80.0f, 150.0f)) {
    AddCloud(*sky, {x, clouds.Range(50.0f, 110.0f)}, clouds.Range(12.0f, 22.0f), ColorFromHex(0xFFFFFF), -1.0f);
  }
  art.layers.push_back({"Sky", 160.0f, sky});

  auto far = NewMesh("Far");
  engine::shapes::AddGradientRect(*far, {kLeft * 1.3f, -150.0f}, {kRight * 1.3f, -12.0f}, ColorFromHex(0x166BA8),
                                  ColorFromHex(0x4CC0EC));
  Rng islands(26);
  for (float x = kLeft; x < kRight; x += islands.Range(150.0f, 320.0f)) {
    const float w = islands.Range(20.0f, 45.0f), h = islands.Range(5.0f, 12.0f);
    std::vector<glm::vec2> island;
    for (int i = 0; i <= 12; ++i) {
      const float t = static_cast<float>(i) / 12.0f;
      // Half a sine wave starts and ends at the waterline, -12. With w 30 and h 10 the island is
      // 60 wide and peaks at -2.
      island.emplace_back(x + w * (t - 0.5f) * 2.0f, -12.0f + h * std::sin(t * 3.14159f));
    }
    engine::shapes::AddPolygon(*far, island, ColorFromHex(0x5E9F7F), -0.2f);
  }
  art.layers.push_back({"Far", 95.0f, far});

  auto mid = NewMesh("Mid");
  engine::shapes::AddGradientRect(*mid, {kLeft, -150.0f}, {kRight, -6.0f}, ColorFromHex(0x1A86C4),
                                  ColorFromHex(0x3FB3E3));
  Rng waves(35);
  // Gives two rows, -7 and -9.5, since -12 fails the test. The generator runs on from one row to
  // the next, so their crests don't line up by design of the seed.
  for (float y = -7.0f; y > -12.0f; y -= 2.5f) {
    for (float x = kLeft; x < kRight; x += waves.Range(10.0f, 22.0f)) {
      const float w = waves.Range(3.0f, 7.0f);
      const glm::vec2 crest[3] = {{x, y}, {x + w * 0.5f, y + 0.5f}, {x + w, y}};
      engine::shapes::AddPolyline(*mid, crest, 0.35f, ColorFromHex(0xE3F6FF), false, -0.1f);
    }
  }
  art.layers.push_back({"Mid", 50.0f, mid});

  auto near = NewMesh("Near");
  const auto shore = Ridge(-4.5f, 3.0f, 90.0f, 3.0f, 48);
  AddFilledRidge(*near, shore, -150.0f, ColorFromHex(0xF0D9A4), ColorFromHex(0xCFAE72));
  Rng palms(49);
  for (float x = kLeft; x < kRight; x += palms.Range(20.0f, 45.0f)) {
    // Sinking the foot by 0.5 hides the trunk's flat end in the sand where the shore slopes.
    AddPalm(*near, {x, HeightAt(shore, x) - 0.5f}, palms.Range(8.0f, 13.0f), palms.Range(-0.3f, 0.3f), -0.2f);
  }
  art.layers.push_back({"Near", 20.0f, near});
  return art;
}

}  // namespace content::bg
