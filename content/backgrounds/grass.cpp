/*
 * Paints the grass theme from far to near: sky with clouds, pale mountains, rolling hills, and a
 * hedge line with trees. The outlines come from the shared ridge builders, with fixed seeds for
 * each layer.
 */
#include "content/backgrounds/backgrounds.h"

#include "engine/render/shapes.h"

namespace content::bg {

// Rolling green country under a clear sky: the first levels.
Art MakeGrassArt() {
  using engine::ColorFromHex;
  Art art{"Grass", ColorFromHex(0x7A5230), ColorFromHex(0x8CD35A), {}};

  auto sky = NewMesh("Sky");
  AddSky(*sky, -150.0f, 260.0f, ColorFromHex(0xDDF3FF), ColorFromHex(0x5DB6F0));
  engine::shapes::AddCircle(*sky, {140.0f, 92.0f}, 15.0f, ColorFromHex(0xFFF4B8), 48, -0.5f);
  Rng clouds(11);
  for (float x = kLeft * 1.5f; x < kRight * 1.5f; x += clouds.Range(70.0f, 130.0f)) {
    AddCloud(*sky, {x, clouds.Range(45.0f, 120.0f)}, clouds.Range(14.0f, 26.0f), ColorFromHex(0xFFFFFF), -1.0f);
  }
  art.layers.push_back({"Sky", 160.0f, sky});

  auto far = NewMesh("Far");
  // Here the lower colour is the paler one, so the mountains fade towards their feet, while the
  // hills in front darken downwards.
  AddFilledRidge(*far, Peaks(-20.0f, 22.0f, 52.0f, 60.0f, 130.0f, 21), -150.0f, ColorFromHex(0x87A3C6),
                 ColorFromHex(0xB4C9E0));
  art.layers.push_back({"Far", 95.0f, far});

  auto mid = NewMesh("Mid");
  AddFilledRidge(*mid, Ridge(-12.0f, 26.0f, 170.0f, 4.0f, 31), -150.0f, ColorFromHex(0x69B552),
                 ColorFromHex(0x3F8A3A));
  art.layers.push_back({"Mid", 50.0f, mid});

  auto near = NewMesh("Near");
  // Kept in a variable because the trees below need its heights, which run from -5 to 0.
  const auto hedge = Ridge(-5.0f, 5.0f, 60.0f, 3.0f, 41);
  AddFilledRidge(*near, hedge, -150.0f, ColorFromHex(0x4E9E43), ColorFromHex(0x2F6B2C));
  Rng trees(43);
  for (float x = kLeft; x < kRight; x += trees.Range(10.0f, 28.0f)) {
    // The foot goes 0.5 into the hedge so no gap shows on a slope, and z -0.2 keeps even the
    // trunk, set back by 0.02, in front of the fill.
    AddRoundTree(*near, {x, HeightAt(hedge, x) - 0.5f}, trees.Range(6.0f, 11.0f), ColorFromHex(0x6B4A2B),
                 ColorFromHex(0x3C8F3A), -0.2f);
  }
  art.layers.push_back({"Near", 20.0f, near});
  return art;
}

}  // namespace content::bg
