#pragma once

#include "content/levels/touch_sparks.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace content::levels {

/// A circular saw drawn at its object: a steel disc of `teeth` slanted teeth, a groove,
/// vent holes and a red hub, spinning at `spin` degrees per second of game time
/// (negative: clockwise, the way a blade cuts towards a rider coming from the left). With a
/// `postLength` it hangs on a dark arm, `postAngle` degrees from +x, standing `depth`
/// behind the blade. Sparks fly where the player touches it.
class SawBladeArt : public TouchSparksArt {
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

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<engine::GameObject> blade_;
};

}  // namespace content::levels
