/*
 * Draws a boost pad and animates it from the SpeedUp on the same object. Awake finds that
 * component and builds the plate, which doesn't depend on direction; Start adds the chevrons, the
 * arrow and the two spark emitters, which are laid out from the pad's settings. Start also stores
 * the chevron and glow colours as built. Update watches the push count, turns the time since the
 * last push into a flash, and writes new alphas computed from the stored colours, so the fading
 * never builds up from frame to frame.
 */
#include "content/level_objects/boost_pad_art.h"

#include "content/level_objects/object_art_kit.h"
#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shapes.h"
#include "game/level_objects/speed_up.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace content::level_objects {
namespace {

using engine::ColorFromHex;
using levels::AddBox;
using levels::Mix;

// The flash falls in a straight line over this time: 0.09 s after a push it is still 0.8.
constexpr float kFlashSeconds = 0.45f;
const engine::Color kSlab = ColorFromHex(0x2A2F3A);
const engine::Color kRim = ColorFromHex(0x151820);

}  // namespace

// The push direction in degrees, counterclockwise from +x, so a push straight up gives 90. A
// missing pad, or a push shorter than 0.0001, gives 0, which points the art to the right.
float BoostPadArt::PushAngle() const {
  const SpeedUp* pad = pad_.Get();
  if (!pad) return 0.0f;
  const glm::vec2 v = pad->PushVector();
  if (v.x * v.x + v.y * v.y < 1e-8f) return 0.0f;
  return glm::degrees(std::atan2(v.y, v.x));
}

// Takes length, color and depth as they stand at this moment; a later change leaves the plate as
// built.
void BoostPadArt::Awake() {
  pad_ = GetComponent<SpeedUp>();
  const float half = length * 0.5f;

  // The plate in the road's face, its rim, bolts, and the lit strip along the road.
  engine::MeshRenderer* base = levels::AddArtChild(gameObject(), "PadPlate", {0.0f, 0.0f, depth});
  // Local y = 0 is the road surface. The parts are stacked in z steps of 0.001, so that
  // overlapping flat faces keep a definite order; the chevrons follow at 0.004.
  engine::shapes::AddRoundedRect(*base->mesh, {-half - 0.12f, -0.62f}, {half + 0.12f, 0.08f}, 0.1f, kRim, 4, 0.0f);
  engine::shapes::AddRoundedRect(*base->mesh, {-half, -0.54f}, {half, 0.0f}, 0.08f, kSlab, 4, -0.001f);
  AddBox(*base->mesh, {-half, -0.02f}, {half, 0.08f}, Mix(color, ColorFromHex(0xFFFFFF), 0.6f), -0.002f);
  for (float x : {-half + 0.2f, half - 0.2f}) AddBolt(*base->mesh, {x, -0.44f}, 0.06f, ColorFromHex(0x9AA3B5), -0.003f);
}

void BoostPadArt::Start() {
  // The direction is the pad's settings, known once every value is in.
  const float half = length * 0.5f;
  const float angle = PushAngle();
  const glm::vec2 dir(std::cos(glm::radians(angle)), std::sin(glm::radians(angle)));

  // Chevrons on the plate, in the pad's colour, lit one after another.
  engine::MeshRenderer* chevrons = levels::AddArtChild(gameObject(), "PadChevrons", {0.0f, 0.0f, depth - 0.004f},
                                                       BlendedMaterial());
  // One chevron for each 0.8 of length, rounded down, but at least two. A length of 3 gives 3,
  // centred at -1, 0 and 1.
  chevronCount_ = std::max(2, static_cast<int>(length / 0.8f));
  for (int i = 0; i < chevronCount_; ++i) {
    const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(chevronCount_);
    AddChevron(*chevrons->mesh, {-half + t * length, -0.27f}, 0.34f, angle, 0.1f, color, 0.0f);
    // A resize fills only the entries it adds, so the vertices of this chevron get i and earlier
    // ones keep their number. It must run after each AddChevron, while the new vertices are still
    // the last ones.
    chevronOf_.resize(chevrons->mesh->vertices.size(), i);
  }
  // Copied only when the mesh is complete. Update compares sizes with this copy and indexes
  // chevronOf_ by it, which relies on one colour per vertex.
  chevronRest_ = chevrons->mesh->colors;
  chevrons_ = chevrons;

  // Over the road, behind the rider: a sheet of light rising off the strip and a hologram
  // arrow floating above it.
  engine::MeshRenderer* glow = levels::AddArtChild(gameObject(), "PadGlow", {0.0f, 0.0f, 0.3f}, levels::GlowMaterial());
  engine::shapes::AddGradientRect(*glow->mesh, {-half, 0.05f}, {half, 1.3f}, engine::WithAlpha(color, 0.45f),
                                  engine::WithAlpha(color, 0.0f), engine::shapes::GradientDirection::Vertical, 0.0f);
  const glm::vec2 mid(0.0f, 1.55f);
  // Half the arrow's length, limited so that long pads don't get an oversized arrow: a length of 3
  // gives 1.2, a length of 4 gives 1.5.
  const float reach = std::min(half * 0.8f, 1.5f);
  AddArrow(*glow->mesh, mid - dir * reach, mid + dir * reach, 0.3f, engine::WithAlpha(color, 0.6f), -0.002f);
  // The pale core is shorter than the outer arrow at both ends and nearer in z, which leaves a
  // coloured border around it.
  AddArrow(*glow->mesh, mid - dir * (reach - 0.12f), mid + dir * (reach - 0.14f), 0.13f,
           engine::WithAlpha(Mix(color, ColorFromHex(0xFFFFFF), 0.7f), 0.9f), -0.004f);
  glowRest_ = glow->mesh->colors;
  glow_ = glow;

  // A shimmer of sparks rising off the strip, and a burst streaming along each push.
  engine::ParticleSystem* shimmer = AddSparkEmitter(gameObject(), "PadShimmer", {0.0f, 0.1f, 0.25f}, 71u);
  shimmer->shape.shapeType = engine::ParticleSystemShapeType::Cone;
  shimmer->shape.angle = 8.0f;
  shimmer->shape.radius = half * 0.9f;
  shimmer->main.startLifetime = 0.7f;
  shimmer->main.startLifetimeSpread = 0.4f;
  shimmer->main.startSpeed = 1.4f;
  shimmer->main.startSpeedSpread = 0.4f;
  shimmer->main.startSize = 0.16f;
  shimmer->main.startColor = engine::WithAlpha(Mix(color, ColorFromHex(0xFFFFFF), 0.3f), 0.9f);
  shimmer->emission.rateOverTime = 7.0f * length;
  shimmer->main.playOnAwake = true;
  shimmer->overLifetime.endColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  shimmer->overLifetime.endSize = 0.3f;
  // The object is activated after its settings are written, so playOnAwake and the rest are
  // already in place.
  shimmer->gameObject().SetActive(true);
  shimmer_ = shimmer;

  engine::ParticleSystem* sparks = AddSparkEmitter(gameObject(), "PadSparks", {0.0f, 0.4f, -0.1f}, 73u);
  // At zero rotation the emitter points up, hence the 90 taken off: a push to the right, angle 0,
  // turns it by -90.
  sparks->transform().SetLocalEulerAngles({0.0f, 0.0f, angle - 90.0f});
  sparks->shape.angle = 18.0f;
  sparks->shape.radius = 0.3f;
  sparks->main.loop = false;
  sparks->main.startLifetime = 0.5f;
  sparks->main.startLifetimeSpread = 0.3f;
  sparks->main.startSpeed = 9.0f;
  sparks->main.startSpeedSpread = 0.4f;
  sparks->main.startSize = 0.24f;
  sparks->main.startColor = Mix(color, ColorFromHex(0xFFFFFF), 0.3f);
  sparks->main.maxParticles = 60;
  sparks->overLifetime.endColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  sparks->overLifetime.endSize = 0.2f;
  sparks->gameObject().SetActive(true);
  sparks_ = sparks;
  // Counts the pushes made so far as seen, so that they don't set off a flash on the first frame.
  if (const SpeedUp* pad = pad_.Get()) pushes_.seen = pad->pushes();
}

void BoostPadArt::Update() {
  const float dt = gameObject().runtime().time().deltaTime;
  clock_ += dt;
  // Must come before flash is computed, since it updates pushes_.since. It also runs on frames
  // that aren't drawn, so no push is missed or shown late.
  if (pushes_.Changed(pad_.Get(), &SpeedUp::pushes, dt)) {
    if (engine::ParticleSystem* s = sparks_.Get()) s->Emit(40);
  }
  const float flash = std::max(0.0f, 1.0f - pushes_.since / kFlashSeconds);
  // A one-time pad that has been used goes dim.
  const bool spent = pad_ && pad_->onlyOnce && pad_->isPass;
  const float level = spent ? 0.25f : 1.0f;

  if (engine::ParticleSystem* s = shimmer_.Get()) s->emission.rateOverTime = spent ? 0.0f : 6.0f * length;
  // Only the per-vertex recolouring below is skipped; the clock, the push watch and the emitters
  // have been handled by now.
  if (!FramesAreDrawn(*this)) return;
  // Skips a renderer that is gone, and a mesh whose colour count no longer matches the stored
  // copy, which would be indexed out of range.
  if (engine::MeshRenderer* r = chevrons_.Get(); r && r->mesh->colors.size() == chevronRest_.size()) {
    // A light running from the tail to the tip, twice a second: one brightness a chevron,
    // worked out once for all of its vertices.
    chevronAlpha_.resize(static_cast<size_t>(chevronCount_));
    for (int c = 0; c < chevronCount_; ++c) {
      const float phase = clock_ * 2.0f - static_cast<float>(c) / static_cast<float>(chevronCount_);
      // The pulse runs from 0.35 to 1, and the cube narrows the bright part. With four chevrons,
      // number 0 peaks at clock 0 and number 1 at 0.125 s.
      const float pulse = 0.35f + 0.65f * std::pow(0.5f + 0.5f * std::cos(phase * glm::two_pi<float>()), 3.0f);
      // A spent pad stays at 0.25 or less once its flash has died away; the limit of 1 matters
      // when a flash meets a peak.
      chevronAlpha_[static_cast<size_t>(c)] = std::min(1.0f, (pulse + flash) * level);
    }
    for (size_t v = 0; v < chevronRest_.size(); ++v) {
      const float a = chevronAlpha_[static_cast<size_t>(chevronOf_[v])];
      r->mesh->colors[v] = engine::WithAlpha(chevronRest_[v], chevronRest_[v].a * a);
    }
    r->mesh->MarkChanged();
  }
  if (engine::MeshRenderer* g = glow_.Get(); g && g->mesh->colors.size() == glowRest_.size()) {
    const float breathe = 0.8f + 0.2f * std::sin(clock_ * 3.0f);
    for (size_t v = 0; v < glowRest_.size(); ++v) {
      // The sheet's 0.45 alpha becomes 0.36 at a breathe of 0.8, and 0.72 with a flash of 0.5 on
      // top.
      g->mesh->colors[v] = engine::WithAlpha(glowRest_[v], std::min(1.0f, glowRest_[v].a * (breathe + 1.6f * flash) * level));
    }
    g->mesh->MarkChanged();
  }
}

}  // namespace content::level_objects
