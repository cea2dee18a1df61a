#pragma once

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

namespace engine {
class ParticleSystem;
}

namespace content::levels {

/// A stone column drawn at its object: `width` wide, its capital at the object's origin
/// and its shaft of stacked blocks `height` down from there, `depth` behind the riding
/// plane so the ground in front hides what is still buried. While it moves it sheds dust
/// at the height where it started (the ground it breaks through).
class StoneColumnArt : public engine::Component {
 public:
  float width = 2.2f;
  float height = 8.0f;
  float depth = 0.1f;
  engine::Color color = engine::ColorFromHex(0xB8A286);

  engine::ParticleSystem* dust() const { return dust_.Get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::ParticleSystem> dust_;
  glm::vec3 last_{0.0f};
  glm::vec3 ground_{0.0f};
  bool placed_ = false;
};

/// A boulder drawn at its object (it rolls with its body): a lumpy grey rock of `radius`
/// with cracks and a lighter face. Dust bursts where it lands hard.
class BoulderArt : public engine::Component {
 public:
  float radius = 1.2f;
  int seed = 3;
  engine::Color color = engine::ColorFromHex(0x8B8178);

  static constexpr float kDustSpeed = 2.0f;

  engine::ParticleSystem* dust() const { return dust_.Get(); }

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::ParticleSystem> dust_;
};

}  // namespace content::levels
