#include "content/level_objects/spring_art.h"

#include "content/level_objects/object_art_kit.h"
#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shapes.h"
#include "game/level_objects/forward_bomb.h"
#include "game/level_objects/spring.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace content::level_objects {
namespace {

using engine::ColorFromHex;
using levels::AddBox;
using levels::Mix;

const engine::Color kSteel = ColorFromHex(0x9FAAB8);
const engine::Color kSteelDark = ColorFromHex(0x4C5563);
const engine::Color kPlate = ColorFromHex(0x39404C);
const engine::Color kYellow = ColorFromHex(0xFFC61A);

constexpr float kPlateHeight = 0.22f;
constexpr float kSquashSeconds = 0.07f;
constexpr float kRingSeconds = 0.9f;

}  // namespace

void SpringArt::Awake() {
  spring_ = GetComponent<SpringCar>();
  const float half = width * 0.5f;

  engine::MeshRenderer* base = levels::AddArtChild(gameObject(), "SpringBase", {0.0f, 0.0f, depth});
  engine::shapes::AddRoundedRect(*base->mesh, {-half, -0.1f}, {half, kPlateHeight}, 0.06f, kPlate, 4, 0.0f);
  for (float x : {-half + 0.2f, half - 0.2f}) AddBolt(*base->mesh, {x, 0.06f}, 0.06f, kSteel, -0.01f);

  // The coil, drawn for a rest length of 1 and stretched by its object's scale: two
  // zigzags, the back one darker, so it reads as a helix.
  engine::MeshRenderer* coil = levels::AddArtChild(gameObject(), "SpringCoil", {0.0f, kPlateHeight, depth});
  const int turns = 4;
  const float w = width * 0.36f;
  for (int i = 0; i < turns * 2; ++i) {
    const float y0 = static_cast<float>(i) / static_cast<float>(turns * 2);
    const float y1 = static_cast<float>(i + 1) / static_cast<float>(turns * 2);
    const float x0 = i % 2 == 0 ? -w : w, x1 = -x0;
    const std::array<glm::vec2, 2> seg = {glm::vec2(x0, y0), glm::vec2(x1, y1)};
    // Rising strokes in front, falling ones behind.
    const bool frontStroke = i % 2 == 0;
    engine::shapes::AddPolyline(*coil->mesh, seg, 0.2f, frontStroke ? kSteel : kSteelDark, false,
                                frontStroke ? -0.02f : 0.02f);
  }
  coil_ = &coil->gameObject();

  engine::MeshRenderer* top = levels::AddArtChild(gameObject(), "SpringTop", {0.0f, kPlateHeight + height, depth});
  engine::shapes::AddRoundedRect(*top->mesh, {-half, 0.0f}, {half, kPlateHeight + 0.06f}, 0.07f, Mix(color, ColorFromHex(0x000000), 0.35f), 4,
                                 0.0f);
  AddHazardStripes(*top->mesh, {-half + 0.06f, 0.05f}, {half - 0.06f, kPlateHeight}, 0.28f, color, kYellow, -0.01f);
  top_ = &top->gameObject();

  engine::ParticleSystem* dust = AddSparkEmitter(gameObject(), "SpringDust", {0.0f, 0.1f, depth - 0.1f}, 37u);
  dust->shape.angle = 80.0f;
  dust->shape.radius = half;
  dust->main.loop = false;
  dust->main.startLifetime = 0.6f;
  dust->main.startLifetimeSpread = 0.3f;
  dust->main.startSpeed = 2.2f;
  dust->main.startSpeedSpread = 0.5f;
  dust->main.startSize = 0.45f;
  dust->main.startSizeSpread = 0.3f;
  dust->main.startColor = ColorFromHex(0xD9CBB0, 0.75f);
  dust->main.gravityModifier = 0.1f;
  dust->main.maxParticles = 40;
  dust->overLifetime.endColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  dust->overLifetime.endSize = 1.8f;
  dust->gameObject().SetActive(true);
  dust_ = dust;
  Pose(1.0f);
}

void SpringArt::Pose(float stretch) {
  stretch_ = stretch;
  if (engine::GameObject* c = coil_.Get()) c->transform().SetLocalScale({1.0f, height * stretch, 1.0f});
  if (engine::GameObject* t = top_.Get()) t->transform().SetLocalPosition({0.0f, kPlateHeight + height * stretch, depth});
}

void SpringArt::Update() {
  const float dt = gameObject().runtime().time().deltaTime;
  sinceThrow_ += dt;
  if (const SpringCar* s = spring_.Get(); s && s->throws() != seenThrows_) {
    seenThrows_ = s->throws();
    sinceThrow_ = 0.0f;
    if (engine::ParticleSystem* d = dust_.Get()) d->Emit(24);
  }
  if (sinceThrow_ < kSquashSeconds) {
    Pose(1.0f - 0.55f * EaseOutCubic(sinceThrow_ / kSquashSeconds));
  } else if (sinceThrow_ < kSquashSeconds + kRingSeconds) {
    // Let go from the squash: out past its rest, then a dying ring around it.
    const float t = (sinceThrow_ - kSquashSeconds) / kRingSeconds;
    Pose(1.0f - 0.55f * std::exp(-4.5f * t) * std::cos(t * 14.0f));
  } else if (stretch_ != 1.0f) {
    Pose(1.0f);
  }
}

// --- BlastArt -----------------------------------------------------------------------------

void BlastArt::Awake() {
  bomb_ = GetComponent<ForwardBomb>();
}

void BlastArt::Start() {
  const float dir = bomb_ && bomb_->xForwardforceDirection < 0.0f ? -1.0f : 1.0f;
  const float s = size;
  engine::MeshRenderer* body = levels::AddArtChild(gameObject(), "BlastBox", {0.0f, 0.0f, depth});
  engine::Mesh& m = *body->mesh;
  engine::shapes::AddRoundedRect(m, {-s * 0.5f, 0.0f}, {s * 0.5f, s * 0.8f}, 0.1f, ColorFromHex(0x2E3440), 4, 0.0f);
  AddHazardStripes(m, {-s * 0.44f, s * 0.06f}, {s * 0.44f, s * 0.22f}, 0.2f, kYellow, ColorFromHex(0x1C1F26), -0.01f);
  // The muzzle, facing the way it shoves.
  const float mx = dir * s * 0.5f;
  AddBox(m, {std::min(mx, mx + dir * s * 0.35f), s * 0.34f}, {std::max(mx, mx + dir * s * 0.35f), s * 0.7f}, ColorFromHex(0x454D5B),
         -0.01f);
  AddBox(m, {std::min(mx + dir * s * 0.3f, mx + dir * s * 0.4f), s * 0.3f},
         {std::max(mx + dir * s * 0.3f, mx + dir * s * 0.4f), s * 0.74f}, ColorFromHex(0x1C1F26), -0.02f);
  // The lamp on top and the arrow on its face.
  engine::shapes::AddCircle(m, {-dir * s * 0.22f, s * 0.84f}, s * 0.09f, ColorFromHex(0xFF3B30), 16, -0.01f);
  AddArrow(m, {-dir * s * 0.3f, s * 0.5f}, {dir * s * 0.28f, s * 0.5f}, s * 0.09f, color, -0.02f);

  engine::MeshRenderer* flash = levels::AddArtChild(gameObject(), "BlastFlash", {mx + dir * s * 0.5f, s * 0.52f, depth - 0.1f},
                                                    levels::GlowMaterial());
  engine::shapes::AddCircle(*flash->mesh, {0.0f, 0.0f}, s * 0.9f, engine::WithAlpha(color, 0.35f), 24, 0.0f);
  engine::shapes::AddCircle(*flash->mesh, {0.0f, 0.0f}, s * 0.4f, ColorFromHex(0xFFF1C4, 0.8f), 16, -0.001f);
  flash->gameObject().SetActive(false);
  flash_ = &flash->gameObject();

  engine::ParticleSystem* smoke = AddSparkEmitter(gameObject(), "BlastSmoke", {mx + dir * s * 0.45f, s * 0.52f, depth - 0.15f}, 91u);
  smoke->transform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f * dir});
  smoke->shape.angle = 28.0f;
  smoke->shape.radius = s * 0.15f;
  smoke->main.loop = false;
  smoke->main.startLifetime = 1.0f;
  smoke->main.startLifetimeSpread = 0.35f;
  smoke->main.startSpeed = 4.0f;
  smoke->main.startSpeedSpread = 0.5f;
  smoke->main.startSize = 0.7f;
  smoke->main.startSizeSpread = 0.3f;
  smoke->main.startColor = ColorFromHex(0x9AA0A8, 0.7f);
  smoke->main.gravityModifier = -0.05f;
  smoke->main.maxParticles = 40;
  smoke->overLifetime.endColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  smoke->overLifetime.endSize = 2.4f;
  smoke->gameObject().SetActive(true);
  smoke_ = smoke;

  engine::ParticleSystem* sparks = AddSparkEmitter(gameObject(), "BlastSparks", {mx + dir * s * 0.45f, s * 0.52f, depth - 0.16f}, 93u);
  sparks->transform().SetLocalEulerAngles({0.0f, 0.0f, -90.0f * dir});
  sparks->shape.angle = 35.0f;
  sparks->shape.radius = 0.1f;
  sparks->main.loop = false;
  sparks->main.startLifetime = 0.45f;
  sparks->main.startSpeed = 9.0f;
  sparks->main.startSpeedSpread = 0.4f;
  sparks->main.startSize = 0.18f;
  sparks->main.startColor = ColorFromHex(0xFFD27A);
  sparks->main.gravityModifier = 0.6f;
  sparks->main.maxParticles = 40;
  sparks->overLifetime.endColor = glm::vec4(1.0f, 0.5f, 0.2f, 0.0f);
  sparks->gameObject().SetActive(true);
  sparks_ = sparks;
  if (bomb_) seenBlasts_ = bomb_->blasts();
}

void BlastArt::Update() {
  sinceBlast_ += gameObject().runtime().time().deltaTime;
  if (const ForwardBomb* b = bomb_.Get(); b && b->blasts() != seenBlasts_) {
    seenBlasts_ = b->blasts();
    sinceBlast_ = 0.0f;
    if (engine::ParticleSystem* p = smoke_.Get()) p->Emit(26);
    if (engine::ParticleSystem* p = sparks_.Get()) p->Emit(30);
    PlayClip(clip, volume);
  }
  if (engine::GameObject* f = flash_.Get()) {
    const bool on = sinceBlast_ < 0.18f;
    if (f->activeSelf() != on) f->SetActive(on);
    if (on) {
      const float k = 0.6f + 0.8f * sinceBlast_ / 0.18f;
      f->transform().SetLocalScale({k, k, 1.0f});
    }
  }
}

}  // namespace content::level_objects
