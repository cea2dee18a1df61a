#pragma once

#include "content/level_objects/object_art_kit.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

#include <glm/vec2.hpp>

#include <vector>

namespace engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

class ChangeBikeRotation;
class ChangeFrontWheelForcePoint;
class TestBridge;

namespace content::level_objects {

/// The lift zone on a TestBridge: a column of rising air `size` (width, height) standing
/// on the road at the object, faintly lit, with chevrons drifting up it and motes carried
/// along; it brightens while it is lifting the bike.
class LiftZoneArt : public engine::Component {
 public:
  glm::vec2 size{4.0f, 8.0f};
  engine::Color color = engine::ColorFromHex(0x7CF5FF);
  float depth = 0.4f;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::Ref<TestBridge> zone_;
  engine::Ref<engine::MeshRenderer> chevrons_;
  std::vector<glm::vec3> chevronRest_;
  std::vector<engine::Color> chevronColors_;
  engine::Ref<engine::ParticleSystem> motes_;
  CountWatch steps_;
  float lit_ = 0.0f;
  float clock_ = 0.0f;
};

/// A forced-lean zone on a ChangeBikeRotation (a turning arrow, clockwise for lean forward)
/// or a ChangeFrontWheelForcePoint (a wheel pressed down): a band `size` wide and high
/// standing on the road at the object, edged with dashes, its sign glowing above the road.
/// The sign lights up while the bike is inside.
class LeanZoneArt : public engine::Component {
 public:
  glm::vec2 size{6.0f, 6.0f};
  /// Left at its default, the zone takes amber for lean forward, violet for lean back and
  /// green for the front-wheel zone.
  engine::Color color{0.0f};
  float depth = 0.45f;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  bool Holding();

  engine::Ref<ChangeBikeRotation> lean_;
  engine::Ref<ChangeFrontWheelForcePoint> front_;
  engine::Ref<engine::MeshRenderer> sign_;
  std::vector<engine::Color> signRest_;
  float lit_ = 0.0f;
  float clock_ = 0.0f;
};

}  // namespace content::level_objects
