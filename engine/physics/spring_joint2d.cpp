/*
 * Implements a spring as a Box2D distance joint. Create builds it from the stored frequency and
 * damping ratio, and ApplyLength writes the same settings to a live joint after a setter call or a
 * change of mass. A frequency of zero or less gives a rigid rod instead.
 */
#include "engine/physics/spring_joint2d.h"

#include <algorithm>

#include "engine/physics/physics_world.h"

namespace engine {
namespace {

b2DistanceJoint* AsDistance(b2Joint* j) { return static_cast<b2DistanceJoint*>(j); }

// A spring has no stops; this is just far enough that Box2D's upper limit never acts.
constexpr float kNoStop = 1.0e6f;

}  // namespace

SpringJoint2D::SpringJoint2D(const SpringJoint2DDef& def)
    : LengthJoint2D("SpringJoint2D", def.connectedBody, def.enableCollision, def.anchor, def.connectedAnchor,
                    def.autoConfigureConnectedAnchor, def.distance, def.autoConfigureDistance),
      frequency_(def.frequency),
      dampingRatio_(std::max(0.0f, def.dampingRatio)) {}

b2Joint* SpringJoint2D::Create(const JointBuildContext& ctx) {
  b2DistanceJointDef d;
  FillDef(ctx, d);
  if (frequency_ > 0.0f) {
    d.minLength = 0.0f;
    d.maxLength = kNoStop;
    b2LinearStiffness(d.stiffness, d.damping, frequency_, dampingRatio_, ctx.bodyA, ctx.bodyB);
  } else {
    // Equal limits leave no play, which is what makes the rod rigid without any stiffness.
    d.minLength = d.maxLength = d.length;
    d.stiffness = d.damping = 0.0f;
  }
  return ctx.world.CreateJoint(&d);
}

void SpringJoint2D::ApplyLength() {
  b2DistanceJoint* j = AsDistance(joint());
  if (!j) return;
  const float length = Length();
  // Box2D keeps the maximum from falling below the minimum, so the minimum goes down first.
  // Shortening a 3 m rod to 2 m would otherwise leave its maximum at 3.
  j->SetMinLength(0.0f);
  if (frequency_ > 0.0f) {
    float stiffness = 0.0f, damping = 0.0f;
    b2LinearStiffness(stiffness, damping, frequency_, dampingRatio_, j->GetBodyA(), j->GetBodyB());
    j->SetMaxLength(kNoStop);
    j->SetStiffness(stiffness);
    j->SetDamping(damping);
  } else {
    j->SetMaxLength(length);
    j->SetMinLength(length);
    j->SetStiffness(0.0f);
    j->SetDamping(0.0f);
  }
  j->SetLength(length);
  WakeBodies();
}

void SpringJoint2D::SetFrequency(float hertz) {
  frequency_ = hertz;
  ApplyLength();
}

void SpringJoint2D::SetDampingRatio(float ratio) {
  dampingRatio_ = std::max(0.0f, ratio);
  ApplyLength();
}

// Stiffness is worked out from both bodies' masses, so it must be redone to keep the same
// frequency.
void SpringJoint2D::MassesChanged() { ApplyLength(); }

}  // namespace engine
