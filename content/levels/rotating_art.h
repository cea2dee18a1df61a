#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"

namespace engine {
class Animator;
class Transform;
}  // namespace engine

namespace content::levels {

/// A turning plank drawn at its object: wooden boards with iron straps from `left` to
/// `right` along x, `thickness` thick, on a bolt at the object's origin (the point it
/// turns about).
class PlankArt : public engine::Component {
 public:
  float left = -2.0f;
  float right = 2.0f;
  float thickness = 0.4f;
  engine::Color color = engine::ColorFromHex(0xA8733F);

 protected:
  void Awake() override;
};

/// A gate or trapdoor in two halves: draws the striped `leftHalf` and `rightHalf` objects
/// (each hinged on its outer end: the left one reaches `width` to its right, the right one
/// `width` to its left, `height` thick about its hinge) and adds an Animator, switched off,
/// with "Open" (one shot, `openSeconds`) then "Opened". Whoever switches the animator on
/// opens it: the halves swing `openAngle` degrees about their hinges, up when positive,
/// down (a trapdoor dropping open) when negative.
class HalvesArt : public engine::Component {
 public:
  engine::Transform* leftHalf = nullptr;
  engine::Transform* rightHalf = nullptr;
  float width = 2.0f;
  float height = 0.5f;
  float openAngle = 80.0f;
  float openSeconds = 0.8f;
  engine::Color color = engine::ColorFromHex(0xFFC21A);

  engine::Animator* animator() const { return animator_.Get(); }

 protected:
  void Awake() override;
  void Update() override;

 private:
  void Pose(float open);

  engine::Ref<engine::Animator> animator_;
  bool running_ = false;
};

}  // namespace content::levels
