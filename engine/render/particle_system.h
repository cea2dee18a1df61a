#pragma once

#include "engine/render/renderer.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

namespace engine {

enum class ParticleSystemSimulationSpace { Local, World };
enum class ParticleSystemShapeType {
  Cone,    ///< from a point, within `angle` of the object's up (+y) axis
  Circle,  ///< from a circle of `radius` in the xy plane, outwards
};
enum class ParticleSystemStopBehavior { StopEmitting, StopEmittingAndClear };

/// A one-off emission `time` seconds into each cycle of the system.
struct ParticleBurst {
  float time = 0.0f;
  int count = 10;
};

/// Emits, moves and draws camera-facing particles in its object's xy plane, all of one
/// system in one draw. Simulated in Update; drawn in the Render phase.
class ParticleSystem final : public Renderer {
 public:
  struct MainModule {
    float duration = 5.0f;  ///< seconds per cycle
    bool loop = true;
    bool playOnAwake = true;
    float startLifetime = 5.0f;      ///< seconds
    float startLifetimeSpread = 0.0f;  ///< ± fraction of startLifetime chosen per particle
    float startSpeed = 5.0f;         ///< world units per second
    float startSpeedSpread = 0.0f;   ///< ± fraction of startSpeed
    /// Multiplies startSpeed at emission; game code changes it while playing.
    float startSpeedMultiplier = 1.0f;
    float startSize = 1.0f;          ///< world units
    float startSizeSpread = 0.0f;    ///< ± fraction of startSize
    glm::vec4 startColor{1.0f};
    /// Multiplies gravity (9.81 units/s² down the world y axis).
    float gravityModifier = 0.0f;
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    int maxParticles = 1000;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
  };
  struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10.0f;  ///< particles per second
    std::vector<ParticleBurst> bursts;
  };
  struct ShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25.0f;   ///< half-angle of the cone, degrees
    float radius = 1.0f;   ///< world units: circle radius, or cone base jitter
  };
  struct OverLifetime {
    bool enabled = false;
    glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};  ///< multiplies startColor at death, blended in linearly
    float endSize = 1.0f;                        ///< multiplies startSize at death
  };

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  OverLifetime overLifetime;
  std::uint32_t randomSeed = 12345;

  void Play();
  void Stop(ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  /// Removes every live particle; playing continues.
  void Clear();
  /// Emits `count` particles now, playing or not.
  void Emit(int count);
  /// Advances the simulation by `seconds` as if that much time had passed.
  void Simulate(float seconds);

  bool isPlaying() const { return playing_; }
  /// Playing and inside an emitting part of its cycle.
  bool isEmitting() const;
  bool isStopped() const { return !playing_ && particles_.empty(); }
  /// Playing, or still showing particles.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  /// Seconds into the current cycle.
  float time() const { return time_; }

  struct Particle {
    glm::vec3 position;  ///< world or local, by simulationSpace
    glm::vec3 velocity;
    float age;
    float lifetime;
    float size;
    glm::vec4 color;
  };
  const std::vector<Particle>& particles() const { return particles_; }

  void CollectGeometry(RenderCollector& out) override;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void Step(float dt);
  void EmitOne();
  float Random01();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool started_ = false;
  float time_ = 0.0f;
  float emitDebt_ = 0.0f;
  size_t nextBurst_ = 0;
  std::uint32_t rng_ = 0;
  std::vector<RenderVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace engine
