/*
 * Builds a drum as one layered mesh in Awake, with a separate glow child over it, then makes that
 * glow blink from Update while the barrel's fuse runs. The drum is never redrawn: all later change
 * is switching the glow object on and off. Update reads the fuse from the Barrel found in Awake
 * and keeps its place in the blink cycle in phase_. Within the mesh, the small z steps decide what
 * covers what, with lower values nearer the viewer.
 */
#include "content/levels/barrel_art.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/constants.hpp>

#include "content/levels/hazard_art.h"
#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"
#include "game/level_objects/barrel.h"

namespace content::levels {
namespace {

using engine::ColorFromHex;

const engine::Color kBlack = ColorFromHex(0x000000);
const engine::Color kWhite = ColorFromHex(0xFFFFFF);
const engine::Color kLabel = ColorFromHex(0xFFC21A);
const engine::Color kInk = ColorFromHex(0x231F1C);

// A flame sign on the label: an outer tongue and an inner one.
void AddFlameSign(engine::Mesh& m, glm::vec2 c, float s, float z) {
  // All points are offsets from c scaled by s, so the sign is s tall, from 0.45 s below c to 0.55
  // s above it.
  const std::vector<glm::vec2> outer{{c.x - 0.42f * s, c.y - 0.45f * s}, {c.x + 0.42f * s, c.y - 0.45f * s},
                                     {c.x + 0.45f * s, c.y - 0.05f * s}, {c.x + 0.18f * s, c.y + 0.2f * s},
                                     {c.x + 0.2f * s, c.y + 0.55f * s},  {c.x - 0.1f * s, c.y + 0.25f * s},
                                     {c.x - 0.05f * s, c.y + 0.5f * s},  {c.x - 0.42f * s, c.y + 0.05f * s}};
  engine::shapes::AddPolygon(m, outer, kInk, z);
  const std::vector<glm::vec2> inner{{c.x - 0.2f * s, c.y - 0.35f * s},
                                     {c.x + 0.22f * s, c.y - 0.35f * s},
                                     {c.x + 0.2f * s, c.y - 0.02f * s},
                                     {c.x, c.y + 0.12f * s},
                                     {c.x - 0.2f * s, c.y - 0.05f * s}};
  // The inner tongue has the label's own yellow and lies just in front of the ink, so it reads as
  // a hole in the flame.
  engine::shapes::AddPolygon(m, inner, kLabel, z - 0.001f);
}

}  // namespace

void BarrelArt::Awake() {
  barrel_ = GetComponentInParent<Barrel>(true);
  const float w = width * 0.5f;
  const float h = height;

  engine::MeshRenderer* body = AddArtChild(gameObject(), "Drum", {0.0f, 0.0f, 0.0f});
  engine::Mesh& m = *body->mesh;
  // Body: a slight bulge in the middle, shaded from a lit left side to a dark right.
  engine::shapes::AddRoundedRect(m, {-w, 0.0f}, {w, h}, width * 0.08f, Mix(color, kBlack, 0.45f), 6, 0.004f);
  // The face stops short of the darker body behind it, at 94% of its half width, which leaves a
  // dark outline all round.
  engine::shapes::AddGradientRect(m, {-w * 0.94f, h * 0.04f}, {w * 0.94f, h * 0.96f}, Mix(color, kWhite, 0.22f),
                                  Mix(color, kBlack, 0.25f), engine::shapes::GradientDirection::Horizontal, 0.0f);
  AddBox(m, {-w * 0.62f, h * 0.06f}, {-w * 0.42f, h * 0.94f}, Mix(color, kWhite, 0.42f), -0.001f);
  // Two rolling hoops and the rims.
  for (float y : {0.27f, 0.73f}) {
    // The hoop reaches 2% past the body on each side, so it stands out in the silhouette. At the
    // default width that is 0.714 against 0.7.
    AddBox(m, {-w * 1.02f, h * y - 0.05f}, {w * 1.02f, h * y + 0.05f}, bandColor, -0.002f);
    AddBox(m, {-w * 1.02f, h * y + 0.02f}, {w * 1.02f, h * y + 0.05f}, Mix(bandColor, kWhite, 0.3f), -0.003f);
  }
  engine::shapes::AddRoundedRect(m, {-w * 1.04f, h - 0.08f}, {w * 1.04f, h + 0.02f}, 0.03f, bandColor, 4, -0.002f);
  engine::shapes::AddRoundedRect(m, {-w * 1.04f, -0.02f}, {w * 1.04f, 0.08f}, 0.03f, bandColor, 4, -0.002f);
  // The warning label: a yellow diamond with a flame.
  const glm::vec2 c(0.0f, h * 0.5f);
  // Taking the smaller of the two limits keeps the diamond on the drum for both squat and narrow
  // shapes. The default 1.4 by 1.9 drum gives min(0.504, 0.38) = 0.38.
  const float s = std::min(width * 0.36f, h * 0.2f);
  engine::shapes::AddQuad(m, c + glm::vec2(0.0f, -s * 1.08f), c + glm::vec2(s * 1.08f, 0.0f),
                          c + glm::vec2(0.0f, s * 1.08f), c + glm::vec2(-s * 1.08f, 0.0f), kInk, -0.004f);
  engine::shapes::AddQuad(m, c + glm::vec2(0.0f, -s), c + glm::vec2(s, 0.0f), c + glm::vec2(0.0f, s),
                          c + glm::vec2(-s, 0.0f), kLabel, -0.005f);
  AddFlameSign(m, c, s * 0.85f, -0.006f);

  // The fuse's warning: a hot glow over the drum, switched by Update.
  engine::MeshRenderer* flash = AddArtChild(gameObject(), "Flash", {0.0f, 0.0f, -0.05f}, GlowMaterial());
  // The child sits at z -0.05, in front of every drum layer, the nearest of which is the inner
  // flame at -0.007.
  engine::shapes::AddRoundedRect(*flash->mesh, {-w * 1.08f, -0.04f}, {w * 1.08f, h + 0.06f}, width * 0.12f,
                                 ColorFromHex(0xFFF0B0, 0.75f), 6, 0.0f);
  engine::shapes::AddCircle(*flash->mesh, {0.0f, h * 0.5f}, std::max(width, h) * 1.1f, ColorFromHex(0xFF5A1A, 0.25f),
                            32, 0.001f);
  // The glow starts hidden, so a drum whose fuse is not burning never shows it.
  flash->gameObject().SetActive(false);
  flash_ = &flash->gameObject();
}

void BarrelArt::Update() {
  engine::GameObject* flash = flash_.Get();
  const Barrel* b = barrel_.Get();
  if (!flash || !b) return;
  const float left = b->FuseLeft();
  // A negative FuseLeft or a cleared hasBlow means no warning. Resetting the phase makes the next
  // fuse begin with the lit half of a flash.
  if (left < 0.0f || !b->hasBlow) {
    if (flash->activeSelf()) flash->SetActive(false);
    phase_ = 0.0f;
    return;
  }
  // From two flashes a second at a long fuse to kFastestFlash in the last moment.
  const float rate = std::clamp(kFastestFlash - left * 6.0f, 2.0f, kFastestFlash);
  // The rate is 2 with 1.67 seconds or more left, 6 at one second, 9 at half a second and 12 at
  // zero. Adding up rate times frame time, rather than multiplying the clock by the rate, keeps
  // the blink from jumping as the rate climbs.
  phase_ += rate * engine::Time::deltaTime();
  const bool on = std::fmod(phase_, 1.0f) < 0.5f;
  // The object is switched only when its state differs, about twice per flash instead of every
  // frame.
  if (flash->activeSelf() != on) flash->SetActive(on);
}

}  // namespace content::levels
