#pragma once

#include "content/levels/touch_sparks.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace content::levels {

/// A gear wheel drawn at its object: `teeth` flat-topped teeth, a rim, spokes and a hub,
/// turning at `spin` degrees per second of game time, `depth` behind the riding plane
/// (0: in it). With a `postLength` it turns on a steel girder of that length, `postAngle`
/// degrees from +x, standing behind it. Sparks fly where the player touches it.
class GearArt : public TouchSparksArt {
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

 protected:
  void Awake() override;
  void Update() override;
  /// AI riders too, like the gear itself; its trigger sparks for the player.
  bool SparksFor(const engine::GameObject* hit) const override;
  bool SparksForTrigger(const engine::GameObject* part) const override;

 private:
  engine::Ref<engine::GameObject> wheel_;
};

}  // namespace content::levels
