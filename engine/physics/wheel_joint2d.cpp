/*
 * Joins a wheel to a frame with a Box2D wheel joint that lets it turn, travel along one axis on a
 * spring and be driven by a motor. The setters store their value first and then update a live
 * joint if there is one, so values set earlier are used when Create runs. A changed suspension
 * angle marks the joint dirty instead. Angles are degrees here and radians in Box2D.
 */
#include "engine/physics/wheel_joint2d.h"

#include <cmath>

#include "engine/physics/physics_world.h"

namespace engine {
namespace {

b2WheelJoint* AsWheel(b2Joint* j) { return static_cast<b2WheelJoint*>(j); }

}  // namespace

WheelJoint2D::WheelJoint2D(const WheelJoint2DDef& def)
    : AnchoredJoint2D(def.connectedBody, def.enableCollision, def.anchor, def.connectedAnchor,
                      def.autoConfigureConnectedAnchor),
      suspension_(def.suspension),
      useMotor_(def.useMotor),
      motor_(def.motor) {}

b2Joint* WheelJoint2D::Create(const JointBuildContext& ctx) {
  b2WheelJointDef d;
  d.bodyA = ctx.bodyA;
  d.bodyB = ctx.bodyB;
  d.collideConnected = ctx.collideConnected;
  glm::vec2 la, lb;
  ResolveAnchors(ctx, la, lb);
  d.localAnchorA = ToB2(la);
  d.localAnchorB = ToB2(lb);
  // The axis is taken from world space once and then kept in bodyA's local space, so a rebuild
  // after the frame has tilted doesn't shift it. With angle 90 on a frame turned by 90 degrees,
  // world (0,1) becomes local (1,0).
  if (!axisResolved_) {
    const float a = DegToRad(suspension_.angle);
    localAxis_ = ToGlm(ctx.bodyA->GetLocalVector(b2Vec2(std::cos(a), std::sin(a))));
    axisResolved_ = true;
  }
  d.localAxisA = ToB2(glm::normalize(localAxis_));
  d.enableMotor = useMotor_;
  d.motorSpeed = DegToRad(motor_.motorSpeed);
  // Box2D applies the limit in both directions, as plus or minus this torque, so it must not be
  // negative.
  d.maxMotorTorque = std::max(0.0f, motor_.maxMotorTorque);
  if (suspension_.frequency > 0.0f) {
    b2LinearStiffness(d.stiffness, d.damping, suspension_.frequency, suspension_.dampingRatio, ctx.bodyA, ctx.bodyB);
  } else {
    d.stiffness = 0.0f;
    d.damping = 0.0f;
    // Without a spring, a limit of zero width holds the wheel at the anchor while it can still
    // turn.
    d.enableLimit = true;
    d.lowerTranslation = d.upperTranslation = 0.0f;
  }
  return ctx.world.CreateJoint(&d);
}

void WheelJoint2D::ApplySpring() {
  b2WheelJoint* j = AsWheel(joint());
  if (!j) return;
  if (suspension_.frequency > 0.0f) {
    float stiffness = 0.0f, damping = 0.0f;
    b2LinearStiffness(stiffness, damping, suspension_.frequency, suspension_.dampingRatio, j->GetBodyA(),
                      j->GetBodyB());
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
    // A zero-width limit left on from the locked state would keep the spring from moving.
    j->EnableLimit(false);
  } else {
    j->SetStiffness(0.0f);
    j->SetDamping(0.0f);
    j->SetLimits(0.0f, 0.0f);
    j->EnableLimit(true);
  }
  WakeBodies();
}

void WheelJoint2D::SetSuspension(const JointSuspension2D& suspension) {
  // Must be compared before the old suspension is overwritten.
  const bool turned = suspension.angle != suspension_.angle;
  suspension_ = suspension;
  if (turned) {
    axisResolved_ = false;
    MarkDirty();
  } else {
    ApplySpring();
  }
}

void WheelJoint2D::SetUseMotor(bool use) {
  useMotor_ = use;
  if (b2WheelJoint* j = AsWheel(joint())) j->EnableMotor(use);
}

void WheelJoint2D::SetMotor(const JointMotor2D& motor) {
  motor_ = motor;
  if (b2WheelJoint* j = AsWheel(joint())) {
    j->SetMotorSpeed(DegToRad(motor.motorSpeed));
    j->SetMaxMotorTorque(std::max(0.0f, motor.maxMotorTorque));
  }
}

float WheelJoint2D::jointSpeed() const {
  const b2WheelJoint* j = AsWheel(joint());
  return j ? RadToDeg(j->GetJointAngularSpeed()) : 0.0f;
}

float WheelJoint2D::jointAngle() const {
  const b2WheelJoint* j = AsWheel(joint());
  return j ? RadToDeg(j->GetJointAngle()) : 0.0f;
}

float WheelJoint2D::jointTranslation() const {
  const b2WheelJoint* j = AsWheel(joint());
  return j ? j->GetJointTranslation() : 0.0f;
}

float WheelJoint2D::jointLinearSpeed() const {
  const b2WheelJoint* j = AsWheel(joint());
  return j ? j->GetJointLinearSpeed() : 0.0f;
}

float WheelJoint2D::GetMotorTorque(float timeStep) const {
  const b2WheelJoint* j = AsWheel(joint());
  // Box2D wants the inverse step, so 0.02 s is passed as 50; a step of zero or less returns 0
  // instead of dividing.
  return j && timeStep > 0.0f ? j->GetMotorTorque(1.0f / timeStep) : 0.0f;
}

// The spring's stiffness depends on the bodies' masses and has to follow them to keep its
// frequency.
void WheelJoint2D::MassesChanged() { ApplySpring(); }

void WheelJoint2D::ConnectionChanged() { AnchoredJoint2D::ConnectionChanged(); }

}  // namespace engine
