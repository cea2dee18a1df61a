#pragma once

#include "engine/physics/joint2d.h"

namespace engine {

/// The spring a wheel rides on.
struct JointSuspension2D {
  float dampingRatio = 0.7f;  ///< 0 bounces forever, 1 settles without overshoot
  float frequency = 2.0f;     ///< Hz; 0 or less locks the wheel to the anchor (no suspension)
  float angle = 90.0f;  ///< world direction of travel in degrees when the joint is made; turns with the body after
};

struct WheelJoint2DDef {
  Rigidbody2D* connectedBody = nullptr;  ///< the wheel
  glm::vec2 anchor{0.0f};                ///< on this object (the frame), local
  glm::vec2 connectedAnchor{0.0f};       ///< on the wheel, local
  bool autoConfigureConnectedAnchor = true;
  bool enableCollision = false;
  JointSuspension2D suspension;
  bool useMotor = false;
  JointMotor2D motor;  ///< negative speed turns the wheel clockwise: forward to +x
};

/// Holds a wheel on a suspension line and optionally turns it with a motor. Put it on the
/// frame with the wheel as connected body.
class WheelJoint2D final : public AnchoredJoint2D {
 public:
  explicit WheelJoint2D(const WheelJoint2DDef& def = {});

  JointSuspension2D suspension() const { return suspension_; }
  void SetSuspension(const JointSuspension2D& suspension);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool use);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(const JointMotor2D& motor);

  /// Rotation speed of the wheel relative to the frame, degrees/s.
  float jointSpeed() const;
  /// Rotation of the wheel relative to the frame, degrees.
  float jointAngle() const;
  /// Travel along the suspension line from the anchor, metres.
  float jointTranslation() const;
  /// Speed along the suspension line, m/s.
  float jointLinearSpeed() const;
  /// Motor torque over a step of `timeStep` seconds, N·m.
  float GetMotorTorque(float timeStep) const;

 protected:
  b2Joint* Create(const JointBuildContext& ctx) override;
  void MassesChanged() override;
  void ConnectionChanged() override;

 private:
  void ApplySpring();

  JointSuspension2D suspension_;
  bool useMotor_;
  JointMotor2D motor_;
  bool axisResolved_ = false;
  glm::vec2 localAxis_{0.0f, 1.0f};
};

}  // namespace engine
