/*
 * Manages a joint component's Box2D joint from queueing to destruction. Changed settings and
 * enabling go through MarkDirty to the world's queue; Build then makes the joint and enters it in
 * the lists of both body hosts, and Release undoes both. joint_, hostA_ and hostB_ are therefore
 * set and cleared together. The anchored part keeps anchors in object space and converts them to
 * body space at each build.
 */
#include "engine/physics/joint2d.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

Joint2D::Joint2D(Rigidbody2D* connected, bool enableCollision)
    : connected_(connected), enableCollision_(enableCollision) {}

// Build looks up the world before creating a joint, so Release finds world_ cached and need not
// ask the game object. Leaving the queue keeps the world from building a destroyed joint.
Joint2D::~Joint2D() {
  if (joint_) Release();
  if (queued_ && world_) world_->ForgetJoint(*this);
}

PhysicsWorld& Joint2D::world() const {
  if (!world_) world_ = &PhysicsWorld::Of(gameObject().runtime());
  return *world_;
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
  for (Rigidbody2D* rb : gameObject().GetComponents<Rigidbody2D>()) {
    if (!rb->dying()) return rb;
  }
  return nullptr;
}

void Joint2D::SetConnectedBody(Rigidbody2D* body) {
  // Setting the same body again keeps the anchor, angle and length already derived from it.
  if (connected_.Get() == body) return;
  connected_ = Ref<Rigidbody2D>(body);
  ConnectionChanged();
  MarkDirty();
}

void Joint2D::SetEnableCollision(bool enable) {
  if (enableCollision_ == enable) return;
  enableCollision_ = enable;
  MarkDirty();
}

glm::vec2 Joint2D::reactionForce() const {
  const float dt = gameObject().runtime().time().fixedDeltaTime;
  if (!joint_ || !(dt > 0.0f)) return glm::vec2(0.0f);
  // Box2D stores the last step's impulse and multiplies it by the inverse step, so 0.02 s is
  // passed as 50.
  return ToGlm(joint_->GetReactionForce(1.0f / dt));
}

float Joint2D::reactionTorque() const {
  const float dt = gameObject().runtime().time().fixedDeltaTime;
  if (!joint_ || !(dt > 0.0f)) return 0.0f;
  return joint_->GetReactionTorque(1.0f / dt);
}

void Joint2D::MarkDirty() {
  // An inactive joint is not queued; OnEnable queues it later with whatever was set meanwhile.
  if (!isActiveAndEnabled()) return;
  world().QueueJoint(*this);
}

void Joint2D::OnEnable() { MarkDirty(); }

void Joint2D::OnDisable() {
  Release();
  world().ForgetJoint(*this);
}

void Joint2D::OnDestroy() {
  Release();
  world().ForgetJoint(*this);
}

void Joint2D::Build() {
  // The old joint goes first, so a rebuild cannot leave two, and each early return below leaves
  // none.
  Release();
  if (!isActiveAndEnabled()) return;
  Rigidbody2D* own = attachedRigidbody();
  if (!own) {
    // warned_ limits this to one message until a build gets past both checks.
    if (!warned_) Log::Warningf("Joint2D on '{}' needs a Rigidbody2D on the same object", gameObject().name);
    warned_ = true;
    return;
  }
  Rigidbody2D* other = connected_.Get();
  // A dying connected body counts as none, which ties the joint to the world.
  if (other && other->dying()) other = nullptr;
  if (other == own) {
    if (!warned_) Log::Errorf("Joint2D on '{}' cannot connect a body to itself", gameObject().name);
    warned_ = true;
    return;
  }
  warned_ = false;
  BodyHost& a = own->EnsureHost();
  BodyHost* b = other ? &other->EnsureHost() : nullptr;
  PhysicsWorld& w = world();
  // Frame B for a joint tied to the world, so the connected anchor reads as world coordinates. The
  // context refers to it, so it must outlive Create.
  const Affine2 identity;
  const JointBuildContext ctx{w.world(),       a.body, b ? b->body : w.groundBody(), a.frame, b ? b->frame : identity,
                              enableCollision_};
  joint_ = Create(ctx);
  if (!joint_) return;
  joint_->GetUserData().pointer = reinterpret_cast<uintptr_t>(this);
  hostA_ = &a;
  hostB_ = b;
  a.joints.push_back(this);
  if (b) b->joints.push_back(this);
}

void Joint2D::Release() {
  if (joint_) {
    world().world().DestroyJoint(joint_);
    joint_ = nullptr;
  }
  // The hosts hold raw pointers to this joint, so both lists must drop it. hostB_ is null for a
  // joint tied to the world.
  for (BodyHost* h : {hostA_, hostB_}) {
    if (!h) continue;
    auto it = std::find(h->joints.begin(), h->joints.end(), this);
    if (it != h->joints.end()) h->joints.erase(it);
  }
  hostA_ = hostB_ = nullptr;
}

void Joint2D::HostGone(BodyHost& host) {
  // Must run before Release, which clears hostB_, and while the lost body can still convert
  // points.
  if (joint_ && &host == hostB_) ConnectedBodyLost(*host.body);
  Release();
  MarkDirty();
}

void Joint2D::WakeBodies() {
  if (!joint_) return;
  joint_->GetBodyA()->SetAwake(true);
  joint_->GetBodyB()->SetAwake(true);
}

// --- Anchored joints ------------------------------------------------------------------------

AnchoredJoint2D::AnchoredJoint2D(Rigidbody2D* connected, bool enableCollision, glm::vec2 anchor,
                                 glm::vec2 connectedAnchor, bool autoConfigureConnectedAnchor)
    : Joint2D(connected, enableCollision),
      anchor_(anchor),
      connectedAnchor_(connectedAnchor),
      autoConnectedAnchor_(autoConfigureConnectedAnchor) {}

void AnchoredJoint2D::SetAnchor(glm::vec2 anchor) {
  anchor_ = anchor;
  // An automatic far anchor is placed anew to meet the moved one; one set by hand stays.
  if (autoConnectedAnchor_) connectedAnchorResolved_ = false;
  MarkDirty();
}

void AnchoredJoint2D::SetConnectedAnchor(glm::vec2 anchor) {
  connectedAnchor_ = anchor;
  autoConnectedAnchor_ = false;
  connectedAnchorResolved_ = true;
  MarkDirty();
}

void AnchoredJoint2D::SetAutoConfigureConnectedAnchor(bool value) {
  autoConnectedAnchor_ = value;
  // Switching it off keeps the last placed anchor as a fixed one.
  if (value) connectedAnchorResolved_ = false;
  MarkDirty();
}

void AnchoredJoint2D::ResolveAnchors(const JointBuildContext& ctx, glm::vec2& localA, glm::vec2& localB) {
  localA = ctx.frameA.Apply(anchor_);
  if (autoConnectedAnchor_ && !connectedAnchorResolved_) {
    // Goes from body A to the world, into body B, then back to the connected object's space. With
    // identity frames, no rotation, A at (2,0), B at (5,0) and anchor (1,0), the world point is
    // (3,0) and the connected anchor (-2,0).
    const b2Vec2 world = ctx.bodyA->GetWorldPoint(ToB2(localA));
    connectedAnchor_ = ctx.frameB.Inverse().Apply(ToGlm(ctx.bodyB->GetLocalPoint(world)));
    connectedAnchorResolved_ = true;
  }
  localB = ctx.frameB.Apply(connectedAnchor_);
  lastLocalB_ = localB;
}

void AnchoredJoint2D::ConnectedBodyLost(b2Body& lost) {
  // Tied to the world from now on, at the spot the far end had reached.
  connectedAnchor_ = ToGlm(lost.GetWorldPoint(ToB2(lastLocalB_)));
  // Without this an automatic anchor would be placed again at the rebuild and lose the spot.
  connectedAnchorResolved_ = true;
}

void AnchoredJoint2D::ConnectionChanged() { connectedAnchorResolved_ = false; }

}  // namespace engine
