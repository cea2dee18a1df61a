#pragma once

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace content::levels {

/// The checkpoint's arch, drawn at a RevivePoint: two striped posts `width` apart on the
/// ground, a crossbar above the lamp and the dark housing the lamp shines from. The
/// RevivePoint object floats at the respawn height, so the ground is `footY` below it; the
/// lamp (the GreenLight / YellowLight children) hangs at `lampY`. The arch stands `depth`
/// behind the riding plane; put the lamps at the same depth.
class CheckpointPost : public engine::Component {
 public:
  float width = 2.6f;
  float footY = -1.5f;
  float lampY = 4.5f;
  float depth = 0.8f;
  engine::Color postColor = engine::ColorFromHex(0xF2F2F2);
  engine::Color stripeColor = engine::ColorFromHex(0xFF8A1E);

 protected:
  void Awake() override;
};

}  // namespace content::levels
