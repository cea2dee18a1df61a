/*
 * Simulates particles on the CPU and turns the live ones into a single draw item of quads. Update
 * scales the frame time and hands it to Step, which ages, moves and removes particles, then works
 * out how many to emit from the rate and the bursts; CollectGeometry reads what is left. Stopping
 * ends emission and the clock, while living particles keep moving until they die or are cleared.
 * Awake has to seed the generator before the first emission.
 */
#include "engine/render/particle_system.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/render_service.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
std::shared_ptr<Material> ParticleMaterial() {
  // One per process: every system with the default look can share a batch key.
  static const std::shared_ptr<Material> m = [] {
    auto mat = Material::Create(BlendMode::Alpha, glm::vec4(1.0f), RenderService::SoftDotTexture());
    mat->name = "Particles-Default";
    mat->shader = "Particles/Alpha";
    return mat;
  }();
  return m;
}
}  // namespace

void ParticleSystem::Awake() {
  if (!material) material = ParticleMaterial();
  // Xorshift maps 0 to 0 forever, so a zero seed becomes 1.
  rng_ = randomSeed ? randomSeed : 1u;
}

void ParticleSystem::Start() {
  if (main.playOnAwake && !started_) Play();
}

float ParticleSystem::Random01() {
  // xorshift32: each system has its own stream, so effects never disturb gameplay randomness.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the result is at most (2^24 - 1) / 2^24 and stays
  // below 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

// Restarts the cycle but keeps particles still alive from an earlier run. A call while playing
// changes nothing, so it does not rewind the cycle.
void ParticleSystem::Play() {
  started_ = true;
  if (playing_) return;
  playing_ = true;
  time_ = 0.0f;
  emitDebt_ = 0.0f;
  nextBurst_ = 0;
}

void ParticleSystem::Stop(ParticleSystemStopBehavior behavior) {
  // Marks the system as started, so a Stop that comes before Start keeps playOnAwake from playing
  // it.
  started_ = true;
  playing_ = false;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Clear() { particles_.clear(); }

bool ParticleSystem::isEmitting() const { return playing_ && emission.enabled && (main.loop || time_ < main.duration); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  // At the cap the particle is dropped, not postponed: Step has already taken it off emitDebt_.
  if (static_cast<int>(particles_.size()) >= std::max(main.maxParticles, 0)) return;
  // Varies base by up to ± fraction: base 5 with fraction 0.2 gives 4 to just under 6.
  auto spread = [&](float base, float fraction) { return base * (1.0f + fraction * (Random01() * 2.0f - 1.0f)); };
  Particle p;
  glm::vec3 localPos(0.0f), localDir(0.0f, 1.0f, 0.0f);
  if (shape.enabled) {
    if (shape.shapeType == ParticleSystemShapeType::Cone) {
      const float a = glm::radians(shape.angle) * (Random01() * 2.0f - 1.0f);
      localDir = glm::vec3(-std::sin(a), std::cos(a), 0.0f);
      localPos = glm::vec3((Random01() * 2.0f - 1.0f) * shape.radius * 0.1f, 0.0f, 0.0f);
    } else {
      const float a = glm::two_pi<float>() * Random01();
      localDir = glm::vec3(std::cos(a), std::sin(a), 0.0f);
      localPos = localDir * shape.radius;
    }
  }
  const float speed = spread(main.startSpeed, main.startSpeedSpread) * main.startSpeedMultiplier;
  if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
    p.position = transform().TransformPoint(localPos);
    p.velocity = transform().TransformDirection(localDir) * speed;
  } else {
    p.position = localPos;
    p.velocity = localDir * speed;
  }
  p.age = 0.0f;
  // The floor keeps lifetime above zero, since CollectGeometry divides by it.
  p.lifetime = std::max(spread(main.startLifetime, main.startLifetimeSpread), 1e-3f);
  p.size = std::max(spread(main.startSize, main.startSizeSpread), 0.0f);
  p.color = main.startColor;
  particles_.push_back(p);
}

void ParticleSystem::Update() {
  const TimeState& t = gameObject().runtime().time();
  Step((main.useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime) * main.simulationSpeed);
}

void ParticleSystem::Simulate(float seconds) {
  // Sub-steps keep a long fast-forward as smooth as real frames.
  while (seconds > 0.0f) {
    const float dt = std::min(seconds, 1.0f / 30.0f);
    Step(dt);
    seconds -= dt;
  }
}

void ParticleSystem::Step(float dt) {
  if (dt <= 0.0f) return;
  // Age and move first so particles emitted in this step start from their origin. Most
  // systems sit idle between bursts; with nothing alive there is no gravity to work out.
  if (!particles_.empty()) {
    const glm::vec3 gravity(0.0f, -9.81f * main.gravityModifier, 0.0f);
    const glm::vec3 g = main.simulationSpace == ParticleSystemSimulationSpace::World
                            ? gravity
                            : transform().InverseTransformDirection(gravity);
    // Compacts in place: w never passes the particle being read, so survivors keep their order and
    // nothing unread is overwritten.
    size_t w = 0;
    for (Particle& p : particles_) {
      p.age += dt;
      if (p.age >= p.lifetime) continue;
      p.velocity += g * dt;
      p.position += p.velocity * dt;
      particles_[w++] = p;
    }
    particles_.resize(w);
  }

  if (!playing_) return;
  const float before = time_;
  time_ += dt;
  if (emission.enabled) {
    // A one-shot emits only up to duration: with duration 5, a step from 4.9 to 5.1 counts 0.1 s.
    const float end = main.loop ? time_ : std::min(time_, main.duration);
    const float emitting = std::max(end - before, 0.0f);
    // The part of a particle left over carries to the next step: 0.025 s at rate 100 adds 2.5, so
    // 2 are emitted and 0.5 waits.
    emitDebt_ += emitting * std::max(emission.rateOverTime, 0.0f);
    const int n = static_cast<int>(emitDebt_);
    emitDebt_ -= static_cast<float>(n);
    Emit(n);
    if (!emission.bursts.empty()) {
      // Sorts a copy, so the public list keeps its order. nextBurst_ indexes the sorted copy, so
      // editing the list mid-cycle can shift which burst comes next.
      auto bursts = emission.bursts;
      std::stable_sort(bursts.begin(), bursts.end(),
                       [](const ParticleBurst& a, const ParticleBurst& b) { return a.time < b.time; });
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= std::min(time_, main.duration)) {
        Emit(bursts[nextBurst_].count);
        ++nextBurst_;
      }
    }
  }
  if (time_ >= main.duration) {
    if (main.loop) {
      // Keeps the overshoot so cycles do not drift: 5.02 in a 5 s cycle restarts at 0.02, and the
      // bursts become due again.
      time_ = std::fmod(time_, std::max(main.duration, 1e-3f));
      nextBurst_ = 0;
    } else {
      // A finished one-shot counts as playing until its last particle dies.
      time_ = main.duration;
      if (particles_.empty()) playing_ = false;
    }
  }
}

void ParticleSystem::CollectGeometry(RenderCollector& out) {
  if (particles_.empty() || !material) return;
  vertices_.resize(particles_.size() * 4);
  indices_.resize(particles_.size() * 6);
  const bool local = main.simulationSpace == ParticleSystemSimulationSpace::Local;
  const glm::mat4 m = local ? transform().localToWorldMatrix() : glm::mat4(1.0f);
  for (size_t i = 0; i < particles_.size(); ++i) {
    const Particle& p = particles_[i];
    const float t = p.age / p.lifetime;
    float size = p.size;
    glm::vec4 color = p.color;
    if (overLifetime.enabled) {
      size *= glm::mix(1.0f, overLifetime.endSize, t);
      color *= glm::mix(glm::vec4(1.0f), overLifetime.endColor, t);
    }
    const glm::vec3 c = local ? glm::vec3(m * glm::vec4(p.position, 1.0f)) : p.position;
    const float h = size * 0.5f;
    RenderVertex* v = &vertices_[i * 4];
    // Corners are offset along the world x and y axes, so the object's rotation and scale can move
    // the centre but do not turn or resize the quad.
    v[0] = {c + glm::vec3(-h, -h, 0.0f), color, {0.0f, 1.0f}};
    v[1] = {c + glm::vec3(h, -h, 0.0f), color, {1.0f, 1.0f}};
    v[2] = {c + glm::vec3(h, h, 0.0f), color, {1.0f, 0.0f}};
    v[3] = {c + glm::vec3(-h, h, 0.0f), color, {0.0f, 0.0f}};
    const auto b = static_cast<std::uint32_t>(i * 4);
    std::uint32_t* idx = &indices_[i * 6];
    idx[0] = b;
    idx[1] = b + 1;
    idx[2] = b + 2;
    idx[3] = b;
    idx[4] = b + 2;
    idx[5] = b + 3;
  }
  DrawItem item;
  item.material = material.get();
  item.vertices = vertices_;
  item.indices = indices_;
  // The system sorts against other items as one point; its own particles stay in emission order.
  item.sortPoint = transform().position();
  item.sortingOrder = sortingOrder;
  item.layer = out.currentLayer;
  out.Add(item);
}

}  // namespace engine
