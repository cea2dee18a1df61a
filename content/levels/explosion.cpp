#include "content/levels/explosion.h"

#include <algorithm>

#include "content/levels/hazard_art.h"
#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shapes.h"

namespace content::levels {
namespace {

using engine::ColorFromHex;

BurstLook FireLook(float size) {
  BurstLook look;
  look.color = ColorFromHex(0xFF9A1E, 0.95f);
  look.endColor = ColorFromHex(0xB81E0A, 0.0f);
  look.count = 46;
  look.speed = size * 2.6f;
  look.size = size * 0.42f;
  look.endSize = 2.3f;
  look.lifetime = 0.55f;
  look.gravity = -0.15f;
  look.radius = size * 0.18f;
  // Blended, so the fire keeps its colour against a bright sky.
  return look;
}

BurstLook SmokeLook(float size) {
  BurstLook look;
  look.color = ColorFromHex(0x4A4644, 0.7f);
  look.endColor = ColorFromHex(0x9A9590, 0.0f);
  look.count = 26;
  look.speed = size * 1.0f;
  look.size = size * 0.35f;
  look.endSize = 3.6f;
  look.lifetime = 1.8f;
  look.gravity = -0.06f;
  look.radius = size * 0.25f;
  return look;
}

BurstLook DebrisLook(float size) {
  BurstLook look;
  look.color = ColorFromHex(0xFFE58A);
  look.endColor = ColorFromHex(0xFF6A1A, 0.0f);
  look.count = 34;
  look.speed = size * 4.2f;
  look.size = size * 0.06f;
  look.endSize = 0.5f;
  look.lifetime = 0.9f;
  look.gravity = 1.1f;
  look.radius = size * 0.1f;
  look.material = FlameMaterial();
  return look;
}

}  // namespace

void ExplosionEffect::Awake() {
  // Smoke first, so the flames drawn after it glow on top.
  smoke_ = AddBurst(gameObject(), "Smoke", {0.0f, 0.6f, -0.1f}, SmokeLook(size), 41u);
  fire_ = AddBurst(gameObject(), "Fire", {0.0f, 0.6f, -0.3f}, FireLook(size), 43u);
  debris_ = AddBurst(gameObject(), "Debris", {0.0f, 0.6f, -0.35f}, DebrisLook(size), 47u);
  engine::MeshRenderer* flash = AddArtChild(gameObject(), "Flash", {0.0f, 0.6f, -0.4f}, GlowMaterial());
  engine::shapes::AddCircle(*flash->mesh, {0.0f, 0.0f}, size, ColorFromHex(0xFF9A2E, 0.3f), 40, 0.0f);
  engine::shapes::AddCircle(*flash->mesh, {0.0f, 0.0f}, size * 0.5f, ColorFromHex(0xFFE9A0, 0.5f), 32, -0.001f);
  flash_ = &flash->gameObject();
}

// The burst waits for the first frame the blast is shown: a blast made and switched off
// at once (as a barrel keeps its own) never goes off, and by then every emitter is awake.
void ExplosionEffect::OnEnable() {
  age_ = 0.0f;
  pending_ = true;
  if (engine::GameObject* f = flash_.Get()) {
    f->SetActive(true);
    f->transform().SetLocalScale(glm::vec3(0.3f));
  }
}

void ExplosionEffect::OnDisable() { pending_ = false; }

void ExplosionEffect::Update() {
  if (pending_) {
    pending_ = false;
    for (engine::ParticleSystem* p : {smoke_.Get(), fire_.Get(), debris_.Get()}) {
      if (!p) continue;
      // Thrown from where the blast is now, in case the object moved since the last one.
      p->transform().SetLocalPosition({0.0f, 0.6f, p->transform().localPosition().z});
    }
    if (engine::ParticleSystem* p = smoke_.Get()) p->Emit(SmokeLook(size).count);
    if (engine::ParticleSystem* p = fire_.Get()) p->Emit(FireLook(size).count);
    if (engine::ParticleSystem* p = debris_.Get()) p->Emit(DebrisLook(size).count);
    ++blasts_;
  }
  engine::GameObject* f = flash_.Get();
  if (!f || !f->activeSelf()) return;
  age_ += engine::Time::deltaTime();
  const float t = age_ / kFlashSeconds;
  if (t >= 1.0f) {
    f->SetActive(false);
    return;
  }
  // Swells fast, then shrinks back into the fire as it fades.
  const float scale = t < 0.4f ? 0.3f + 1.6f * (t / 0.4f) : 1.9f - 1.2f * ((t - 0.4f) / 0.6f);
  f->transform().SetLocalScale(glm::vec3(scale));
}

}  // namespace content::levels
