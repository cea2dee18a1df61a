#pragma once

#include <glm/glm.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
struct Affine2;
struct BodyHost;

/// A motor that drives a joint's relative rotation.
struct JointMotor2D {
  float motorSpeed = 0.0f;          ///< degrees/s of the connected body relative to this one
  float maxMotorTorque = 10000.0f;  ///< N·m the motor may use to get there
};

/// Everything a joint needs from the physics layer when it is (re)built.
struct JointBuildContext {
  b2World& world;
  b2Body* bodyA;          ///< this object's body
  b2Body* bodyB;          ///< the connected body, or the world's fixed ground body
  const Affine2& frameA;  ///< this object's local x/y into bodyA space
  const Affine2& frameB;  ///< the connected object's local x/y into bodyB space (world for ground)
  bool collideConnected;
};

/// Base of the 2D joints. A joint sits on an object that has a Rigidbody2D and ties that
/// body to `connectedBody`, or to a fixed point in the world when there is none. Box2D's
/// body A is always this object's body and body B the connected one, so speeds and angles
/// read "connected relative to this". Changes take effect at the next physics step.
class Joint2D : public Component {
 public:
  ~Joint2D() override;

  /// The body on this joint's object, or null.
  Rigidbody2D* attachedRigidbody() const;
  Rigidbody2D* connectedBody() const { return connected_.Get(); }
  /// Null ties the joint to the world.
  void SetConnectedBody(Rigidbody2D* body);
  bool enableCollision() const { return enableCollision_; }
  /// Whether the two joined bodies still collide with each other.
  void SetEnableCollision(bool enable);

  /// True while Box2D simulates the joint.
  bool isSimulating() const { return joint_ != nullptr; }
  /// Force the joint applied to the connected body in the last step, newtons.
  glm::vec2 reactionForce() const;
  /// Torque the joint applied in the last step, newton-metres.
  float reactionTorque() const;

 protected:
  Joint2D(Rigidbody2D* connected, bool enableCollision);

  /// Creates the Box2D joint; called with both bodies ready.
  virtual b2Joint* Create(const JointBuildContext& ctx) = 0;
  /// The connected body went away; keep the joint's far end where it was in the world.
  virtual void ConnectedBodyLost(b2Body& lost) { (void)lost; }
  /// Masses changed: refresh anything derived from them (spring stiffness).
  virtual void MassesChanged() {}
  /// The connected body was replaced; forget what was derived from the old one.
  virtual void ConnectionChanged() {}

  /// Rebuilds the joint before the next step.
  void MarkDirty();
  /// Wakes both bodies so a changed setting acts at once.
  void WakeBodies();
  b2Joint* joint() const { return joint_; }
  PhysicsWorld& world() const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Rigidbody2D;

  void Build();
  void Release();
  void HostGone(BodyHost& host);
  void NotifyMassChanged() {
    if (joint_) MassesChanged();
  }

  Ref<Rigidbody2D> connected_;
  bool enableCollision_;
  b2Joint* joint_ = nullptr;
  BodyHost* hostA_ = nullptr;
  BodyHost* hostB_ = nullptr;
  mutable PhysicsWorld* world_ = nullptr;
  bool queued_ = false;
  bool warned_ = false;
};

/// A joint with an anchor on each side.
class AnchoredJoint2D : public Joint2D {
 public:
  /// This object's local space (scaled with it), metres.
  glm::vec2 anchor() const { return anchor_; }
  void SetAnchor(glm::vec2 anchor);
  /// The connected object's local space, or world space when tied to the world.
  glm::vec2 connectedAnchor() const { return connectedAnchor_; }
  /// Setting it switches autoConfigureConnectedAnchor off.
  void SetConnectedAnchor(glm::vec2 anchor);
  /// When on, the connected anchor is placed where the anchor is when the joint is made.
  bool autoConfigureConnectedAnchor() const { return autoConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool value);

 protected:
  AnchoredJoint2D(Rigidbody2D* connected, bool enableCollision, glm::vec2 anchor, glm::vec2 connectedAnchor,
                  bool autoConfigureConnectedAnchor);

  /// Body-space anchors for Box2D, placing the automatic connected anchor on first use.
  void ResolveAnchors(const JointBuildContext& ctx, glm::vec2& localA, glm::vec2& localB);
  void ConnectedBodyLost(b2Body& lost) override;
  void ConnectionChanged() override;

 private:
  glm::vec2 anchor_;
  glm::vec2 connectedAnchor_;
  bool autoConnectedAnchor_;
  bool connectedAnchorResolved_ = false;
  glm::vec2 lastLocalB_{0.0f};
};

}  // namespace engine
