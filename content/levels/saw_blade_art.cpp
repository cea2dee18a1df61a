/*
 * Builds a circular saw from flat layers when its object wakes and spins it each frame. The blade
 * is a child of its own, so Update can turn it while the optional arm, another child, stays still.
 * Within a mesh a smaller z is nearer the viewer, and the small z steps keep the layers in order.
 * The sizes are read only while building, but spin is read every frame.
 */
#include "content/levels/saw_blade_art.h"

#include <cmath>
#include <glm/gtc/constants.hpp>

#include "content/levels/hazard_art.h"
#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"

namespace content::levels {
namespace {

using engine::ColorFromHex;

const engine::Color kDark = ColorFromHex(0x2E3238);
const engine::Color kBlack = ColorFromHex(0x000000);
const engine::Color kWhite = ColorFromHex(0xFFFFFF);

}  // namespace

void SawBladeArt::Awake() {
  if (postLength > 0.0f) {
    // The arm the blade turns on, behind it, with a bracket where it meets the hub.
    engine::MeshRenderer* post = AddArtChild(gameObject(), "SawPost", {0.0f, 0.0f, depth});
    const float a = glm::radians(postAngle);
    // dir runs along the arm and side is dir turned 90 degrees counter-clockwise: a postAngle of
    // 90 gives (0, 1) and (-1, 0).
    const glm::vec2 dir(std::cos(a), std::sin(a));
    const glm::vec2 side(-dir.y, dir.x);
    // Half the arm's width: 0.224 at radius 1.6. The floor of 0.1 keeps the arm of a small saw
    // visible.
    const float w = std::max(radius * 0.14f, 0.1f);
    const glm::vec2 end = dir * postLength;
    engine::shapes::AddQuad(*post->mesh, -side * w, end - side * w, end + side * w, side * w, kDark, 0.0f);
    engine::shapes::AddQuad(*post->mesh, -side * w * 0.35f, end - side * w * 0.35f, end + side * w * 0.35f,
                            side * w * 0.35f, Mix(kDark, kWhite, 0.18f), -0.002f);
    engine::shapes::AddRoundedRect(*post->mesh, end - glm::vec2(w * 2.2f), end + glm::vec2(w * 2.2f), w * 0.6f,
                                   Mix(kDark, kBlack, 0.3f), 4, 0.003f);
  }

  engine::MeshRenderer* r = AddArtChild(gameObject(), "Blade", {0.0f, 0.0f, 0.0f});
  engine::Mesh& m = *r->mesh;
  const std::vector<glm::vec2> rim = SawOutline(radius * 0.8f, radius, teeth, 0.72f);
  // A dark edge under the teeth so they read against a pale sky, then the steel.
  std::vector<glm::vec2> edge = SawOutline(radius * 0.8f + 0.04f, radius + 0.05f, teeth, 0.72f);
  engine::shapes::AddPolygon(m, edge, Mix(color, kBlack, 0.55f), 0.004f);
  engine::shapes::AddPolygon(m, rim, color, 0.0f);
  // Reaches exactly to the root radius of the teeth, so the lighter face fills the disc and only
  // the teeth keep the plain colour.
  engine::shapes::AddCircle(m, {0.0f, 0.0f}, radius * 0.8f, Mix(color, kWhite, 0.25f), 48, -0.002f);
  engine::shapes::AddRing(m, {0.0f, 0.0f}, radius * 0.56f, radius * 0.61f, Mix(color, kBlack, 0.35f), 48, -0.004f);
  // Vent holes: they show the spin from far away.
  for (int i = 0; i < 4; ++i) {
    // A quarter turn apart, starting at 0.4 radians. Each hole spans 0.28 to 0.48 of the radius,
    // which keeps it clear of the hub (0.22) and the groove (from 0.56).
    const float a = glm::half_pi<float>() * static_cast<float>(i) + 0.4f;
    const glm::vec2 at = glm::vec2(std::cos(a), std::sin(a)) * radius * 0.38f;
    engine::shapes::AddCircle(m, at, radius * 0.1f, Mix(color, kBlack, 0.6f), 16, -0.006f);
  }
  // A bright streak across the steel, turning with it.
  engine::shapes::AddQuad(m, {-radius * 0.7f, radius * 0.08f}, {radius * 0.1f, radius * 0.66f},
                          {radius * 0.16f, radius * 0.6f}, {-radius * 0.66f, 0.0f},
                          engine::WithAlpha(Mix(color, kWhite, 0.6f), 1.0f), -0.005f);
  engine::shapes::AddCircle(m, {0.0f, 0.0f}, radius * 0.22f, hubColor, 32, -0.008f);
  AddBolt(m, {0.0f, 0.0f}, radius * 0.1f, ColorFromHex(0xD9DDE2), -0.01f);
  // Kept so that Update turns this child alone; turning the component's own object would swing the
  // arm round as well.
  blade_ = &r->gameObject();

  AddSparks({0.0f, 0.0f, -0.2f}, 7u);
}

void SawBladeArt::Update() {
  // Scaled by the frame's time, so the speed doesn't depend on frame rate: at -540 degrees per
  // second, a frame of 1/60 s turns the blade by -9 degrees.
  if (engine::GameObject* b = blade_.Get())
    b->transform().Rotate(glm::vec3(0.0f, 0.0f, spin * engine::Time::deltaTime()));
}

}  // namespace content::levels
