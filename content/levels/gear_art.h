#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace content::levels {

/// A gear wheel drawn at its object: `teeth` flat-topped teeth, a rim, spokes and a hub,
/// turning at `spin` degrees per second of game time, `depth` behind the riding plane
/// (0: in it). With a `postLength` it turns on a steel girder of that length, `postAngle`
/// degrees from +x, standing behind it. Sparks fly where the player touches it.
class GearArt : public engine::Component {
 public:
  float radius = 2.2f;
  int teeth = 12;
  int spokes = 5;
  float spin = 120.0f;
  float depth = 0.0f;
  float postLength = 0.0f;
  float postAngle = 270.0f;
  engine::Color color = engine::ColorFromHex(0xC98F2B);
  engine::Color darkColor = engine::ColorFromHex(0x6B4A14);

  engine::GameObject* wheel() const { return wheel_.Get(); }
  engine::ParticleSystem* sparks() const { return sparks_.Get(); }

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::GameObject> wheel_;
  engine::Ref<engine::ParticleSystem> sparks_;
};

}  // namespace content::levels
