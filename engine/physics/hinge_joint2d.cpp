/*
 * Drives a Box2D revolute joint from settings held in degrees, and reads its angle, speed and
 * motor torque back. Setters store the value before passing it to the live joint, if there is one,
 * so a rebuild through Create starts from the same settings. The reference angle is the exception
 * to the degrees: it stays in radians, is captured by the first Create and lasts until
 * ConnectionChanged drops it.
 */
#include "engine/physics/hinge_joint2d.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

b2RevoluteJoint* AsRevolute(b2Joint* j) { return static_cast<b2RevoluteJoint*>(j); }

// Box2D requires lower <= upper, so 30 to -10 becomes -10 to 30. The text in who lands right
// behind the class name in the log, so it is either empty or starts with a space.
JointAngleLimits2D Ordered(JointAngleLimits2D l, const char* who) {
  if (l.min > l.max) {
    Log::Warningf("HingeJoint2D{}: limit min {} is above max {}; swapped", who, l.min, l.max);
    std::swap(l.min, l.max);
  }
  return l;
}

}  // namespace

HingeJoint2D::HingeJoint2D(const HingeJoint2DDef& def)
    : AnchoredJoint2D(def.connectedBody, def.enableCollision, def.anchor, def.connectedAnchor,
                      def.autoConfigureConnectedAnchor),
      useLimits_(def.useLimits),
      limits_(Ordered(def.limits, "")),
      useMotor_(def.useMotor),
      motor_(def.motor) {}

b2Joint* HingeJoint2D::Create(const JointBuildContext& ctx) {
  b2RevoluteJointDef d;
  d.bodyA = ctx.bodyA;
  d.bodyB = ctx.bodyB;
  d.collideConnected = ctx.collideConnected;
  glm::vec2 la, lb;
  ResolveAnchors(ctx, la, lb);
  d.localAnchorA = ToB2(la);
  d.localAnchorB = ToB2(lb);
  // Fixed once, so rebuilding after an anchor change does not move the limits.
  if (!referenceResolved_) {
    // With body A at 10 degrees and body B at 40 this stores 30 degrees in radians, and the joint
    // reads angle 0 in that pose.
    referenceAngle_ = ctx.bodyB->GetAngle() - ctx.bodyA->GetAngle();
    referenceResolved_ = true;
  }
  d.referenceAngle = referenceAngle_;
  d.enableLimit = useLimits_;
  d.lowerAngle = DegToRad(limits_.min);
  d.upperAngle = DegToRad(limits_.max);
  d.enableMotor = useMotor_;
  d.motorSpeed = DegToRad(motor_.motorSpeed);
  d.maxMotorTorque = std::max(0.0f, motor_.maxMotorTorque);
  return ctx.world.CreateJoint(&d);
}

void HingeJoint2D::SetUseLimits(bool use) {
  useLimits_ = use;
  if (b2RevoluteJoint* j = AsRevolute(joint())) j->EnableLimit(use);
}

void HingeJoint2D::SetLimits(const JointAngleLimits2D& limits) {
  // The temporary string lives until the whole statement ends, so its c_str() stays valid during
  // Ordered.
  limits_ = Ordered(limits, isActiveAndEnabled() ? (" on '" + gameObject().name + "'").c_str() : "");
  if (b2RevoluteJoint* j = AsRevolute(joint())) j->SetLimits(DegToRad(limits_.min), DegToRad(limits_.max));
}

void HingeJoint2D::SetUseMotor(bool use) {
  useMotor_ = use;
  if (b2RevoluteJoint* j = AsRevolute(joint())) j->EnableMotor(use);
}

void HingeJoint2D::SetMotor(const JointMotor2D& motor) {
  motor_ = motor;
  if (b2RevoluteJoint* j = AsRevolute(joint())) {
    j->SetMotorSpeed(DegToRad(motor.motorSpeed));
    j->SetMaxMotorTorque(std::max(0.0f, motor.maxMotorTorque));
  }
}

float HingeJoint2D::jointAngle() const {
  const b2RevoluteJoint* j = AsRevolute(joint());
  return j ? RadToDeg(j->GetJointAngle()) : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
  const b2RevoluteJoint* j = AsRevolute(joint());
  return j ? RadToDeg(j->GetJointSpeed()) : 0.0f;
}

float HingeJoint2D::referenceAngle() const { return RadToDeg(referenceAngle_); }

float HingeJoint2D::GetMotorTorque(float timeStep) const {
  const b2RevoluteJoint* j = AsRevolute(joint());
  // Box2D takes the inverse step: 0.02 s is passed as 50. A zero, negative or NaN step gives 0.
  return j && timeStep > 0.0f ? j->GetMotorTorque(1.0f / timeStep) : 0.0f;
}

// SetConnectedBody calls this before it queues the rebuild, so the next Create measures the angle
// against the new body.
void HingeJoint2D::ConnectionChanged() {
  AnchoredJoint2D::ConnectionChanged();
  referenceResolved_ = false;
}

}  // namespace engine
