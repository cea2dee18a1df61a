#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

namespace content::levels {

/// A circular saw drawn at its object: a steel disc of `teeth` slanted teeth, a groove,
/// vent holes and a red hub, spinning at `spin` degrees per second of game time
/// (negative: clockwise, the way a blade cuts towards a rider coming from the left). With a
/// `postLength` it hangs on a dark arm, `postAngle` degrees from +x, standing `depth`
/// behind the blade. Sparks fly where the player touches it.
class SawBladeArt : public engine::Component {
 public:
  float radius = 1.6f;
  int teeth = 18;
  float spin = -540.0f;
  float postLength = 0.0f;
  float postAngle = 90.0f;
  float depth = 0.3f;
  engine::Color color = engine::ColorFromHex(0xC7CCD3);
  engine::Color hubColor = engine::ColorFromHex(0xD8342B);

  engine::GameObject* blade() const { return blade_.Get(); }
  engine::ParticleSystem* sparks() const { return sparks_.Get(); }

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::GameObject> blade_;
  engine::Ref<engine::ParticleSystem> sparks_;
};

}  // namespace content::levels
