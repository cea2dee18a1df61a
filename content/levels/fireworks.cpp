/*
 * Plays a short staggered rocket show each time its object is switched on. Awake builds the
 * rockets once, each a glowing head with a trail plus two spark emitters, and later shows reuse
 * them. OnEnable rewinds everything through Restart, then Update runs one shared clock against
 * each rocket's launchAt and takes it through launch, climb and burst. Flags in each Rocket make
 * the launch and the burst happen once per show, and playing_ drops when ShowSeconds has passed.
 */
#include "content/levels/fireworks.h"

#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/shapes.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cstdint>
#include <string>

namespace content::levels {
namespace {

using engine::ColorFromHex;

// The spark lifetimes vary by this fraction either way.
constexpr float kSparkSpread = 0.25f;

// A fixed scatter per show and rocket, so a replayed finish looks the same.
float Scatter(int seed, int index, int salt) {
  // The unsigned casts let a negative seed wrap harmlessly, and a different salt gives the same
  // rocket an unrelated draw.
  std::uint32_t h = static_cast<std::uint32_t>(seed) * 0x9E3779B9u ^ static_cast<std::uint32_t>(index) * 0x85EBCA6Bu ^
                    static_cast<std::uint32_t>(salt) * 0xC2B2AE35u;
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  // Only the low 16 bits are used: 0 maps to -1 and 65535 to 1.
  return static_cast<float>(h & 0xFFFFu) / 65535.0f * 2.0f - 1.0f;
}

// A particle system on a fresh child, configured before it wakes so its seed takes.
engine::ParticleSystem* Emitter(engine::GameObject& parent, const std::string& name, glm::vec3 at, std::uint32_t seed) {
  engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
  go->transform().SetLocalPosition(at);
  // Still switched off on return, so the caller can finish its own settings; it must then call
  // SetActive(true) itself.
  go->SetActive(false);
  auto* p = go->AddComponent<engine::ParticleSystem>();
  p->material = SparkMaterial();
  p->randomSeed = seed;
  p->main.playOnAwake = false;
  p->main.loop = false;
  // No steady stream: particles come from Emit alone unless the caller sets a rate, as the trail
  // does.
  p->emission.rateOverTime = 0.0f;
  p->overLifetime.enabled = true;
  return p;
}

// Quick start and soft stop: 0.5 gives 0.75. Input outside 0..1 is clamped.
float EaseOut(float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  return 1.0f - (1.0f - t) * (1.0f - t);
}

}  // namespace

float Fireworks::ShowSeconds() const {
  const int n = std::max(rockets, 0);
  if (n == 0) return 0.0f;
  return delay + static_cast<float>(n - 1) * kLaunchInterval + kClimbSeconds + kSparkSeconds * (1.0f + kSparkSpread);
}

int Fireworks::LiveParticles() const {
  int n = 0;
  for (const Rocket& r : rockets_) {
    for (const auto& ps : {r.trail, r.sparks, r.glitter}) {
      if (const engine::ParticleSystem* p = ps.Get()) n += p->particleCount();
    }
  }
  return n;
}

// The burst flags survive both the end of the show and OnDisable; Restart clears them, so the
// count can be read until the next switch-on.
int Fireworks::Bursts() const {
  return static_cast<int>(std::count_if(rockets_.begin(), rockets_.end(), [](const Rocket& r) { return r.burst; }));
}

void Fireworks::Awake() {
  // The list gets its final size before any rocket is built, because BuildRocket reads that size
  // for its spacing and holds a reference into the list.
  const int n = std::clamp(rockets, 0, 12);
  rockets_.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) BuildRocket(i);
}

void Fireworks::BuildRocket(int i) {
  Rocket& r = rockets_[static_cast<size_t>(i)];
  const int n = static_cast<int>(rockets_.size());
  // Bursts in a row across `spread`, each nudged a little, launched out of order so the row
  // does not fill from one end.
  const float across = n == 1 ? 0.0f : -1.0f + 2.0f * static_cast<float>(i) / static_cast<float>(n - 1);
  // With three rockets and a spread of 2.5 the bursts sit near x = -2.5, 0 and 2.5, each up to 0.6
  // off. A lone rocket takes the middle, which also avoids dividing by n - 1 = 0.
  r.to = glm::vec3(across * spread + Scatter(seed, i, 1) * 0.6f, Scatter(seed, i, 2) * 1.0f, 0.0f);
  r.from = glm::vec3(r.to.x * 0.7f + Scatter(seed, i, 3) * 0.4f, -rise, 0.0f);
  // Shifts the order by half the row: of three rockets, the last leaves first, then the first,
  // then the middle one. Launch times are fixed here, so a later change to delay does not move
  // them.
  const int order = (i + n / 2) % std::max(n, 1);
  r.launchAt = delay + static_cast<float>(order) * kLaunchInterval;

  // Shades of one colour per show, so two shows side by side stay easy to tell apart.
  const engine::Color tint = Mix(color, ColorFromHex(0xFFFFFF), 0.25f * static_cast<float>(i % 3));
  // The three emitters of a rocket take base, base + 17 and base + 31, so they do not share a
  // pattern.
  const auto base = static_cast<std::uint32_t>(seed) * 7919u + static_cast<std::uint32_t>(i) * 104729u + 1u;

  // The rocket: a hot dot that climbs with a short trail of embers below it.
  engine::GameObject* head = engine::GameObject::Create("Rocket" + std::to_string(i), &gameObject().transform());
  head->transform().SetLocalPosition(r.from);
  auto* glow = head->AddComponent<engine::MeshRenderer>();
  glow->mesh = engine::Mesh::Create(gameObject().name + "/RocketGlow");
  glow->material = GlowMaterial();
  engine::shapes::AddCircle(*glow->mesh, {0.0f, 0.0f}, 0.28f, ColorFromHex(0xFFB050, 0.45f), 16, 0.0f);
  engine::shapes::AddCircle(*glow->mesh, {0.0f, 0.0f}, 0.12f, ColorFromHex(0xFFF6D8, 1.0f), 12, -0.01f);
  glow->SetEnabled(false);
  r.head = head;
  r.glow = glow;

  engine::ParticleSystem* trail = Emitter(*head, "Trail", {0.0f, 0.0f, 0.0f}, base);
  // The cone points down the climb.
  trail->transform().SetLocalEulerAngles(glm::vec3(0.0f, 0.0f, 180.0f));
  // World space leaves the embers where they were shed; in local space they would climb along with
  // the head.
  trail->main.simulationSpace = engine::ParticleSystemSimulationSpace::World;
  trail->main.loop = true;
  trail->main.startLifetime = 0.35f;
  trail->main.startLifetimeSpread = 0.3f;
  trail->main.startSpeed = 0.8f;
  trail->main.startSpeedSpread = 0.5f;
  trail->main.startSize = 0.24f;
  trail->main.startColor = ColorFromHex(0xFFE2A0, 0.9f);
  trail->main.gravityModifier = 0.1f;
  trail->emission.rateOverTime = 70.0f;
  trail->shape.angle = 12.0f;
  trail->shape.radius = 0.05f;
  trail->overLifetime.endColor = glm::vec4(1.0f, 0.55f, 0.25f, 0.0f);
  trail->overLifetime.endSize = 0.4f;
  trail->gameObject().SetActive(true);
  r.trail = trail;

  engine::ParticleSystem* burst = Emitter(gameObject(), "Burst" + std::to_string(i), r.to, base + 17u);
  burst->shape.shapeType = engine::ParticleSystemShapeType::Circle;
  burst->shape.radius = 0.05f;
  burst->main.startLifetime = kSparkSeconds;
  // ShowSeconds counts on this same lifetime and spread. Change them here alone and playing_ would
  // no longer match the last spark.
  burst->main.startLifetimeSpread = kSparkSpread;
  burst->main.startSpeed = 6.0f;
  burst->main.startSpeedSpread = 0.35f;
  burst->main.startSize = 0.34f;
  burst->main.startSizeSpread = 0.3f;
  burst->main.startColor = tint;
  burst->main.gravityModifier = 0.25f;
  // Room for one full burst; the floor of 1 covers a zero or negative spark count.
  burst->main.maxParticles = std::max(sparks, 1);
  burst->overLifetime.endColor = glm::vec4(1.0f, 0.85f, 0.7f, 0.0f);
  burst->overLifetime.endSize = 0.35f;
  burst->gameObject().SetActive(true);
  r.sparks = burst;

  engine::ParticleSystem* glitter = Emitter(gameObject(), "Glitter" + std::to_string(i), r.to, base + 31u);
  glitter->shape.shapeType = engine::ParticleSystemShapeType::Circle;
  glitter->shape.radius = 0.1f;
  // Shorter than the main sparks, at most 1.3 * 0.8 * 1.25 = 1.3 seconds, so the glitter never
  // decides when the show ends.
  glitter->main.startLifetime = kSparkSeconds * 0.8f;
  glitter->main.startLifetimeSpread = kSparkSpread;
  glitter->main.startSpeed = 3.2f;
  glitter->main.startSpeedSpread = 0.5f;
  glitter->main.startSize = 0.16f;
  glitter->main.startSizeSpread = 0.4f;
  glitter->main.startColor = ColorFromHex(0xFFF3C8);
  glitter->main.gravityModifier = 0.15f;
  glitter->overLifetime.endColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.0f);
  glitter->overLifetime.endSize = 0.6f;
  glitter->gameObject().SetActive(true);
  r.glitter = glitter;
}

void Fireworks::OnEnable() { Restart(); }

void Fireworks::OnDisable() {
  playing_ = false;
  for (Rocket& r : rockets_) {
    for (const auto& ps : {r.trail, r.sparks, r.glitter}) {
      if (engine::ParticleSystem* p = ps.Get()) p->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
  }
}

// Puts every rocket back at its start with no particles left over, so a show cut short replays
// from the beginning. With no rockets playing_ stays false and Update does nothing.
void Fireworks::Restart() {
  clock_ = 0.0f;
  playing_ = !rockets_.empty();
  for (Rocket& r : rockets_) {
    r.launched = false;
    r.burst = false;
    if (engine::GameObject* head = r.head.Get()) head->transform().SetLocalPosition(r.from);
    if (engine::MeshRenderer* glow = r.glow.Get()) glow->SetEnabled(false);
    for (const auto& ps : {r.trail, r.sparks, r.glitter}) {
      if (engine::ParticleSystem* p = ps.Get()) p->Stop(engine::ParticleSystemStopBehavior::StopEmittingAndClear);
    }
  }
}

void Fireworks::Update() {
  if (!playing_) return;
  clock_ += gameObject().runtime().time().deltaTime;
  for (Rocket& r : rockets_) {
    const float t = clock_ - r.launchAt;
    if (t < 0.0f || r.burst) continue;
    // Not tied to the climb test below: after a long frame a rocket can launch and burst in the
    // same Update.
    if (!r.launched) {
      r.launched = true;
      if (engine::MeshRenderer* glow = r.glow.Get()) glow->SetEnabled(true);
      if (engine::ParticleSystem* trail = r.trail.Get()) trail->Play();
    }
    if (t < kClimbSeconds) {
      // Fast off the pad, slowing toward the top, with a slight lean out.
      const float p = EaseOut(t / kClimbSeconds);
      glm::vec3 at = glm::mix(r.from, r.to, p);
      // Height follows p but x follows p * p, which bends the path: halfway through the climb p is
      // 0.75, while x has covered only about 0.56 of its way.
      at.x = glm::mix(r.from.x, r.to.x, p * p);
      if (engine::GameObject* head = r.head.Get()) head->transform().SetLocalPosition(at);
      continue;
    }
    r.burst = true;
    if (engine::GameObject* head = r.head.Get()) head->transform().SetLocalPosition(r.to);
    if (engine::MeshRenderer* glow = r.glow.Get()) glow->SetEnabled(false);
    // Unlike Restart, this does not ask for the embers to be cleared.
    if (engine::ParticleSystem* trail = r.trail.Get()) trail->Stop();
    if (engine::ParticleSystem* p = r.sparks.Get()) p->Emit(std::max(sparks, 0));
    if (engine::ParticleSystem* p = r.glitter.Get()) p->Emit(std::max(sparks / 2, 0));
  }
  if (clock_ >= ShowSeconds()) playing_ = false;
}

}  // namespace content::levels
