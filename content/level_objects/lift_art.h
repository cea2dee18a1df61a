#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

namespace engine {
class GameObject;
}  // namespace engine

namespace content::level_objects {

/// Two steel guide rails standing `width` apart from `bottom` to `height` above the
/// object, with cross braces and bolts: what a lift or a rising step runs in. Put it on an
/// object that does not move (the lift's own object, or a frame around a rising step).
class LiftRails : public engine::Component {
 public:
  float width = 5.4f;
  float height = 8.0f;
  float bottom = -0.6f;
  engine::Color color = engine::ColorFromHex(0x5C6675);
  float depth = 0.5f;

 protected:
  void Awake() override;
};

/// A steel platform `width` wide and `thickness` deep with hazard stripes on its face and
/// a roller at each end where it runs in its rails. The object's origin is the middle of
/// its top, where the bike stands.
class LiftPlatformArt : public engine::Component {
 public:
  float width = 5.0f;
  float thickness = 0.4f;
  engine::Color stripeColor = engine::ColorFromHex(0xFFC61A);
  /// In front of the road's face: a platform level with the road shows in it.
  float depth = -0.05f;

 protected:
  void Awake() override;
};

/// A toothed gear wheel of `radius` with `teeth` teeth, a hub and spokes, so its turning
/// shows. Drawn at its object, which a moving platform turns.
class PlatformGearArt : public engine::Component {
 public:
  float radius = 0.9f;
  int teeth = 12;
  engine::Color color = engine::ColorFromHex(0x8C96A6);
  /// In front of the road's face, like the platform it drives.
  float depth = -0.08f;

 protected:
  void Awake() override;
};

/// A heavy stone block `size` across with a bevelled face and cracks: what a rising object
/// lifts and drops. The object's origin is its middle.
class RisingBlockArt : public engine::Component {
 public:
  float size = 2.0f;
  engine::Color color = engine::ColorFromHex(0x8D8478);
  float depth = 0.0f;

 protected:
  void Awake() override;
};

}  // namespace content::level_objects
