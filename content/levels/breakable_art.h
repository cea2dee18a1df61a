#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

class ImpactPuff;
class WoodBridge;

namespace engine {
class ComponentRegistry;
class ParticleSystem;
}  // namespace engine

namespace content::levels {

/// A log lying along the object's x axis, `length` × `radius` × 2, centred on the origin:
/// bark, a lighter cut face with rings at the right end.
class LogArt : public engine::Component {
 public:
  float length = 3.0f;
  float radius = 0.3f;
  engine::Color color = engine::ColorFromHex(0x7A4A26);

 protected:
  void Awake() override;
};

/// A wooden barrel standing on its centre, `radius` wide each way: staves, two iron hoops;
/// `keg` draws a shiny beer keg instead.
class WoodenBarrelArt : public engine::Component {
 public:
  float radius = 0.6f;
  bool keg = false;
  engine::Color color = engine::ColorFromHex(0xA8692F);

 protected:
  void Awake() override;
};

/// The planks of the WoodBridge on the same object, drawn on each plank as it is laid (so
/// they fall with it), and the two anchor posts.
class BridgeArt : public engine::Component {
 public:
  engine::Color color = engine::ColorFromHex(0xB07A45);

 protected:
  void Start() override;
};

/// A crowd behind a barrier: heads and raised arms in a row `width` wide.
class CrowdArt : public engine::Component {
 public:
  float width = 6.0f;
  int seed = 7;

 protected:
  void Awake() override;
};

/// The pooled puff's look: at each hand-out, a burst of its prop's material (a water
/// splash, wood chips, metal sparks, stone grit, dust for anything else).
class ImpactPuffArt : public engine::Component {
 public:
  engine::ParticleSystem* burst(int material) const;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<ImpactPuff> puff_;
  engine::Ref<engine::ParticleSystem> water_, wood_, metal_, stone_, dust_;
  int seen_ = 0;
};

void RegisterBreakableArt(engine::ComponentRegistry& registry);
/// "Prefabs/ImpactPuff".
void RegisterBreakableTemplates();

}  // namespace content::levels
