#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

class Barrel;

namespace engine {
class GameObject;
}

namespace content::levels {

/// An oil drum drawn on child objects of its object: a red body `width` × `height`
/// standing on the object's origin, steel bands, a rim and a yellow warning label. While
/// the fuse of the Barrel at or above it burns, the drum flashes, faster and faster as the
/// blow comes; the barrel hides the pieces when it blows.
class BarrelArt : public engine::Component {
 public:
  float width = 1.4f;
  float height = 1.9f;
  engine::Color color = engine::ColorFromHex(0xD32F22);
  engine::Color bandColor = engine::ColorFromHex(0x3A2C28);

  /// Flashes per second when the fuse is nearly out.
  static constexpr float kFastestFlash = 12.0f;

  engine::GameObject* flash() const { return flash_.Get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<Barrel> barrel_;
  engine::Ref<engine::GameObject> flash_;
  float phase_ = 0.0f;
};

}  // namespace content::levels
