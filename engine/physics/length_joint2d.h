#pragma once

#include "engine/physics/joint2d.h"

struct b2DistanceJointDef;

namespace engine {

/// What the distance and spring joints share: a Box2D distance joint between two anchors
/// with a rest length, given or taken from the anchors when the joint is first made.
class LengthJoint2D : public AnchoredJoint2D {
 public:
  float distance() const { return distance_; }
  /// Setting it switches autoConfigureDistance off.
  void SetDistance(float metres);
  bool autoConfigureDistance() const { return autoDistance_; }
  void SetAutoConfigureDistance(bool value);

 protected:
  LengthJoint2D(const char* kind, Rigidbody2D* connected, bool enableCollision, glm::vec2 anchor,
                glm::vec2 connectedAnchor, bool autoConfigureConnectedAnchor, float distance,
                bool autoConfigureDistance);

  /// Bodies, anchors and length of the Box2D definition; the rest is the subclass's.
  void FillDef(const JointBuildContext& ctx, b2DistanceJointDef& d);
  /// The rest length Box2D accepts.
  float Length() const;
  /// Puts the current settings on the live joint (if there is one).
  virtual void ApplyLength() = 0;
  void ConnectionChanged() override;

 private:
  const char* kind_;
  float distance_;
  bool autoDistance_;
  bool distanceResolved_ = false;
};

}  // namespace engine
