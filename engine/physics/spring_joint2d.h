#pragma once

#include "engine/physics/length_joint2d.h"

namespace engine {

struct SpringJoint2DDef {
  Rigidbody2D* connectedBody = nullptr;
  glm::vec2 anchor{0.0f};
  glm::vec2 connectedAnchor{0.0f};
  bool autoConfigureConnectedAnchor = false;
  bool enableCollision = false;
  bool autoConfigureDistance = true;  ///< rest length from the anchors when the joint is made
  float distance = 1.0f;              ///< rest length, metres
  float frequency = 1.0f;             ///< Hz; 0 or less makes it a rigid rod
  float dampingRatio = 0.0f;          ///< 0 oscillates freely, 1 settles without overshoot
};

/// A spring between the anchors. Anchors may be moved every frame (a tow hook, say).
class SpringJoint2D final : public LengthJoint2D {
 public:
  explicit SpringJoint2D(const SpringJoint2DDef& def = {});

  float frequency() const { return frequency_; }
  void SetFrequency(float hertz);
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float ratio);

 protected:
  b2Joint* Create(const JointBuildContext& ctx) override;
  void MassesChanged() override;
  void ApplyLength() override;

 private:
  float frequency_;
  float dampingRatio_;
};

}  // namespace engine
