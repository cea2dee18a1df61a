#include "engine/physics/distance_joint2d.h"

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
    : LengthJoint2D("DistanceJoint2D", def.connectedBody, def.enableCollision, def.anchor, def.connectedAnchor,
                    def.autoConfigureConnectedAnchor, def.distance, def.autoConfigureDistance),
      maxDistanceOnly_(def.maxDistanceOnly) {}

b2Joint* DistanceJoint2D::Create(const JointBuildContext& ctx) {
  b2DistanceJointDef d;
  FillDef(ctx, d);
  d.minLength = maxDistanceOnly_ ? 0.0f : d.length;
  d.maxLength = d.length;
  d.stiffness = 0.0f;  // rigid: Box2D only springs with a stiffness
  d.damping = 0.0f;
  return ctx.world.CreateJoint(&d);
}

void DistanceJoint2D::ApplyLength() {
  b2DistanceJoint* j = AsDistance(joint());
  if (!j) return;
  const float length = Length();
  SetRange(*j, length, maxDistanceOnly_ ? 0.0f : length, length);
  WakeBodies();
}

void DistanceJoint2D::SetMaxDistanceOnly(bool value) {
  maxDistanceOnly_ = value;
  ApplyLength();
}

}  // namespace engine
