#include "content/levels/explosion.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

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

// One part of the blast: its look for a fireball `size` across, where it leaves from and
// the seed of its scatter. Smoke first, so the flames drawn after it glow on top.
struct BlastPart {
  const char* name;
  float z;
  std::uint32_t seed;
  engine::Color color;
  engine::Color endColor;
  int count;
  float speed, size, endSize, lifetime, gravity, radius;  // speed, size and radius per unit of `size`
  bool flame;  // added light, not blended colour
};

const BlastPart kParts[] = {
    {"Smoke", -0.1f, 41u, ColorFromHex(0x4A4644, 0.7f), ColorFromHex(0x9A9590, 0.0f), 26, 1.0f, 0.35f, 3.6f, 1.8f,
     -0.06f, 0.25f, false},
    // Blended, so the fire keeps its colour against a bright sky.
    {"Fire", -0.3f, 43u, ColorFromHex(0xFF9A1E, 0.95f), ColorFromHex(0xB81E0A, 0.0f), 46, 2.6f, 0.42f, 2.3f, 0.55f,
     -0.15f, 0.18f, false},
    {"Debris", -0.35f, 47u, ColorFromHex(0xFFE58A), ColorFromHex(0xFF6A1A, 0.0f), 34, 4.2f, 0.06f, 0.5f, 0.9f, 1.1f,
     0.1f, true},
};

BurstLook LookOf(const BlastPart& part, float size) {
  BurstLook look;
  look.color = part.color;
  look.endColor = part.endColor;
  look.count = part.count;
  look.speed = size * part.speed;
  look.size = size * part.size;
  look.endSize = part.endSize;
  look.lifetime = part.lifetime;
  look.gravity = part.gravity;
  look.radius = size * part.radius;
  if (part.flame) look.material = FlameMaterial();
  return look;
}

}  // namespace

void ExplosionEffect::Awake() {
  for (size_t i = 0; i < std::size(kParts); ++i) {
    bursts_[i] = AddBurst(gameObject(), kParts[i].name, {0.0f, 0.6f, kParts[i].z}, LookOf(kParts[i], size), kParts[i].seed);
  }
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
    for (const engine::Ref<engine::ParticleSystem>& burst : bursts_) {
      engine::ParticleSystem* p = burst.Get();
      if (!p) continue;
      // Thrown from where the blast is now, in case the object moved since the last one.
      p->transform().SetLocalPosition({0.0f, 0.6f, p->transform().localPosition().z});
    }
    for (size_t i = 0; i < std::size(kParts); ++i) {
      if (engine::ParticleSystem* p = bursts_[i].Get()) p->Emit(kParts[i].count);
    }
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
