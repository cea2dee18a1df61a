#pragma once

#include "engine/physics/joint2d.h"

namespace engine {

/// Allowed rotation of the connected body relative to this one, degrees from the
/// reference angle.
struct JointAngleLimits2D {
  float min = 0.0f;
  float max = 359.0f;
};

struct HingeJoint2DDef {
  Rigidbody2D* connectedBody = nullptr;
  glm::vec2 anchor{0.0f};
  glm::vec2 connectedAnchor{0.0f};
  bool autoConfigureConnectedAnchor = true;
  bool enableCollision = false;
  bool useLimits = false;
  JointAngleLimits2D limits;
  bool useMotor = false;
  JointMotor2D motor;
};

/// Pins two bodies together at the anchor and lets them turn about it, optionally limited
/// and motor driven. Limits and motor may be changed every frame.
class HingeJoint2D final : public AnchoredJoint2D {
 public:
  explicit HingeJoint2D(const HingeJoint2DDef& def = {});

  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool use);
  JointAngleLimits2D limits() const { return limits_; }
  /// A min above max is logged and swapped.
  void SetLimits(const JointAngleLimits2D& limits);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool use);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(const JointMotor2D& motor);

  /// Rotation of the connected body relative to this one since the joint was made, degrees.
  float jointAngle() const;
  /// degrees/s.
  float jointSpeed() const;
  /// Relative rotation when the joint was made, degrees.
  float referenceAngle() const;
  float GetMotorTorque(float timeStep) const;

 protected:
  b2Joint* Create(const JointBuildContext& ctx) override;
  void ConnectionChanged() override;

 private:
  bool useLimits_;
  JointAngleLimits2D limits_;
  bool useMotor_;
  JointMotor2D motor_;
  bool referenceResolved_ = false;
  float referenceAngle_ = 0.0f;  // radians
};

}  // namespace engine
