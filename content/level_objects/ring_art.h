#pragma once

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace content::level_objects {

/// The rolling ring: a thick tyre-like hoop of `radius` with a striped rim and four
/// spokes to a hub, so its roll shows. Put it on the ring's own body object; its origin is
/// the ring's centre.
class RollingRingArt : public engine::Component {
 public:
  float radius = 1.0f;
  float thickness = 0.24f;
  engine::Color color = engine::ColorFromHex(0xF4511E);
  float depth = 0.0f;

 protected:
  void Awake() override;
};

}  // namespace content::level_objects
