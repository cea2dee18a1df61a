#pragma once

#include <cstdint>
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "game/level_objects/brickthorns.h"

namespace engine {
class ParticleSystem;
}

namespace content::levels {

/// A falling block drawn at its object: a cracked stone block `size` wide and high,
/// centred on the object, with a row of iron thorns under it. Dust bursts where it lands
/// hard. Copied with its block when a row is grown from its first block.
class BrickthornArt : public engine::Component, public BrickthornPart {
 public:
  glm::vec2 size{1.8f, 1.5f};
  int thorns = 3;
  /// Varies the cracks from block to block (the copies of a row each get their own).
  int seed = 1;
  engine::Color color = engine::ColorFromHex(0x8F8A83);
  engine::Color thornColor = engine::ColorFromHex(0xC9CED4);

  /// Impact speed in m/s above which a landing throws dust.
  static constexpr float kDustSpeed = 2.0f;

  engine::ParticleSystem* dust() const { return dust_.Get(); }
  void CopyTo(engine::GameObject& copy) const override;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::ParticleSystem> dust_;
};

}  // namespace content::levels
