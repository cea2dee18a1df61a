/*
 * Builds the layered art of the stadium theme and returns it by value. Four meshes are filled from
 * farthest to nearest, at depths 160, 95, 50 and 20, and each joins the art once its shapes are
 * in. Within a mesh, the negative number that ends a shape call is a z offset, and the more
 * negative shape lies in front. The skyline and the crowd draw from separate generators with fixed
 * seeds, so an extra draw in one leaves the other as it was. The NeonArena track repaints this
 * art, so a colour changed here changes there too.
 */
#include "content/backgrounds/backgrounds.h"

#include "engine/render/shapes.h"

namespace content::bg {

// An evening stadium: city skyline, grandstand with its crowd, fence and banners.
Art MakeRaceArt() {
  using engine::ColorFromHex;
  Art art{"Race", ColorFromHex(0x44474F), ColorFromHex(0xC9CED6), {}};

  auto sky = NewMesh("Sky");
  AddSky(*sky, -150.0f, 260.0f, ColorFromHex(0xF4A261), ColorFromHex(0x1D2B53));
  art.layers.push_back({"Sky", 160.0f, sky});

  auto far = NewMesh("Far");
  Rng city(27);
  const engine::Color building = ColorFromHex(0x2E3A59);
  const engine::Color window = ColorFromHex(0xFFD166);
  // No step in the header: x moves on by the building's own width plus a gap, so neighbours never
  // overlap.
  for (float x = kLeft; x < kRight;) {
    const float w = city.Range(10.0f, 24.0f), h = city.Range(15.0f, 55.0f);
    engine::shapes::AddGradientRect(*far, {x, -150.0f}, {x + w, -20.0f + h}, building, building);
    // Both bounds keep windows inside the wall. A row starts below h - 22 and is 1.8 high, so it
    // ends under the roof at h - 20; a column ends at least 0.6 short of the right edge.
    for (float wy = -16.0f; wy < -22.0f + h; wy += 4.0f) {
      for (float wx = x + 1.5f; wx < x + w - 2.0f; wx += 3.5f) {
        if (city.Next() < 0.45f) {
          engine::shapes::AddGradientRect(*far, {wx, wy}, {wx + 1.4f, wy + 1.8f}, window, window,
                                          engine::shapes::GradientDirection::Vertical, -0.2f);
        }
      }
    }
    x += w + city.Range(0.5f, 4.0f);
  }
  art.layers.push_back({"Far", 95.0f, far});

  auto mid = NewMesh("Mid");
  Rng crowd(36);
  const engine::Color stand = ColorFromHex(0x5A6378);
  const engine::Color roof = ColorFromHex(0x8E98AE);
  const engine::Color shirts[5] = {ColorFromHex(0xE63946), ColorFromHex(0xF1FAEE), ColorFromHex(0x457B9D),
                                   ColorFromHex(0xFFB703), ColorFromHex(0x2A9D8F)};
  // The 140 step leaves 20 units after each 120 wide stand, which is where the mast goes.
  for (float x = kLeft; x < kRight; x += 140.0f) {
    const float w = 120.0f;
    // A stand rising to the right under a roof that follows its slope.
    const glm::vec2 block[4] = {{x, -150.0f}, {x + w, -150.0f}, {x + w, 10.0f}, {x, -6.0f}};
    engine::shapes::AddPolygon(*mid, block, stand);
    const glm::vec2 cover[4] = {{x - 3.0f, 2.0f}, {x + w + 3.0f, 20.0f}, {x + w + 3.0f, 22.0f}, {x - 3.0f, 4.0f}};
    engine::shapes::AddPolygon(*mid, cover, roof, -0.1f);
    for (float px : {x + 1.0f, x + w - 2.0f}) {
      // The roof's underside climbs from 2 to 20 over w + 6 units. Starting from 3 instead ends
      // the post inside the two-unit roof: at px = x + 1 the top is about 3.57, between 2.57 and
      // 4.57.
      const float top = 3.0f + 18.0f * (px - x + 3.0f) / (w + 6.0f);
      engine::shapes::AddGradientRect(*mid, {px, -10.0f}, {px + 1.0f, top}, roof, roof,
                                      engine::shapes::GradientDirection::Vertical, -0.1f);
    }
    for (float px = x + 3.0f; px < x + w - 3.0f; px += 3.0f) {
      // The stand's sloping top edge at this px. Halfway along it is 2, so spectators sit at 0,
      // -3, -6 and -9.
      const float rise = -6.0f + 16.0f * (px - x) / w;
      for (float py = rise - 2.0f; py > -12.0f; py -= 3.0f) {
        // The 4.99 keeps the index at 4 or below even for a draw of 1.0.
        engine::shapes::AddCircle(*mid, {px + crowd.Range(-0.4f, 0.4f), py}, 0.8f, shirts[static_cast<int>(crowd.Next() * 4.99f)],
                                  8, -0.2f);
      }
    }
    // Floodlight masts between the stands.
    engine::shapes::AddGradientRect(*mid, {x + w + 8.0f, -150.0f}, {x + w + 9.5f, 34.0f}, roof, roof,
                                    engine::shapes::GradientDirection::Vertical, -0.1f);
    engine::shapes::AddRoundedRect(*mid, {x + w + 5.0f, 34.0f}, {x + w + 12.5f, 38.0f}, 0.6f, ColorFromHex(0xFFF3C4), 4,
                                   -0.2f);
  }
  art.layers.push_back({"Mid", 50.0f, mid});

  auto near = NewMesh("Near");
  engine::shapes::AddGradientRect(*near, {kLeft, -150.0f}, {kRight, -3.0f}, ColorFromHex(0x2F6B3A), ColorFromHex(0x4F9D55));
  const engine::Color post = ColorFromHex(0xD9DDE3);
  for (float x = kLeft; x < kRight; x += 6.0f) {
    engine::shapes::AddGradientRect(*near, {x, -3.0f}, {x + 0.35f, 0.6f}, post, post,
                                    engine::shapes::GradientDirection::Vertical, -0.1f);
  }
  engine::shapes::AddGradientRect(*near, {kLeft, 0.2f}, {kRight, 0.6f}, post, post,
                                  engine::shapes::GradientDirection::Vertical, -0.1f);
  bool red = true;
  // Same start and step as the posts, so each banner fills the space between two of them.
  for (float x = kLeft; x < kRight; x += 6.0f, red = !red) {
    const engine::Color banner = red ? ColorFromHex(0xD62828) : ColorFromHex(0xF8F9FA);
    engine::shapes::AddGradientRect(*near, {x + 0.4f, -2.4f}, {x + 5.6f, -0.6f}, banner, banner,
                                    engine::shapes::GradientDirection::Vertical, -0.15f);
  }
  art.layers.push_back({"Near", 20.0f, near});
  return art;
}

}  // namespace content::bg
