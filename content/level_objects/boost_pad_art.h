#pragma once

#include "content/level_objects/object_art_kit.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

#include <vector>

namespace engine {
class MeshRenderer;
class ParticleSystem;
}  // namespace engine

class SpeedUp;

namespace content::level_objects {

/// A glowing boost pad on a SpeedUp: a dark plate `length` long set into the road's face
/// with a lit strip along the road, chevrons on the plate and a hologram arrow over the
/// road, all pointing the way the pad pushes. The chevrons chase towards the tip; each push
/// flashes the pad and throws sparks along the push. The object stands on the road at the
/// pad's middle.
class BoostPadArt : public engine::Component {
 public:
  float length = 4.0f;
  engine::Color color = engine::ColorFromHex(0x24D2FF);
  /// Depth of the plate: a little in front of the road's face, which it is set into.
  float depth = -0.06f;

  /// Seconds since the last flash began (large when none).
  float sinceFlash() const { return pushes_.since; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  float PushAngle() const;

  engine::Ref<SpeedUp> pad_;
  engine::Ref<engine::MeshRenderer> chevrons_;
  engine::Ref<engine::MeshRenderer> glow_;
  engine::Ref<engine::ParticleSystem> sparks_;
  engine::Ref<engine::ParticleSystem> shimmer_;
  std::vector<engine::Color> chevronRest_;
  std::vector<int> chevronOf_;  // vertex → chevron index
  std::vector<float> chevronAlpha_;  // this frame's brightness of each chevron
  std::vector<engine::Color> glowRest_;
  int chevronCount_ = 0;
  CountWatch pushes_;
  float clock_ = 0.0f;
};

}  // namespace content::level_objects
