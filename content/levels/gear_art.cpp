/*
 * Draws a gear wheel from flat shapes, optionally on a girder, and turns it. Awake builds the
 * meshes once as child objects and keeps the wheel's object, which Update then rotates, so the
 * girder stays still. Within a mesh the layers are stacked by small z steps, lower being nearer,
 * and the two spark tests decide who strikes sparks on touch.
 */
#include "content/levels/gear_art.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "content/levels/hazard_art.h"
#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"

namespace content::levels {
namespace {

using engine::ColorFromHex;

const engine::Color kBlack = ColorFromHex(0x000000);
const engine::Color kWhite = ColorFromHex(0xFFFFFF);

}  // namespace

void GearArt::Awake() {
  if (postLength > 0.0f) {
    // A lattice girder: two rails and zig-zag braces, behind the wheel.
    engine::MeshRenderer* post = AddArtChild(gameObject(), "Girder", {0.0f, 0.0f, depth + 0.3f});
    // The angle runs from +x, so the default 270 points the girder straight down, with side as its
    // perpendicular.
    const float a = glm::radians(postAngle);
    const glm::vec2 dir(std::cos(a), std::sin(a));
    const glm::vec2 side(-dir.y, dir.x);
    // The floor of 0.2 also keeps the brace step below above zero, so that loop ends even for a
    // radius of 0.
    const float half = std::max(radius * 0.22f, 0.2f);
    const float rail = half * 0.28f;
    const engine::Color steel = ColorFromHex(0x505660);
    const glm::vec2 end = dir * postLength;
    for (float s : {-1.0f, 1.0f}) {
      const glm::vec2 o = side * half * s;
      engine::shapes::AddQuad(post->mesh.operator*(), o - side * rail, end + o - side * rail, end + o + side * rail,
                              o + side * rail, steel, 0.0f);
    }
    int k = 0;
    // Each brace starts on the rail where the previous one ended, and one that would overrun the
    // end is left out. Radius 2.2 gives steps of 0.968, so a length of 3 holds three braces.
    for (float t = 0.0f; t + half * 2.0f <= postLength; t += half * 2.0f, ++k) {
      const glm::vec2 p0 = dir * t + side * half * (k % 2 == 0 ? -1.0f : 1.0f);
      const glm::vec2 p1 = dir * (t + half * 2.0f) + side * half * (k % 2 == 0 ? 1.0f : -1.0f);
      const std::vector<glm::vec2> brace{p0, p1};
      engine::shapes::AddPolyline(*post->mesh, brace, rail * 1.2f, Mix(steel, kWhite, 0.12f), false, 0.001f);
    }
    engine::shapes::AddRoundedRect(*post->mesh, end - side * half * 1.8f - dir * 0.15f,
                                   end + side * half * 1.8f + dir * 0.15f, 0.05f, Mix(steel, kBlack, 0.35f), 3,
                                   -0.002f);
  }
  engine::MeshRenderer* r = AddArtChild(gameObject(), "Wheel", {0.0f, 0.0f, depth});
  engine::Mesh& m = *r->mesh;
  const float root = radius * 0.82f;
  // Slightly larger and behind the coloured gear, so only a dark edge shows around the teeth.
  engine::shapes::AddPolygon(m, GearOutline(root + 0.04f, radius + 0.05f, teeth), Mix(darkColor, kBlack, 0.4f), 0.004f);
  engine::shapes::AddPolygon(m, GearOutline(root, radius, teeth), color, 0.0f);
  // The web between rim and hub shows through dark, crossed by the spokes.
  const float rimInner = radius * 0.6f;
  engine::shapes::AddRing(m, {0.0f, 0.0f}, rimInner, root, Mix(color, kWhite, 0.15f), 48, -0.002f);
  engine::shapes::AddCircle(m, {0.0f, 0.0f}, rimInner, darkColor, 48, -0.001f);
  // At least three spokes, which also rules out dividing by zero.
  const int n = std::max(spokes, 3);
  const float w = radius * 0.12f;
  for (int i = 0; i < n; ++i) {
    const float a = glm::two_pi<float>() * static_cast<float>(i) / static_cast<float>(n);
    const glm::vec2 dir(std::cos(a), std::sin(a));
    const glm::vec2 side(-dir.y, dir.x);
    // The inner ends lie under the hub disc, drawn nearer at 0.26 of the radius, and the outer
    // ends overlap the rim by 0.02 so no gap shows.
    const glm::vec2 in = dir * radius * 0.15f;
    const glm::vec2 out = dir * (rimInner + 0.02f);
    engine::shapes::AddQuad(m, in - side * w, out - side * w, out + side * w, in + side * w, color, -0.003f);
  }
  engine::shapes::AddCircle(m, {0.0f, 0.0f}, radius * 0.26f, Mix(color, kBlack, 0.2f), 32, -0.004f);
  AddBolt(m, {0.0f, 0.0f}, radius * 0.13f, Mix(color, kWhite, 0.35f), -0.006f);
  wheel_ = &r->gameObject();
  AddSparks({0.0f, 0.0f, depth - 0.2f}, 13u);
}

void GearArt::Update() {
  if (engine::GameObject* w = wheel_.Get())
    w->transform().Rotate(glm::vec3(0.0f, 0.0f, spin * engine::Time::deltaTime()));
}

// A null object gives no sparks.
bool GearArt::SparksFor(const engine::GameObject* hit) const {
  return hit && (hit->layer() == engine::Layers::Player || hit->layer() == engine::Layers::Enemy);
}

bool GearArt::SparksForTrigger(const engine::GameObject* part) const { return IsPlayerObject(part); }

}  // namespace content::levels
