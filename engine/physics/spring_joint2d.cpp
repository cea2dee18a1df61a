#include "engine/physics/spring_joint2d.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

b2DistanceJoint* AsDistance(b2Joint* j) { return static_cast<b2DistanceJoint*>(j); }

// A spring has no stops; this is just far enough that Box2D's upper limit never acts.
constexpr float kNoStop = 1.0e6f;

}  // namespace

SpringJoint2D::SpringJoint2D(const SpringJoint2DDef& def)
    : AnchoredJoint2D(def.connectedBody, def.enableCollision, def.anchor, def.connectedAnchor,
                      def.autoConfigureConnectedAnchor),
      distance_(std::max(0.0f, def.distance)),
      autoDistance_(def.autoConfigureDistance),
      frequency_(def.frequency),
      dampingRatio_(std::max(0.0f, def.dampingRatio)) {}

b2Joint* SpringJoint2D::Create(const JointBuildContext& ctx) {
  b2DistanceJointDef d;
  d.bodyA = ctx.bodyA;
  d.bodyB = ctx.bodyB;
  d.collideConnected = ctx.collideConnected;
  glm::vec2 la, lb;
  ResolveAnchors(ctx, la, lb);
  d.localAnchorA = ToB2(la);
  d.localAnchorB = ToB2(lb);
  if (autoDistance_ && !distanceResolved_) {
    distance_ = b2Distance(ctx.bodyA->GetWorldPoint(d.localAnchorA), ctx.bodyB->GetWorldPoint(d.localAnchorB));
    distanceResolved_ = true;
  }
  d.length = std::max(distance_, b2_linearSlop);
  if (frequency_ > 0.0f) {
    d.minLength = 0.0f;
    d.maxLength = kNoStop;
    b2LinearStiffness(d.stiffness, d.damping, frequency_, dampingRatio_, ctx.bodyA, ctx.bodyB);
  } else {
    d.minLength = d.maxLength = d.length;
    d.stiffness = d.damping = 0.0f;
  }
  return ctx.world.CreateJoint(&d);
}

void SpringJoint2D::ApplySpring() {
  b2DistanceJoint* j = AsDistance(joint());
  if (!j) return;
  const float length = std::max(distance_, b2_linearSlop);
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

void SpringJoint2D::SetDistance(float metres) {
  if (!(metres >= 0.0f) || !std::isfinite(metres)) {
    Log::Warningf("SpringJoint2D on '{}': distance {} must be zero or more", gameObject().name, metres);
    return;
  }
  distance_ = metres;
  autoDistance_ = false;
  distanceResolved_ = true;
  ApplySpring();
}

void SpringJoint2D::SetAutoConfigureDistance(bool value) {
  autoDistance_ = value;
  if (value) {
    distanceResolved_ = false;
    MarkDirty();
  }
}

void SpringJoint2D::SetFrequency(float hertz) {
  frequency_ = hertz;
  ApplySpring();
}

void SpringJoint2D::SetDampingRatio(float ratio) {
  dampingRatio_ = std::max(0.0f, ratio);
  ApplySpring();
}

void SpringJoint2D::MassesChanged() { ApplySpring(); }

void SpringJoint2D::ConnectionChanged() {
  AnchoredJoint2D::ConnectionChanged();
  if (autoDistance_) distanceResolved_ = false;
}

}  // namespace engine
