/*
 * Draws a swinging axe, a truck, a spoked wheel and a sun, and registers all four with their
 * settings. Each component builds a single child mesh on waking and does nothing afterwards, so
 * any swing, roll or drive comes from the object carrying it. The axe and the wheel place their
 * points with a shared helper that works in degrees. Layers in a mesh are ordered by z, with lower
 * values in front.
 */
#include "content/level_objects/mechanism_art.h"

#include <glm/gtc/constants.hpp>

#include <array>
#include <cmath>
#include <vector>

#include "content/level_objects/object_art_kit.h"
#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/platform/component_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"

namespace content::level_objects {
namespace {

using engine::ColorFromHex;
using levels::AddBox;
using levels::Mix;

const engine::Color kBlack = ColorFromHex(0x000000);
const engine::Color kWhite = ColorFromHex(0xFFFFFF);

// Angles are in degrees, counter-clockwise from +x: a radius of 2 at 90 degrees about the origin
// gives (0, 2).
glm::vec2 OnCircle(glm::vec2 c, float r, float deg) {
  const float a = deg * glm::pi<float>() / 180.0f;
  return c + r * glm::vec2(std::cos(a), std::sin(a));
}

}  // namespace

// The object's origin is the centre of the blades, and the pivot is drawn `length` above it.
// Whatever swings the axe therefore has to turn it about that upper point for the bracket to stay
// still.
void AxeArt::Awake() {
  engine::MeshRenderer* r = levels::AddArtChild(gameObject(), "Axe", {0.0f, 0.0f, depth});
  engine::Mesh& m = *r->mesh;
  const engine::Color dark = Mix(color, kBlack, 0.45f);
  // The arm up to the pivot, and the pivot's bracket.
  AddBox(m, {-0.12f, 0.0f}, {0.12f, length}, ColorFromHex(0x4A5260), 0.0f);
  AddBolt(m, {0.0f, length}, 0.28f, ColorFromHex(0x2B2F36), -0.01f);
  AddBolt(m, {0.0f, length}, 0.1f, ColorFromHex(0xB8C2CF), -0.011f);
  // Two crescent blades either side of the arm's end, edges lit. The back of each blade is
  // an arc about a centre on the far side of the arm, so it stays inside the cutting edge:
  // an outline that crossed itself would not fill.
  const float s = bladeSize;
  for (float side : {-1.0f, 1.0f}) {
    std::vector<glm::vec2> outline;
    // The cutting edge spans 120 degrees in eleven points. The left blade counts from 240 down to
    // 120, the mirror image of -60 up to 60, so both blades run from bottom to top.
    for (int i = 0; i <= 10; ++i) outline.push_back(OnCircle({0.0f, 0.0f}, s, side > 0 ? -60.0f + 12.0f * i : 240.0f - 12.0f * i));
    // The back runs from top to bottom to close the crescent. Its middle lies at 0.35 of the blade
    // size (0.7 minus the 0.35 shift) against 1.0 for the edge, so the blade is 0.65 deep at its
    // widest.
    for (int i = 10; i >= 0; --i) outline.push_back(OnCircle({-side * s * 0.35f, 0.0f}, s * 0.7f, side > 0 ? -50.0f + 10.0f * i : 230.0f - 10.0f * i));
    engine::shapes::AddPolygon(m, outline, color, -0.02f);
    std::vector<glm::vec2> edge;
    // The same arc again as an open line, so its angles must change together with those of the
    // outline above.
    for (int i = 0; i <= 10; ++i) edge.push_back(OnCircle({0.0f, 0.0f}, s, side > 0 ? -60.0f + 12.0f * i : 240.0f - 12.0f * i));
    engine::shapes::AddPolyline(m, edge, 0.08f, Mix(color, kWhite, 0.5f), false, -0.025f);
  }
  // A socket nearest the viewer, covering the place where the arm meets the blades.
  AddBox(m, {-0.22f, -0.35f}, {0.22f, 0.35f}, dark, -0.03f);
}

// The origin is at road level under the middle of the bed. `length` measures the bed alone: the
// cab adds 2.7 in front and the ramp adds `rampLength` behind.
void TruckArt::Awake() {
  engine::MeshRenderer* r = levels::AddArtChild(gameObject(), "TruckBody", {0.0f, 0.0f, depth});
  engine::Mesh& m = *r->mesh;
  const float half = length * 0.5f;
  const engine::Color steel = ColorFromHex(0x4A5260);
  const engine::Color dark = Mix(color, kBlack, 0.35f);
  // Chassis under the bed and the bed itself, its top at road height + 0.9.
  AddBox(m, {-half, 0.55f}, {half + 2.6f, 0.8f}, ColorFromHex(0x2B2F36), 0.0f);
  // The bed fills 0.8 to 1.1, and the ramp's upper end uses the same two heights, so the two must
  // be changed together to stay joined.
  engine::shapes::AddRoundedRect(m, {-half, 0.8f}, {half, 1.1f}, 0.05f, steel, 3, -0.01f);
  AddHazardStripes(m, {-half + 0.1f, 0.84f}, {half - 0.1f, 1.06f}, 0.3f, ColorFromHex(0xFFC61A),
                   ColorFromHex(0x1C1F26), -0.012f);
  // The cab: a rounded box with a window and a grille, facing +x.
  engine::shapes::AddRoundedRect(m, {half + 0.1f, 0.8f}, {half + 2.7f, 3.2f}, 0.25f, color, 4, -0.01f);
  engine::shapes::AddRoundedRect(m, {half + 1.1f, 2.0f}, {half + 2.45f, 2.95f}, 0.12f, ColorFromHex(0x9ED7F0), 3, -0.015f);
  // The grille stands 0.05 out past the front of the cab, so it shows in the truck's outline.
  AddBox(m, {half + 2.55f, 1.0f}, {half + 2.75f, 1.9f}, dark, -0.016f);
  engine::shapes::AddCircle(m, {half + 2.6f, 2.1f}, 0.14f, ColorFromHex(0xFFF2B0), 12, -0.02f);
  // The loading ramp at the tail, down to the road.
  engine::shapes::AddQuad(m, {-half - rampLength, 0.0f}, {-half, 0.8f}, {-half, 1.1f}, {-half - rampLength, 0.15f}, steel,
                          -0.01f);
  // Chassis bolts every 1.2, starting 0.6 in from the tail: a bed 6 long gets five, at -2.4, -1.2,
  // 0, 1.2 and 2.4.
  for (float x = -half + 0.6f; x < half; x += 1.2f) AddBolt(m, {x, 0.68f}, 0.05f, ColorFromHex(0x9AA3B5), -0.02f);
}

void SpokedWheelArt::Awake() {
  engine::MeshRenderer* r = levels::AddArtChild(gameObject(), "Wheel", {0.0f, 0.0f, depth});
  engine::Mesh& m = *r->mesh;
  engine::shapes::AddCircle(m, {0.0f, 0.0f}, radius, color, 32, 0.0f);
  engine::shapes::AddCircle(m, {0.0f, 0.0f}, radius * 0.72f, ColorFromHex(0x8C96A6), 28, -0.005f);
  for (int i = 0; i < spokes; ++i) {
    // Spokes share the full turn evenly, so 5 of them stand 72 degrees apart. A count of zero
    // skips the loop, and with it the division.
    const float a = 360.0f * static_cast<float>(i) / static_cast<float>(spokes);
    const std::array<glm::vec2, 2> spoke = {glm::vec2(0.0f), OnCircle({0.0f, 0.0f}, radius * 0.7f, a)};
    engine::shapes::AddPolyline(m, spoke, radius * 0.12f, ColorFromHex(0x4A5260), false, -0.01f);
  }
  // Tread blocks on the rim, so the turning shows.
  for (int i = 0; i < 12; ++i) {
    // The blocks cover 0.82 to 0.98 of the radius, which keeps them on the tyre, between the inner
    // disc at 0.72 and the rim.
    const glm::vec2 at = OnCircle({0.0f, 0.0f}, radius * 0.9f, 30.0f * static_cast<float>(i));
    engine::shapes::AddCircle(m, at, radius * 0.08f, Mix(color, kWhite, 0.2f), 8, -0.008f);
  }
  AddBolt(m, {0.0f, 0.0f}, radius * 0.18f, ColorFromHex(0xB8C2CF), -0.015f);
}

void SunArt::Awake() {
  engine::MeshRenderer* r = levels::AddArtChild(gameObject(), "SunDisc", {0.0f, 0.0f, 0.0f}, BlendedMaterial());
  engine::Mesh& m = *r->mesh;
  engine::Color halo = color;
  for (int i = 4; i >= 1; --i) {
    // Only the alpha is replaced, so any alpha in `color` has no effect on the halo. The widest
    // disc, twice the radius, gets 0.08 and the tightest, 1.25 times, gets 0.32. Going from large
    // to small also brings each one slightly forward, so the overlapping layers brighten towards
    // the sun.
    halo.a = 0.08f * static_cast<float>(5 - i);
    engine::shapes::AddCircle(m, {0.0f, 0.0f}, radius * (1.0f + 0.25f * static_cast<float>(i)), halo, 48,
                              -0.001f * static_cast<float>(5 - i));
  }
  engine::shapes::AddCircle(m, {0.0f, 0.0f}, radius, color, 48, -0.01f);
  // The highlight's far edge reaches about 0.9 of the radius from the centre, so it stays within
  // the disc.
  engine::shapes::AddCircle(m, {-radius * 0.25f, radius * 0.25f}, radius * 0.55f, Mix(color, kWhite, 0.35f), 40, -0.011f);
}

void RegisterMechanismArt(engine::ComponentRegistry& registry) {
  registry.Register<AxeArt>("AxeArt")
      .Field("length", &AxeArt::length)
      .Field("bladeSize", &AxeArt::bladeSize)
      .Field("color", &AxeArt::color)
      .Field("depth", &AxeArt::depth);
  registry.Register<TruckArt>("TruckArt")
      .Field("length", &TruckArt::length)
      .Field("rampLength", &TruckArt::rampLength)
      .Field("color", &TruckArt::color)
      .Field("depth", &TruckArt::depth);
  registry.Register<SpokedWheelArt>("SpokedWheelArt")
      .Field("radius", &SpokedWheelArt::radius)
      .Field("spokes", &SpokedWheelArt::spokes)
      .Field("color", &SpokedWheelArt::color)
      .Field("depth", &SpokedWheelArt::depth);
  // The sun has no depth setting: its child is at z 0, so the object's own position decides what
  // it lies behind.
  registry.Register<SunArt>("SunArt").Field("radius", &SunArt::radius).Field("color", &SunArt::color);
}

}  // namespace content::level_objects
