#pragma once

#include "engine/physics/length_joint2d.h"

namespace engine {

struct DistanceJoint2DDef {
  Rigidbody2D* connectedBody = nullptr;
  glm::vec2 anchor{0.0f};
  glm::vec2 connectedAnchor{0.0f};
  bool autoConfigureConnectedAnchor = false;
  bool enableCollision = false;
  bool autoConfigureDistance = true;  ///< take the distance from the anchors when the joint is made
  float distance = 1.0f;              ///< metres
  bool maxDistanceOnly = false;       ///< a rope: may get shorter, never longer
};

/// Keeps the two anchors `distance` apart, as a rigid rod or (maxDistanceOnly) a rope.
class DistanceJoint2D final : public LengthJoint2D {
 public:
  explicit DistanceJoint2D(const DistanceJoint2DDef& def = {});

  bool maxDistanceOnly() const { return maxDistanceOnly_; }
  void SetMaxDistanceOnly(bool value);

 protected:
  b2Joint* Create(const JointBuildContext& ctx) override;
  void ApplyLength() override;

 private:
  bool maxDistanceOnly_;
};

}  // namespace engine
