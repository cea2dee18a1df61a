/*
 * Draws the steel and stone parts of lifts: guide rails, a platform, a gear wheel and a heavy
 * block. Each component builds one child mesh when it wakes and keeps no reference to it, so later
 * changes to its settings do not alter the drawing. There is no per-frame code; a part moves
 * because the object it hangs on moves. Shapes are stacked by small z offsets, negative ones
 * nearer the viewer and positive ones behind.
 */
#include "content/level_objects/lift_art.h"

#include "content/level_objects/object_art_kit.h"
#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace content::level_objects {
namespace {

using engine::ColorFromHex;
using levels::AddBox;
using levels::Mix;

const engine::Color kBlack = ColorFromHex(0x000000);
const engine::Color kWhite = ColorFromHex(0xFFFFFF);

}  // namespace

// The rails are centred on plus and minus half of `width`, so `width` is the distance between
// their centre lines and not the clear gap, which is 0.28 less.
void LiftRails::Awake() {
  engine::MeshRenderer* r = levels::AddArtChild(gameObject(), "Rails", {0.0f, 0.0f, depth});
  engine::Mesh& m = *r->mesh;
  constexpr float kRail = 0.28f;
  const engine::Color dark = Mix(color, kBlack, 0.4f);
  const engine::Color light = Mix(color, kWhite, 0.25f);
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * width * 0.5f;
    AddBox(m, {x - kRail * 0.5f, bottom}, {x + kRail * 0.5f, height}, color, 0.0f);
    // The inner flange the rollers run in, lit on one edge.
    AddBox(m, {x - kRail * 0.5f, bottom}, {x - kRail * 0.5f + 0.06f, height}, side < 0 ? light : dark, -0.005f);
    // The shades swap with the side, so both rails are light on their outer edge and dark on the
    // inner one.
    AddBox(m, {x + kRail * 0.5f - 0.06f, bottom}, {x + kRail * 0.5f, height}, side < 0 ? dark : light, -0.005f);
    // Bolts climb in steps of 1.2 and stop below the top: from -0.6 to 8 that gives seven a rail,
    // at -0.1, 1.1 and so on up to 7.1.
    for (float y = bottom + 0.5f; y < height; y += 1.2f) AddBolt(m, {x, y}, 0.05f, light, -0.01f);
    // A heavy foot on the road.
    AddBox(m, {x - 0.45f, bottom}, {x + 0.45f, bottom + 0.35f}, dark, -0.012f);
  }
  // Cross braces behind the rails and a head beam on top.
  for (float y = bottom + 1.6f; y < height - 1.0f; y += 2.4f) {
    // Each X is 2 high and the next starts 2.4 above it, leaving a gap of 0.4. With the default
    // sizes they start at 1.0, 3.4 and 5.8, and the last ends at 7.8, just under the head beam.
    const std::array<glm::vec2, 2> a = {glm::vec2(-width * 0.5f, y), glm::vec2(width * 0.5f, y + 2.0f)};
    const std::array<glm::vec2, 2> b = {glm::vec2(width * 0.5f, y), glm::vec2(-width * 0.5f, y + 2.0f)};
    engine::shapes::AddPolyline(m, a, 0.09f, dark, false, 0.02f);
    engine::shapes::AddPolyline(m, b, 0.09f, dark, false, 0.02f);
  }
  // The beam starts 0.05 below the rail tops so that no gap shows at the joint, and it reaches
  // past the rails on both sides.
  AddBox(m, {-width * 0.5f - 0.3f, height - 0.05f}, {width * 0.5f + 0.3f, height + 0.3f}, dark, -0.015f);
  AddHazardStripes(m, {-width * 0.5f - 0.25f, height}, {width * 0.5f + 0.25f, height + 0.25f}, 0.3f,
                   ColorFromHex(0xFFC61A), ColorFromHex(0x1C1F26), -0.02f);
}

// Everything but the rollers' upper halves is measured down from y 0, the surface the bike stands
// on, so a thicker deck grows downwards and leaves that surface in place.
void LiftPlatformArt::Awake() {
  engine::MeshRenderer* r = levels::AddArtChild(gameObject(), "PlatformDeck", {0.0f, 0.0f, depth});
  engine::Mesh& m = *r->mesh;
  const float half = width * 0.5f;
  const engine::Color steel = ColorFromHex(0x4A5260);
  engine::shapes::AddRoundedRect(m, {-half, -thickness}, {half, 0.0f}, 0.05f, steel, 3, 0.0f);
  // The striped band runs from 0.08 above the underside to 0.1 below the top, so it needs a
  // thickness above 0.18; at 0.4 it is 0.22 high.
  AddHazardStripes(m, {-half + 0.08f, -thickness + 0.08f}, {half - 0.08f, -0.1f}, 0.3f, stripeColor,
                   ColorFromHex(0x1C1F26), -0.01f);
  // The tread on top, lighter.
  AddBox(m, {-half, -0.08f}, {half, 0.0f}, ColorFromHex(0x9AA3B5), -0.012f);
  // Rollers at both ends, in front of the rails behind.
  for (float side : {-1.0f, 1.0f}) {
    // Rollers sit 0.2 beyond the deck's ends. A deck 5 wide puts them at 2.7 either side, exactly
    // the centre lines of rails 5.4 apart, so a change to one width calls for the same change to
    // the other.
    const glm::vec2 at(side * (half + 0.2f), -thickness * 0.5f);
    engine::shapes::AddCircle(m, at, 0.22f, ColorFromHex(0x2B2F36), 16, -0.02f);
    engine::shapes::AddCircle(m, at, 0.09f, ColorFromHex(0xB8C2CF), 12, -0.021f);
  }
  // A steel strut down from its middle, so a raised platform is seen to be held.
  AddBox(m, {-0.12f, -thickness - 1.4f}, {0.12f, -thickness}, Mix(steel, kBlack, 0.25f), 0.05f);
}

void PlatformGearArt::Awake() {
  engine::MeshRenderer* r = levels::AddArtChild(gameObject(), "Gear", {0.0f, 0.0f, depth});
  engine::Mesh& m = *r->mesh;
  // At least four teeth, which also keeps a zero count from reaching the divisions below.
  const int n = std::max(teeth, 4);
  std::vector<glm::vec2> outline;
  const float root = radius * 0.82f;
  for (int i = 0; i < n; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
    const float step = glm::two_pi<float>() / static_cast<float>(n);
    // Four points make one tooth: up from the root, across the tip and down again, with the last
    // 32% of the step left as the valley. With 12 teeth a step is 30 degrees, and the points fall
    // at 0, 5.4, 15 and 20.4.
    for (auto [f, rr] : {std::pair{0.0f, root}, std::pair{0.18f, radius}, std::pair{0.5f, radius}, std::pair{0.68f, root}}) {
      const float t = a + step * f;
      outline.push_back({std::cos(t) * rr, std::sin(t) * rr});
    }
  }
  engine::shapes::AddPolygon(m, outline, color, 0.0f);
  const engine::Color dark = Mix(color, kBlack, 0.45f);
  engine::shapes::AddRing(m, {0.0f, 0.0f}, root * 0.62f, root * 0.78f, dark, 32, -0.005f);
  for (int i = 0; i < 4; ++i) {
    const float a = glm::half_pi<float>() * static_cast<float>(i);
    // The spokes end at 0.7 of the root radius, inside the ring's band of 0.62 to 0.78, so they
    // join it without poking through.
    const std::array<glm::vec2, 2> spoke = {glm::vec2(0.0f), glm::vec2(std::cos(a), std::sin(a)) * root * 0.7f};
    engine::shapes::AddPolyline(m, spoke, radius * 0.14f, dark, false, -0.006f);
  }
  engine::shapes::AddCircle(m, {0.0f, 0.0f}, radius * 0.2f, Mix(color, kWhite, 0.3f), 16, -0.01f);
  AddBolt(m, {0.0f, 0.0f}, radius * 0.08f, dark, -0.012f);
}

void RisingBlockArt::Awake() {
  engine::MeshRenderer* r = levels::AddArtChild(gameObject(), "Block", {0.0f, 0.0f, depth});
  engine::Mesh& m = *r->mesh;
  const float h = size * 0.5f;
  engine::shapes::AddRoundedRect(m, {-h, -h}, {h, h}, size * 0.08f, Mix(color, kBlack, 0.35f), 4, 0.0f);
  // The dark rim is a fixed 0.1 wide while the corners scale with `size`, so small blocks look
  // more heavily framed.
  engine::shapes::AddRoundedRect(m, {-h + 0.1f, -h + 0.1f}, {h - 0.1f, h - 0.1f}, size * 0.06f, color, 4, -0.005f);
  // A lit top bevel and two cracks.
  AddBox(m, {-h + 0.12f, h - 0.26f}, {h - 0.12f, h - 0.12f}, Mix(color, kWhite, 0.25f), -0.008f);
  // Crack points are fractions of the half size, none beyond 0.75, so both cracks scale with the
  // block and stay on its face.
  const std::array<glm::vec2, 4> crack = {glm::vec2(-h * 0.6f, h * 0.7f), glm::vec2(-h * 0.3f, h * 0.2f),
                                          glm::vec2(-h * 0.45f, -h * 0.2f), glm::vec2(-h * 0.1f, -h * 0.6f)};
  engine::shapes::AddPolyline(m, crack, 0.05f, Mix(color, kBlack, 0.55f), false, -0.01f);
  const std::array<glm::vec2, 3> crack2 = {glm::vec2(h * 0.7f, -h * 0.1f), glm::vec2(h * 0.35f, -h * 0.3f),
                                           glm::vec2(h * 0.4f, -h * 0.75f)};
  engine::shapes::AddPolyline(m, crack2, 0.04f, Mix(color, kBlack, 0.55f), false, -0.01f);
}

}  // namespace content::level_objects
