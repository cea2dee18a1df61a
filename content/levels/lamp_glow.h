#pragma once

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace content::levels {

/// A round signal lamp of `color` with a soft halo, drawn at its object. Put on the lamp
/// objects a checkpoint switches on and off, so the lit one is the one that shows.
class LampGlow : public engine::Component {
 public:
  engine::Color color = engine::ColorFromHex(0xFFD23C);
  /// Radius of the lens; the halo reaches about three times as far.
  float radius = 0.36f;

 protected:
  void Awake() override;
};

}  // namespace content::levels
