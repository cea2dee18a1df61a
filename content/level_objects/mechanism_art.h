#pragma once

#include "engine/core/component.h"
#include "engine/render/color.h"

namespace engine {
class ComponentRegistry;
}

namespace content::level_objects {

/// A swinging axe: a steel arm `length` long hanging from a pivot at the object's origin
/// and a curved double blade of `bladeSize` at its end (the object's shape sits there).
class AxeArt : public engine::Component {
 public:
  float length = 3.0f;
  float bladeSize = 1.4f;
  engine::Color color = engine::ColorFromHex(0xB8C2CF);
  float depth = -0.05f;

 protected:
  void Awake() override;
};

/// The finish truck: a flatbed `length` long with a cab in front (towards +x), ramps at
/// its tail and wheels whose turning shows. The object's origin is the middle of the bed
/// at road height, the bed's top 1.1 above it; wheels are children named "Tyre…" that the truck's Rotates turn.
class TruckArt : public engine::Component {
 public:
  float length = 8.0f;
  /// How far behind the bed its loading ramp reaches down to the road.
  float rampLength = 1.6f;
  engine::Color color = engine::ColorFromHex(0xD8452B);
  float depth = 0.05f;

 protected:
  void Awake() override;
};

/// A wheel with `spokes` spokes and a tread, radius `radius`: a truck's tyre or a turning
/// wheel of the track.
class SpokedWheelArt : public engine::Component {
 public:
  float radius = 0.8f;
  int spokes = 6;
  engine::Color color = engine::ColorFromHex(0x2B2F36);
  float depth = -0.06f;

 protected:
  void Awake() override;
};

/// The background sun: a glowing disc of `radius` with a soft halo, far behind the road.
class SunArt : public engine::Component {
 public:
  float radius = 6.0f;
  engine::Color color = engine::ColorFromHex(0xFFD257);

 protected:
  void Awake() override;
};

/// "AxeArt", "TruckArt", "SpokedWheelArt", "SunArt" for level documents.
void RegisterMechanismArt(engine::ComponentRegistry& registry);

}  // namespace content::level_objects
