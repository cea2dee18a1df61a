/*
 * Builds the layered art of the volcano theme, from smoke clouds at depth 160 to dark rocks with
 * glowing pools at depth 20. The cones are placed over the filled far ridge, and each carries its
 * lava on a z offset in front of its own body. The rock outline at the front is kept to set the
 * height of the pools. AshFields and MagmaRift repaint this art.
 */
#include "content/backgrounds/backgrounds.h"

#include "engine/render/shapes.h"

namespace content::bg {

// Black rock under a glowing sky, volcanoes smoking in the distance.
Art MakeVolcanicArt() {
  using engine::ColorFromHex;
  Art art{"Volcanic", ColorFromHex(0x3A2E2E), ColorFromHex(0xE0552B), {}};

  auto sky = NewMesh("Sky");
  AddSky(*sky, -150.0f, 260.0f, ColorFromHex(0xB5452B), ColorFromHex(0x2A1730));
  Rng smoke(13);
  for (float x = kLeft * 1.5f; x < kRight * 1.5f; x += smoke.Range(80.0f, 140.0f)) {
    AddCloud(*sky, {x, smoke.Range(60.0f, 120.0f)}, smoke.Range(18.0f, 32.0f), ColorFromHex(0x4A3A42), -1.0f);
  }
  art.layers.push_back({"Sky", 160.0f, sky});

  auto far = NewMesh("Far");
  AddFilledRidge(*far, Ridge(-20.0f, 10.0f, 140.0f, 5.0f, 24), -150.0f, ColorFromHex(0x402C33), ColorFromHex(0x5A3A3A));
  Rng cones(25);
  for (float x = kLeft; x < kRight; x += cones.Range(160.0f, 260.0f)) {
    // Both w and crater are half-widths, and crater needs w declared before it. With h = 40 and w
    // = 50, the cone runs from x ± 50 at -20 up to x ± 6 at 20.
    const float h = cones.Range(40.0f, 60.0f), w = cones.Range(50.0f, 80.0f), crater = w * 0.12f;
    const glm::vec2 cone[4] = {{x - w, -20.0f}, {x + w, -20.0f}, {x + crater, -20.0f + h}, {x - crater, -20.0f + h}};
    engine::shapes::AddPolygon(*far, cone, ColorFromHex(0x35252B), -0.2f);
    // Lava at the crater and one stream down the flank.
    const glm::vec2 glow[4] = {{x - crater, -20.0f + h}, {x + crater, -20.0f + h}, {x + crater * 0.6f, -20.0f + h - 3.0f},
                               {x - crater * 0.6f, -20.0f + h - 3.0f}};
    engine::shapes::AddPolygon(*far, glow, ColorFromHex(0xFF7A2F), -0.4f);
    // The points are fractions of the cone's size, chosen well inside the flank: at 0.6 of the
    // height the flank is 0.472 w from the middle, the stream only 0.25 w.
    const glm::vec2 stream[] = {{x + crater * 0.2f, -20.0f + h - 2.0f}, {x + w * 0.25f, -20.0f + h * 0.6f},
                                {x + w * 0.35f, -20.0f + h * 0.25f}};
    engine::shapes::AddPolyline(*far, stream, 1.6f, ColorFromHex(0xF25C1F), false, -0.4f);
  }
  art.layers.push_back({"Far", 95.0f, far});

  auto mid = NewMesh("Mid");
  AddFilledRidge(*mid, Peaks(-14.0f, 8.0f, 22.0f, 20.0f, 50.0f, 34), -150.0f, ColorFromHex(0x2E2326),
                 ColorFromHex(0x1F1719));
  art.layers.push_back({"Mid", 50.0f, mid});

  auto near = NewMesh("Near");
  const auto rocks = Peaks(-5.0f, 2.0f, 6.0f, 6.0f, 16.0f, 46);
  AddFilledRidge(*near, rocks, -150.0f, ColorFromHex(0x241B1D), ColorFromHex(0x140F10));
  Rng pools(47);
  for (float x = kLeft; x < kRight; x += pools.Range(40.0f, 90.0f)) {
    // Both edges use the rock height at x, so the pool lies level however the rock runs. It is 0.8
    // high, and the 0.4 radius rounds its ends fully.
    engine::shapes::AddRoundedRect(*near, {x, HeightAt(rocks, x) - 1.2f}, {x + pools.Range(4.0f, 9.0f), HeightAt(rocks, x) - 0.4f},
                                   0.4f, ColorFromHex(0xFF8A3D), 4, -0.2f);
  }
  art.layers.push_back({"Near", 20.0f, near});
  return art;
}

}  // namespace content::bg
