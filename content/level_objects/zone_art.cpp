/*
 * Draws two kinds of glowing zone standing on the road and brightens them while the gameplay
 * component on the same object is at work. The meshes are filled once, and a copy of the animated
 * one's vertices or colours is kept; Update recomputes the live mesh from that copy, so no error
 * builds up from frame to frame. In both, `lit_` is a 0..1 level that rises quickly and sinks more
 * slowly. Clocks and levels advance before the early return, so they stay current when frames are
 * not drawn.
 */
#include "content/level_objects/zone_art.h"

#include "content/level_objects/object_art_kit.h"
#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shapes.h"
#include "game/level_objects/lean_zones.h"
#include "game/level_objects/test_bridge.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace content::level_objects {
namespace {

using engine::ColorFromHex;
using levels::AddBox;
using levels::Mix;

const engine::Color kWhite = ColorFromHex(0xFFFFFF);
// Both the spacing of the chevrons and the distance after which their drift wraps; the loop joins
// up because the two are equal.
constexpr float kChevronGap = 1.4f;

// Dashes along the sides and the top of a zone standing on the road.
void AddDashedEdge(engine::Mesh& m, glm::vec2 size, const engine::Color& c, float z) {
  const float hw = size.x * 0.5f;
  // Dashes are 0.35 long with 0.25 between them. One that would pass the edge is cut there: with
  // size.y = 2 the dash from 1.8 ends at 2 instead of 2.15.
  for (float y = 0.0f; y < size.y; y += 0.6f) {
    const float top = std::min(y + 0.35f, size.y);
    AddBox(m, {-hw, y}, {-hw + 0.08f, top}, c, z);
    AddBox(m, {hw - 0.08f, y}, {hw, top}, c, z);
  }
  for (float x = -hw; x < hw; x += 0.6f) AddBox(m, {x, size.y - 0.08f}, {std::min(x + 0.35f, hw), size.y}, c, z);
}

}  // namespace

// --- LiftZoneArt --------------------------------------------------------------------------

void LiftZoneArt::Awake() {
  zone_ = GetComponent<TestBridge>();
  const float hw = size.x * 0.5f;
  engine::MeshRenderer* air = levels::AddArtChild(gameObject(), "Updraft", {0.0f, 0.0f, depth}, levels::GlowMaterial());
  engine::shapes::AddGradientRect(*air->mesh, {-hw, 0.0f}, {hw, size.y}, engine::WithAlpha(color, 0.22f),
                                  engine::WithAlpha(color, 0.02f), engine::shapes::GradientDirection::Vertical, 0.0f);
  AddDashedEdge(*air->mesh, size, engine::WithAlpha(color, 0.5f), -0.001f);
  // A vent on the road it blows out of.
  // In front of the road's face, which it is set into.
  engine::MeshRenderer* vent = levels::AddArtChild(gameObject(), "Vent", {0.0f, 0.0f, -0.06f});
  engine::shapes::AddRoundedRect(*vent->mesh, {-hw, -0.3f}, {hw, 0.12f}, 0.05f, ColorFromHex(0x3A404B), 4, 0.0f);
  for (float x = -hw + 0.25f; x < hw - 0.1f; x += 0.35f) AddBox(*vent->mesh, {x, -0.2f}, {x + 0.16f, 0.06f}, ColorFromHex(0x1C1F26), -0.01f);

  engine::MeshRenderer* chevrons = levels::AddArtChild(gameObject(), "UpdraftChevrons", {0.0f, 0.0f, depth - 0.01f}, levels::GlowMaterial());
  for (float y = 0.6f; y < size.y; y += kChevronGap) {
    for (float x : {-hw * 0.5f, hw * 0.5f}) AddChevron(*chevrons->mesh, {x, y}, 0.55f, 90.0f, 0.1f, engine::WithAlpha(color, 0.6f), 0.0f);
  }
  // Copied after the last chevron is added, since Update expects the mesh and its copy to have the
  // same size.
  chevronRest_ = chevrons->mesh->vertices;
  chevronColors_ = chevrons->mesh->colors;
  chevrons_ = chevrons;

  engine::ParticleSystem* motes = AddSparkEmitter(gameObject(), "UpdraftMotes", {0.0f, 0.1f, depth - 0.02f}, 29u);
  motes->shape.angle = 4.0f;
  motes->shape.radius = hw * 0.9f;
  // At speed 3 this lifetime carries a mote about the zone's height: 2 s and 6 units for a zone 6
  // tall.
  motes->main.startLifetime = size.y / 3.0f;
  motes->main.startSpeed = 3.0f;
  motes->main.startSpeedSpread = 0.3f;
  motes->main.startSize = 0.13f;
  motes->main.startColor = engine::WithAlpha(Mix(color, kWhite, 0.5f), 0.8f);
  motes->main.playOnAwake = true;
  motes->emission.rateOverTime = 2.5f * size.x;
  motes->overLifetime.endColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  // Switched on last, so that play on wake starts with the settings above in place.
  motes->gameObject().SetActive(true);
  motes_ = motes;
}

void LiftZoneArt::Update() {
  const float dt = gameObject().runtime().time().deltaTime;
  clock_ += dt;
  const bool lifting = steps_.Changed(zone_.Get(), &TestBridge::liftedSteps, dt);
  // Full in 0.25 s and dark again in 0.5 s. `lifting` is true just in frames where the step count
  // changed, so at an even frame rate the level climbs if more than a third of the frames see a
  // change.
  lit_ = std::clamp(lit_ + (lifting ? 4.0f : -2.0f) * dt, 0.0f, 1.0f);
  engine::MeshRenderer* r = chevrons_.Get();
  if (!r || r->mesh->vertices.size() != chevronRest_.size() || !FramesAreDrawn(*this)) return;
  // The chevrons drift up one gap a second, wrapping at the top.
  const float rise = std::fmod(clock_ * (1.0f + 2.0f * lit_), kChevronGap);
  for (size_t v = 0; v < chevronRest_.size(); ++v) {
    glm::vec3 p = chevronRest_[v];
    p.y += rise;
    // Fades over the last unit below the top and the lowest 0.8 above the road, which softens the
    // column's ends where the wrap would show. In a zone 6 tall, y = 5.5 and y = 0.4 both give
    // 0.5.
    const float fade = std::clamp((size.y - p.y) / 1.0f, 0.0f, 1.0f) * std::clamp(p.y / 0.8f, 0.0f, 1.0f);
    r->mesh->vertices[v] = p;
    r->mesh->colors[v] = engine::WithAlpha(chevronColors_[v], chevronColors_[v].a * fade * (0.6f + 0.8f * lit_));
  }
  r->mesh->MarkChanged();
}

// --- LeanZoneArt --------------------------------------------------------------------------

void LeanZoneArt::Awake() {
  lean_ = GetComponent<ChangeBikeRotation>();
  front_ = GetComponent<ChangeFrontWheelForcePoint>();
}

void LeanZoneArt::Start() {
  // Lean forward is clockwise; the settings are in by now.
  const bool frontWheel = !lean_ && front_;
  // A ChangeBikeRotation wins when both components are present, the same order Holding uses. With
  // neither, the sign shows the counter-clockwise turn.
  const bool clockwise = frontWheel || (lean_ && lean_->CW);
  engine::Color c = color;
  // Zero alpha leaves the choice to the kind of zone: green for the front wheel, amber for
  // clockwise, violet for counter-clockwise.
  if (c.a <= 0.0f) c = frontWheel ? ColorFromHex(0x6BFF8E) : clockwise ? ColorFromHex(0xFFB020) : ColorFromHex(0xB388FF);
  const float hw = size.x * 0.5f;

  engine::MeshRenderer* band = levels::AddArtChild(gameObject(), "LeanBand", {0.0f, 0.0f, depth}, levels::GlowMaterial());
  engine::shapes::AddGradientRect(*band->mesh, {-hw, 0.0f}, {hw, size.y}, engine::WithAlpha(c, 0.16f),
                                  engine::WithAlpha(c, 0.04f), engine::shapes::GradientDirection::Vertical, 0.0f);
  AddDashedEdge(*band->mesh, size, engine::WithAlpha(c, 0.55f), -0.001f);

  // The sign: a round plate high in the zone with its glyph.
  const glm::vec2 at(0.0f, size.y - 1.3f);
  engine::MeshRenderer* plate = levels::AddArtChild(gameObject(), "LeanSignPlate", {0.0f, 0.0f, depth - 0.02f});
  engine::shapes::AddCircle(*plate->mesh, at, 0.95f, ColorFromHex(0x23272F), 40, 0.0f);
  engine::shapes::AddRing(*plate->mesh, at, 0.95f, 1.05f, Mix(c, ColorFromHex(0x000000), 0.3f), 40, -0.001f);
  AddBox(*plate->mesh, {-0.06f, 0.0f}, {0.06f, at.y - 0.95f}, ColorFromHex(0x23272F), 0.01f);

  engine::MeshRenderer* sign = levels::AddArtChild(gameObject(), "LeanSign", {0.0f, 0.0f, depth - 0.04f}, levels::GlowMaterial());
  engine::Mesh& m = *sign->mesh;
  if (frontWheel) {
    // A wheel with two arrows pressing down on it.
    engine::shapes::AddRing(m, at + glm::vec2(0.0f, -0.2f), 0.3f, 0.45f, c, 32, 0.0f);
    engine::shapes::AddCircle(m, at + glm::vec2(0.0f, -0.2f), 0.08f, c, 12, 0.0f);
    for (float x : {-0.35f, 0.35f}) AddArrow(m, at + glm::vec2(x, 0.7f), at + glm::vec2(x, 0.3f), 0.1f, c, 0.0f);
  } else {
    // A three-quarter turn with its head clockwise or counter-clockwise.
    const float from = clockwise ? 150.0f : 30.0f;
    const float to = clockwise ? -120.0f : 300.0f;
    // AddArc gets the smaller angle first, so the clockwise turn is drawn as -120..150; its
    // direction shows in the arrowhead at the `to` end.
    AddArc(m, at, 0.5f, 0.68f, std::min(from, to), std::max(from, to), c, 24, 0.0f);
    const float endDeg = clockwise ? -120.0f : 300.0f;
    const float e = glm::radians(endDeg);
    // 0.59 is the middle of the band between 0.5 and 0.68, so the head sits centred on the stroke.
    const glm::vec2 tip = at + glm::vec2(std::cos(e), std::sin(e)) * 0.59f;
    // Tangent of the turn at its end.
    const glm::vec2 tangent = clockwise ? glm::vec2(std::sin(e), -std::cos(e)) : glm::vec2(-std::sin(e), std::cos(e));
    const glm::vec2 n(-tangent.y, tangent.x);
    const std::array<glm::vec2, 3> head = {tip - n * 0.3f, tip + tangent * 0.38f, tip + n * 0.3f};
    engine::shapes::AddPolygon(m, head, c, -0.001f);
    // A little bike in the middle, nose down for forward, up for back.
    const float tilt = clockwise ? -0.35f : 0.35f;
    const glm::vec2 d(std::cos(tilt), std::sin(tilt));
    engine::shapes::AddCircle(m, at - d * 0.2f, 0.1f, engine::WithAlpha(kWhite, 0.9f), 12, -0.002f);
    engine::shapes::AddCircle(m, at + d * 0.2f, 0.1f, engine::WithAlpha(kWhite, 0.9f), 12, -0.002f);
    const std::array<glm::vec2, 2> frame = {at - d * 0.2f + glm::vec2(0.0f, 0.06f), at + d * 0.2f + glm::vec2(0.0f, 0.06f)};
    engine::shapes::AddPolyline(m, frame, 0.06f, engine::WithAlpha(kWhite, 0.9f), false, -0.002f);
  }
  // Taken once the glyph is complete. Update scales alpha from these colours; scaling the live
  // ones would compound from frame to frame.
  signRest_ = m.colors;
  sign_ = sign;
}

bool LeanZoneArt::Holding() {
  if (ChangeBikeRotation* l = lean_.Get()) return l->holding();
  if (ChangeFrontWheelForcePoint* f = front_.Get()) return f->holding();
  return false;
}

void LeanZoneArt::Update() {
  const float dt = gameObject().runtime().time().deltaTime;
  clock_ += dt;
  lit_ = std::clamp(lit_ + (Holding() ? 5.0f : -2.0f) * dt, 0.0f, 1.0f);
  engine::MeshRenderer* r = sign_.Get();
  if (!r || r->mesh->colors.size() != signRest_.size() || !FramesAreDrawn(*this)) return;
  // Pulses between 0.4 and 0.7 when idle and between 0.85 and 1.15 when fully lit; the min below
  // stops alpha at 1.
  const float glow = 0.55f + 0.15f * std::sin(clock_ * 4.0f) + 0.45f * lit_;
  for (size_t v = 0; v < signRest_.size(); ++v) {
    r->mesh->colors[v] = engine::WithAlpha(signRest_[v], std::min(1.0f, signRest_[v].a * glow));
  }
  r->mesh->MarkChanged();
}

}  // namespace content::level_objects
