#pragma once

#include <array>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace content::levels {

/// The blast of a barrel, on the object "Prefabs/Explosion" makes: each time the object is
/// switched on, a white flash swells and fades, a fireball bursts, debris sparks fly and
/// fall, and smoke rolls up for a second or two.
class ExplosionEffect : public engine::Component {
 public:
  /// World units the fireball reaches.
  float size = 2.5f;

  static constexpr float kFlashSeconds = 0.3f;
  static constexpr const char* kTemplatePath = "Prefabs/Explosion";

  engine::ParticleSystem* smoke() const { return bursts_[0].Get(); }
  engine::ParticleSystem* fire() const { return bursts_[1].Get(); }
  engine::ParticleSystem* debris() const { return bursts_[2].Get(); }
  engine::GameObject* flash() const { return flash_.Get(); }
  /// Blasts shown so far.
  int blasts() const { return blasts_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // Smoke, fire and debris, in the order they are drawn.
  std::array<engine::Ref<engine::ParticleSystem>, 3> bursts_;
  engine::Ref<engine::GameObject> flash_;
  float age_ = 0.0f;
  int blasts_ = 0;
  bool pending_ = false;
};

}  // namespace content::levels
