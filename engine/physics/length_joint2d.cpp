/*
 * Keeps the rest length shared by joints built on Box2D's distance joint. FillDef places the
 * anchors, measures the length once if it is automatic, and writes both to the definition; later
 * changes reach a live joint through the subclass's ApplyLength.
 */
#include "engine/physics/length_joint2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"

namespace engine {

LengthJoint2D::LengthJoint2D(const char* kind, Rigidbody2D* connected, bool enableCollision, glm::vec2 anchor,
                             glm::vec2 connectedAnchor, bool autoConfigureConnectedAnchor, float distance,
                             bool autoConfigureDistance)
    : AnchoredJoint2D(connected, enableCollision, anchor, connectedAnchor, autoConfigureConnectedAnchor),
      kind_(kind),
      distance_(std::max(0.0f, distance)),
      autoDistance_(autoConfigureDistance) {}

void LengthJoint2D::FillDef(const JointBuildContext& ctx, b2DistanceJointDef& d) {
  d.bodyA = ctx.bodyA;
  d.bodyB = ctx.bodyB;
  d.collideConnected = ctx.collideConnected;
  glm::vec2 la, lb;
  ResolveAnchors(ctx, la, lb);
  d.localAnchorA = ToB2(la);
  d.localAnchorB = ToB2(lb);
  // Anchors must be resolved before this. If the far one was just placed on the near one, the
  // measured distance is about zero.
  if (autoDistance_ && !distanceResolved_) {
    distance_ = b2Distance(ctx.bodyA->GetWorldPoint(d.localAnchorA), ctx.bodyB->GetWorldPoint(d.localAnchorB));
    distanceResolved_ = true;
  }
  d.length = Length();
}

// distance() still reports a stored 0, while Box2D gets b2_linearSlop.
float LengthJoint2D::Length() const { return std::max(distance_, b2_linearSlop); }

void LengthJoint2D::SetDistance(float metres) {
  // The negated comparison also rejects NaN.
  if (!(metres >= 0.0f) || !std::isfinite(metres)) {
    Log::Warningf("{} on '{}': distance {} must be zero or more", kind_, gameObject().name, metres);
    return;
  }
  distance_ = metres;
  autoDistance_ = false;
  // Keeps a later FillDef from measuring over the given value.
  distanceResolved_ = true;
  ApplyLength();
}

void LengthJoint2D::SetAutoConfigureDistance(bool value) {
  autoDistance_ = value;
  if (value) {
    distanceResolved_ = false;
    MarkDirty();
  }
}

void LengthJoint2D::ConnectionChanged() {
  AnchoredJoint2D::ConnectionChanged();
  // A distance set by hand survives a change of body.
  if (autoDistance_) distanceResolved_ = false;
}

}  // namespace engine
