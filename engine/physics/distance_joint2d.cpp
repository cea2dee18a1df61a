#include "engine/physics/distance_joint2d.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

b2DistanceJoint* AsDistance(b2Joint* j) { return static_cast<b2DistanceJoint*>(j); }

// Box2D keeps min <= max at every call; open the range first, then close it on the new values.
void SetRange(b2DistanceJoint& j, float length, float minLength, float maxLength) {
  j.SetMinLength(0.0f);
  j.SetMaxLength(maxLength);
  j.SetMinLength(minLength);
  j.SetLength(length);
}

}  // namespace

DistanceJoint2D::DistanceJoint2D(const DistanceJoint2DDef& def)
    : AnchoredJoint2D(def.connectedBody, def.enableCollision, def.anchor, def.connectedAnchor,
                      def.autoConfigureConnectedAnchor),
      distance_(std::max(0.0f, def.distance)),
      autoDistance_(def.autoConfigureDistance),
      maxDistanceOnly_(def.maxDistanceOnly) {}

b2Joint* DistanceJoint2D::Create(const JointBuildContext& ctx) {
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
  d.minLength = maxDistanceOnly_ ? 0.0f : d.length;
  d.maxLength = d.length;
  d.stiffness = 0.0f;  // rigid: Box2D only springs with a stiffness
  d.damping = 0.0f;
  return ctx.world.CreateJoint(&d);
}

void DistanceJoint2D::ApplyLengths() {
  b2DistanceJoint* j = AsDistance(joint());
  if (!j) return;
  const float length = std::max(distance_, b2_linearSlop);
  SetRange(*j, length, maxDistanceOnly_ ? 0.0f : length, length);
  WakeBodies();
}

void DistanceJoint2D::SetDistance(float metres) {
  if (!(metres >= 0.0f) || !std::isfinite(metres)) {
    Log::Warningf("DistanceJoint2D on '{}': distance {} must be zero or more", gameObject().name, metres);
    return;
  }
  distance_ = metres;
  autoDistance_ = false;
  distanceResolved_ = true;
  ApplyLengths();
}

void DistanceJoint2D::SetAutoConfigureDistance(bool value) {
  autoDistance_ = value;
  if (value) {
    distanceResolved_ = false;
    MarkDirty();
  }
}

void DistanceJoint2D::SetMaxDistanceOnly(bool value) {
  maxDistanceOnly_ = value;
  ApplyLengths();
}

void DistanceJoint2D::ConnectionChanged() {
  AnchoredJoint2D::ConnectionChanged();
  if (autoDistance_) distanceResolved_ = false;
}

}  // namespace engine
