#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

#include <glm/vec3.hpp>

#include <vector>

namespace engine {
class GameObject;
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

namespace content::levels {

/// A little fireworks show for the finish: put it on an object that starts switched off;
/// each time the object is switched on, `rockets` rockets climb `rise` units from below it,
/// staggered, and burst around it into sparks of `color`. The whole show lasts about three
/// seconds of game time, so the finish's slow motion stretches it.
class Fireworks : public engine::Component {
 public:
  engine::Color color = engine::ColorFromHex(0xFFC83C);
  int rockets = 3;
  /// How far below the object the rockets start.
  float rise = 7.0f;
  /// Half-width of the row of bursts along x.
  float spread = 2.5f;
  /// Sparks per burst.
  int sparks = 70;
  /// Game seconds before the first rocket leaves, to stagger two shows.
  float delay = 0.0f;
  /// Varies the spark pattern between shows.
  int seed = 1;

  static constexpr float kLaunchInterval = 0.4f;
  static constexpr float kClimbSeconds = 0.55f;
  static constexpr float kSparkSeconds = 1.3f;

  /// Game seconds from the switch-on to the last spark fading.
  float ShowSeconds() const;
  /// Still climbing or sparkling.
  bool playing() const { return playing_; }
  /// Sparks and trail particles alive now.
  int LiveParticles() const;
  /// Rockets that have burst so far in this show.
  int Bursts() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  struct Rocket {
    engine::Ref<engine::GameObject> head;
    engine::Ref<engine::MeshRenderer> glow;
    engine::Ref<engine::ParticleSystem> trail;
    engine::Ref<engine::ParticleSystem> sparks;
    engine::Ref<engine::ParticleSystem> glitter;
    glm::vec3 from{0.0f}, to{0.0f};
    float launchAt = 0.0f;
    bool launched = false;
    bool burst = false;
  };
  void BuildRocket(int index);
  void Restart();

  std::vector<Rocket> rockets_;
  float clock_ = 0.0f;
  bool playing_ = false;
};

}  // namespace content::levels
