#pragma once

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

  engine::ParticleSystem* fire() const { return fire_.Get(); }
  engine::ParticleSystem* smoke() const { return smoke_.Get(); }
  engine::ParticleSystem* debris() const { return debris_.Get(); }
  engine::GameObject* flash() const { return flash_.Get(); }
  /// Blasts shown so far.
  int blasts() const { return blasts_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  engine::Ref<engine::ParticleSystem> fire_;
  engine::Ref<engine::ParticleSystem> smoke_;
  engine::Ref<engine::ParticleSystem> debris_;
  engine::Ref<engine::GameObject> flash_;
  float age_ = 0.0f;
  int blasts_ = 0;
  bool pending_ = false;
};

}  // namespace content::levels
