/*
 * Keeps a Box2D world in step with the engine's transforms: poses flow from transforms into bodies
 * before a step and from bodies back into transforms after it. A fixed-step hook runs Step, and a
 * deferred hook then writes blended poses for interpolated bodies. A BodyHost pairs a body with
 * its transform, and its stamp tells changes made by game code from the world's own writes; a
 * collider reaches its body through its ColliderLink. Changed shapes are destroyed and remade
 * inside a RebuildScope, which holds back ended contacts until the new fixtures have theirs. Poses
 * must be written parent before child, so hostsUnsorted_ marks when hosts_ needs sorting again.
 */
#include "engine/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_inverse.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Brings an angle into [-pi, pi). fmod keeps the sign of its input, hence the extra turn for
// negatives: -4.0 becomes -0.8584, then 5.4248, then 2.2832.
float WrapPi(float a) {
  a = std::fmod(a + kPi, 2.0f * kPi);
  if (a < 0.0f) a += 2.0f * kPi;
  return a - kPi;
}

// A transform counts as moved when it is off by more than float noise at its distance from
// the origin; far out on a 2 km course that noise is a fraction of a millimetre.
bool PoseMoved(const Pose2D& a, const Pose2D& b) {
  // At 2000 m from the origin this gives 0.0001 + 0.002 = 0.0021 m; the floor of 1.0 keeps it just
  // above 0.0001 m near the origin.
  const float tol = 1e-4f + 1e-6f * std::max({std::abs(a.position.x), std::abs(a.position.y), 1.0f});
  return std::abs(a.position.x - b.position.x) > tol || std::abs(a.position.y - b.position.y) > tol ||
         std::abs(WrapPi(a.angle - b.angle)) > 1e-5f;
}

// The turn about z whose sine and cosine Box2D already has, without another trigonometric call.
glm::quat TurnAboutZ(float s, float c) {
  float w, z;
  // Half-angle formulas, split so that the divisor stays well away from zero: w is above 0.5 in
  // this branch, and z is at least 0.866 in size in the other. At a half turn (c = -1) w would be
  // 0 and the division below would fail.
  if (c > -0.5f) {
    w = std::sqrt(0.5f * (1.0f + c));
    z = s / (2.0f * w);
  } else {
    // Taking the sign of s for z makes w come out zero or positive, as in the first branch.
    z = std::copysign(std::sqrt(0.5f * (1.0f - c)), s);
    w = s / (2.0f * z);
  }
  return glm::quat(w, 0.0f, 0.0f, z);
}

template <class T>
void EraseValue(std::vector<T*>& v, const T* value) {
  // Removes the first match and keeps the order of the rest, so a sorted hosts_ stays sorted; a
  // missing value is ignored.
  auto it = std::find(v.begin(), v.end(), value);
  if (it != v.end()) v.erase(it);
}

}  // namespace

// Every fixture belongs to a collider; contacts between layers the matrix separates are
// never created (and are dropped when a layer or the matrix changes).
class PhysicsWorld::LayerFilter final : public b2ContactFilter {
 public:
  explicit LayerFilter(const PhysicsWorld& w) : w_(w) {}
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    const Collider2D* ca = ColliderOf(a);
    const Collider2D* cb = ColliderOf(b);
    // Fixtures without a collider behind them collide with everything. This override also replaces
    // Box2D's default test of category and group bits.
    if (!ca || !cb) return true;
    return w_.LayersCollide(Link(*ca).layer, Link(*cb).layer);
  }

 private:
  const PhysicsWorld& w_;
};

// settings_ is read while world_ is being initialised, so it must be declared before world_ in the
// class.
PhysicsWorld::PhysicsWorld(Runtime& rt)
    : rt_(rt), world_(std::make_unique<b2World>(ToB2(settings_.gravity))), tracker_(*this) {
  // All bits set: each layer starts out colliding with all 32.
  collisionMasks_.fill(0xFFFFFFFFu);
  filter_ = std::make_unique<LayerFilter>(*this);
  world_->SetContactListener(&tracker_);
  world_->SetContactFilter(filter_.get());
  world_->SetContinuousPhysics(true);
  // A default body definition gives a static body at the origin; it gets no fixtures here, so
  // nothing can touch it.
  b2BodyDef ground;
  ground_ = world_->CreateBody(&ground);
  fixedHook_ = rt_.AddHook(Phase::FixedStep, [this] { Step(rt_.time().fixedDeltaTime); });
  interpolationHook_ = rt_.AddHook(Phase::Deferred, [this] { ApplyInterpolation(); });
}

PhysicsWorld::~PhysicsWorld() {
  // Both hooks captured this, so they have to go before the object does.
  rt_.RemoveHook(fixedHook_);
  rt_.RemoveHook(interpolationHook_);
  // Whatever is left goes down with the world; no messages for it.
  world_->SetContactListener(nullptr);
  world_->SetContactFilter(nullptr);
}

// Dereferences link_ unchecked: the collider must already have its link, attached or not.
ColliderLink& PhysicsWorld::Link(const Collider2D& c) { return *c.link_; }

void PhysicsWorld::SetGravity(glm::vec2 g) {
  settings_.gravity = g;
  world_->SetGravity(ToB2(g));
  for (b2Body* b = world_->GetBodyList(); b; b = b->GetNext()) {
    // Box2D does not integrate sleeping bodies, so a resting one would ignore the new gravity
    // until something else woke it.
    if (b->GetType() == b2_dynamicBody) b->SetAwake(true);
  }
}

// --- Layers -------------------------------------------------------------------------------

void PhysicsWorld::SetLayersCollide(int a, int b, bool collide) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    Log::Errorf("Physics2D.IgnoreLayerCollision: layers {} and {} must be within 0-31", a, b);
    return;
  }
  const auto ua = static_cast<size_t>(a);
  const auto ub = static_cast<size_t>(b);
  // The old rows are kept to detect a call that changes nothing, which then skips the costly
  // refiltering.
  const std::uint32_t rowA = collisionMasks_[ua];
  const std::uint32_t rowB = collisionMasks_[ub];
  if (collide) {
    // Both halves of the matrix are written: for layers 3 and 5, row 3 changes bit 5 and row 5
    // changes bit 3.
    collisionMasks_[ua] |= 1u << b;
    collisionMasks_[ub] |= 1u << a;
  } else {
    collisionMasks_[ua] &= ~(1u << b);
    collisionMasks_[ub] &= ~(1u << a);
  }
  if (rowA == collisionMasks_[ua] && rowB == collisionMasks_[ub]) return;
  for (BodyHost* h : hosts_) {
    for (Collider2D* c : h->colliders) {
      const int l = Link(*c).layer;
      if (l == a || l == b) RefilterCollider(*c);
    }
  }
}

void PhysicsWorld::SetLayerCollisionMask(int layer, std::uint32_t mask) {
  if (layer < 0 || layer > 31) {
    Log::Errorf("Physics2D.SetLayerCollisionMask: layer {} must be within 0-31", layer);
    return;
  }
  // Setting a row sets the matching column too: the matrix stays symmetric.
  for (int other = 0; other < 32; ++other) {
    // Writes column `layer` one row at a time. With layer 2 and mask 0b101, rows 0 and 2 gain bit
    // 2 and the other rows lose it; row 2 then becomes 0b101.
    const bool on = (mask >> other) & 1u;
    auto& row = collisionMasks_[static_cast<size_t>(other)];
    row = on ? (row | (1u << layer)) : (row & ~(1u << layer));
  }
  collisionMasks_[static_cast<size_t>(layer)] = mask;
  for (BodyHost* h : hosts_) {
    for (Collider2D* c : h->colliders) RefilterCollider(*c);
  }
}

// --- Bodies -------------------------------------------------------------------------------

b2Body* PhysicsWorld::CreateBody(const b2BodyDef& def) { return world_->CreateBody(&def); }

// Box2D destroys the body's fixtures and joints with it, so pointers to those are dead afterwards.
// Null is ignored.
void PhysicsWorld::DestroyBody(b2Body* body) {
  if (!body) return;
  world_->DestroyBody(body);
  AfterContactsEnded();
}

void PhysicsWorld::AddHost(BodyHost& host) {
  // Only the address is stored, so the host must stay where it is until RemoveHost. It goes on the
  // end whatever its depth, which is why the list then counts as unsorted.
  hosts_.push_back(&host);
  hostsUnsorted_ = true;
}

void PhysicsWorld::RemoveHost(BodyHost& host) { EraseValue(hosts_, &host); }

// Records the transform's present state as known, without touching the body. The sample must be a
// current one of host.transform.
void PhysicsWorld::AdoptTransform(BodyHost& host, const TransformSample& s) {
  const int before = host.stamp.chainLength();
  host.stamp.Capture(*host.transform);
  // A different chain length means the object was re-parented to another depth, so its place in
  // the parent-first order may be wrong.
  if (host.stamp.chainLength() != before) hostsUnsorted_ = true;
  host.synced = s.pose;
  host.syncedRotation = s.rotation;
  host.syncedZ = s.z;
  // What remains of the world matrix once the body's position and angle are taken out, such as
  // scale. An object at (5, 0) scaled by 2 leaves a plain scale by 2, and that has to be built
  // into the shapes.
  host.frame = Affine2::Rigid(s.pose.position, s.pose.angle).Inverse() * s.world;
}

// --- Colliders ----------------------------------------------------------------------------

Rigidbody2D* PhysicsWorld::FindBodyFor(const Collider2D& c) {
  // Starts at the collider's own object and walks up, so the nearest living rigid body wins; null
  // means the collider needs a static body of its own.
  for (const GameObject* o = &c.gameObject(); o; o = o->parentObject()) {
    for (const auto& comp : o->components()) {
      auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
      if (!rb || !rb->IsAlive() || rb->dying()) continue;
      // Destroy() hides a component from GetComponent at once; it no longer counts.
      for (Rigidbody2D* live : o->GetComponents<Rigidbody2D>()) {
        if (live == rb) return rb;
      }
    }
  }
  return nullptr;
}

// Maps the collider's local space into body space, using the host transform's pose rather than the
// body's. For a host at (10, 0) without rotation and a child at (12, 1), the offset is (2, 1).
Affine2 PhysicsWorld::ColliderFrame(const Collider2D& c) const {
  const BodyHost& h = *Link(c).host;
  const TransformSample hostSample = SampleTransform(*h.transform);
  const Affine2 bodyFromWorld = Affine2::Rigid(hostSample.pose.position, hostSample.pose.angle).Inverse();
  if (&c.transform() == h.transform) return bodyFromWorld * hostSample.world;
  return bodyFromWorld * SampleTransform(c.transform()).world;
}

void PhysicsWorld::AttachCollider(Collider2D& c) {
  ColliderLink& link = Link(c);
  if (link.attached) return;
  // Set before any fixture exists, because LayerFilter reads the cached layer and not the game
  // object.
  link.layer = c.gameObject().layer();
  BodyHost* host = nullptr;
  if (Rigidbody2D* rb = FindBodyFor(c)) {
    host = &rb->EnsureHost();
  } else {
    // No rigid body above: the collider gets a private static body, whose host the link owns until
    // DetachCollider.
    link.ownHost = std::make_unique<BodyHost>();
    host = link.ownHost.get();
    host->transform = &c.transform();
    host->owner = &c;
    const TransformSample s = SampleTransform(c.transform());
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = ToB2(s.pose.position);
    def.angle = s.pose.angle;
    def.userData.pointer = reinterpret_cast<uintptr_t>(host);
    host->body = CreateBody(def);
    AdoptTransform(*host, s);
    AddHost(*host);
  }
  // The host must be in place before BuildFixtures, which reads both the frame and the body
  // through it.
  link.host = host;
  link.attached = true;
  host->colliders.push_back(&c);
  // The host's stamp follows the host's transform, so a collider on a child object needs its own
  // stamp of where it sits relative to the host.
  if (host->transform != &c.transform()) {
    offsetColliders_.push_back(&c);
    link.relStamp.Capture(c.transform(), host->transform);
  }

  BuildFixtures(c);
  // Mass follows from the fixtures, so it is worked out after they are built.
  if (host->rigidbody) host->rigidbody->ApplyMass();
}

void PhysicsWorld::BuildFixtures(Collider2D& c) {
  ColliderLink& link = Link(c);
  const ColliderMaterial& m = c.material_;
  b2FixtureDef def;
  def.friction = m.friction;
  def.restitution = m.bounciness;
  def.density = m.density;
  def.isSensor = m.isTrigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  // Kept so that SyncTransforms can tell later whether the shapes still fit.
  link.builtFrame = ColliderFrame(c);
  ShapeSink sink(*link.host->body, def, link.fixtures);
  c.BuildShapes(link.builtFrame, sink);
  if (sink.rejected() > 0) {
    Log::Warningf("Collider2D on '{}': {} shape(s) too small or degenerate for physics were left out",
                  c.gameObject().name, sink.rejected());
  }
}

// With forGood false the tracker is not told that the collider has gone, and the caller must
// attach it again within a RebuildScope, as ReattachCollider does.
void PhysicsWorld::DetachCollider(Collider2D& c, bool forGood) {
  ColliderLink& link = Link(c);
  if (!link.attached) return;
  BodyHost* host = link.host;
  for (b2Fixture* f : link.fixtures) host->body->DestroyFixture(f);
  link.fixtures.clear();
  EraseValue(host->colliders, &c);
  if (host->transform != &c.transform()) EraseValue(offsetColliders_, &c);
  link.attached = false;
  link.host = nullptr;
  if (link.ownHost) {
    // hosts_ holds a raw pointer, so the host leaves the list before reset() frees it.
    RemoveHost(*link.ownHost);
    world_->DestroyBody(link.ownHost->body);
    link.ownHost.reset();
  } else if (host->rigidbody && !host->rigidbody->dying()) {
    host->rigidbody->ApplyMass();
  }
  // Runs last, when the collider no longer has fixtures or a host.
  if (forGood) {
    tracker_.ColliderRemoved(c);
    AfterContactsEnded();
  }
}

void PhysicsWorld::ReattachCollider(Collider2D& c) {
  RebuildScope scope(*this);
  DetachCollider(c, false);
  AttachCollider(c);
}

// Remakes the fixtures on the same body, leaving the collider's host and list entries alone; does
// nothing for a detached collider.
void PhysicsWorld::RebuildCollider(Collider2D& c) {
  ColliderLink& link = Link(c);
  if (!link.attached) return;
  RebuildScope scope(*this);
  BodyHost& host = *link.host;
  for (b2Fixture* f : link.fixtures) host.body->DestroyFixture(f);
  link.fixtures.clear();
  BuildFixtures(c);
  if (host.rigidbody) host.rigidbody->ApplyMass();
}

void PhysicsWorld::RefilterCollider(Collider2D& c) {
  ColliderLink& link = Link(c);
  // The layer is refreshed first because Box2D asks the filter again later, during its contact
  // update, and not inside Refilter.
  link.layer = c.gameObject().layer();
  for (b2Fixture* f : link.fixtures) f->Refilter();
}

void PhysicsWorld::CloseRebuild() {
  tracker_.CloseRebuild();
  // Rebuilds can nest, as when SyncTransforms reattaches several colliders; only the outermost
  // close goes on to look for contacts.
  if (tracker_.rebuilding()) return;
  // Contacts for re-made fixtures or a re-typed body must exist before the next step's
  // collide pass, or held contacts would look lost for one step.
  const_cast<b2ContactManager&>(world_->GetContactManager()).FindNewContacts();
  AfterContactsEnded();
}

void PhysicsWorld::AfterContactsEnded() {
  // Ends reported inside world_->Step are left to the tracker calls in Step, and those of a
  // rebuild wait for CloseRebuild, which calls here again.
  if (!inStep_ && !tracker_.rebuilding()) tracker_.FlushEnded();
}

// --- Per-step work ----------------------------------------------------------------------------

void PhysicsWorld::AddStepWork(Rigidbody2D& rb) {
  // The flag keeps each body in the list at most once without searching it.
  if (rb.inStepWork_) return;
  rb.inStepWork_ = true;
  stepWork_.push_back(&rb);
}

void PhysicsWorld::RemoveStepWork(Rigidbody2D& rb) {
  if (!rb.inStepWork_) return;
  rb.inStepWork_ = false;
  EraseValue(stepWork_, &rb);
}

void PhysicsWorld::QueueJoint(Joint2D& j) {
  if (j.queued_) return;
  j.queued_ = true;
  jointQueue_.push_back(&j);
}

void PhysicsWorld::ForgetJoint(Joint2D& j) {
  if (!j.queued_) return;
  j.queued_ = false;
  EraseValue(jointQueue_, &j);
}

void PhysicsWorld::BuildQueuedJoints() {
  // Build may queue further joints, so this repeats until the queue stays empty. Clearing queued_
  // before Build lets a joint queue itself again.
  while (!jointQueue_.empty()) {
    auto queue = std::move(jointQueue_);
    jointQueue_.clear();
    for (Joint2D* j : queue) {
      j->queued_ = false;
      j->Build();
    }
  }
}

// --- Stepping -------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  // Written this way round so that NaN is refused along with zero and negative steps.
  if (!(dt > 0.0f)) return;
  // Order matters: bodies first take the poses set by game code, then joints are built against
  // those poses, and then the per-body work runs.
  SyncTransforms();
  BuildQueuedJoints();
  // An index is used because PreStep may add to stepWork_, and growth would invalidate iterators;
  // bodies added meanwhile are reached too.
  for (size_t i = 0; i < stepWork_.size(); ++i) stepWork_[i]->PreStep(dt);

  tracker_.StepStarted();
  inStep_ = true;
  world_->Step(dt, settings_.velocityIterations, settings_.positionIterations);
  inStep_ = false;
  tracker_.StepFinished();
  ++stepCount_;

  for (size_t i = 0; i < stepWork_.size(); ++i) stepWork_[i]->PostStep(dt);
  stepWork_.erase(std::remove_if(stepWork_.begin(), stepWork_.end(),
                                 [](Rigidbody2D* rb) {
                                   // Bodies with nothing left to do drop out, and clearing their
                                   // flag lets AddStepWork take them again.
                                   if (rb->NeedsStepWork()) return false;
                                   rb->inStepWork_ = false;
                                   return true;
                                 }),
                  stepWork_.end());
  // Transforms are written before the tracker dispatches, so whatever reacts to a contact finds
  // the poses of this step.
  WriteBackAll();
  tracker_.DispatchStep();
}

void PhysicsWorld::SyncTransforms() {
  // Reattaching changes hosts_ and offsetColliders_, so it is put off until both loops are done.
  std::vector<Collider2D*> reattach;
  for (size_t i = 0; i < hosts_.size(); ++i) SyncHost(*hosts_[i], reattach);
  for (size_t i = 0; i < offsetColliders_.size(); ++i) {
    Collider2D* c = offsetColliders_[i];
    ColliderLink& link = Link(*c);
    if (link.relStamp.Matches(c->transform(), link.host->transform)) continue;
    // A rigid body added above a collider takes it over in its Awake; only a re-parented
    // object can leave the collider on the wrong body here.
    if (!link.relStamp.SameChain(c->transform(), link.host->transform) && FindBodyFor(*c) != link.host->rigidbody) {
      reattach.push_back(c);
      continue;
    }
    link.relStamp.Capture(c->transform(), link.host->transform);
    // The stamp can differ although the shapes still fit, for instance when the host loop above
    // has just rebuilt them; comparing frames avoids a second rebuild.
    if (!ColliderFrame(*c).NearlyEquals(link.builtFrame, 1e-6f)) RebuildCollider(*c);
  }
  if (reattach.empty()) return;
  RebuildScope scope(*this);
  for (Collider2D* c : reattach) {
    if (c->IsAlive() && Link(*c).attached) ReattachCollider(*c);
  }
}

void PhysicsWorld::SyncHost(BodyHost& host, std::vector<Collider2D*>& reattach) {
  // The stamp is left as it was, so a move made while the body is disabled is noticed once it is
  // enabled again.
  if (!host.body->IsEnabled()) return;
  if (host.stamp.Matches(*host.transform)) return;
  // A lone static collider whose object now sits under a rigid body joins that body.
  if (!host.rigidbody && !host.stamp.SameChain(*host.transform) && FindBodyFor(*host.owner)) {
    reattach.push_back(host.owner);
    return;
  }
  const TransformSample s = SampleTransform(*host.transform);
  // This comparison and the copy of the old frame must come before AdoptTransform, which
  // overwrites both.
  const bool moved = PoseMoved(s.pose, host.synced);
  const Affine2 before = host.frame;
  AdoptTransform(host, s);
  if (moved) Teleport(host, s);
  // A changed pose moves the body, while a changed frame needs new shapes: scaling an object from
  // 1 to 2 in place rebuilds without a teleport.
  if (!host.frame.NearlyEquals(before, 1e-6f)) RebuildHostColliders(host);
}

void PhysicsWorld::Teleport(BodyHost& host, const TransformSample& s) {
  b2Body* b = host.body;
  // Keep the body's whole turns: land on the transform's angle nearest the current one.
  const float angle = b->GetAngle() + WrapPi(s.pose.angle - b->GetAngle());
  // A body at 7.0 rad whose transform reads 1.0 rad lands at 7.2832, not at 1.0.
  b->SetTransform(ToB2(s.pose.position), angle);
  // SetTransform wakes nothing by itself. Without this and the next line, a body resting on the
  // moved one could stay asleep in mid-air.
  if (b->GetType() != b2_staticBody) b->SetAwake(true);
  for (b2ContactEdge* e = b->GetContactList(); e; e = e->next) e->other->SetAwake(true);
  // Both ends of the blend are set to the new pose, so interpolation does not sweep across the
  // jump.
  host.previous = host.current = Pose2D{s.pose.position, angle};
  host.written = host.current;
  if (host.rigidbody) host.rigidbody->frozenPosition_ = s.pose.position;
}

void PhysicsWorld::RebuildHostColliders(BodyHost& host) {
  RebuildScope scope(*this);
  const std::vector<Collider2D*> colliders = host.colliders;
  for (Collider2D* c : colliders) RebuildCollider(*c);
  // Joints are only queued here; Step builds them after all transforms have been synced.
  for (Joint2D* j : host.joints) QueueJoint(*j);
}

void PhysicsWorld::SortHosts() {
  // Parents are written before children, so a child's world pose is set against its
  // parent's new pose.
  std::stable_sort(hosts_.begin(), hosts_.end(), [](const BodyHost* a, const BodyHost* b) {
    return a->stamp.chainLength() < b->stamp.chainLength();
  });
  hostsUnsorted_ = false;
}

void PhysicsWorld::WriteBackAll() {
  if (hostsUnsorted_) SortHosts();
  parentFrames_.clear();
  for (BodyHost* host : hosts_) {
    // Hosts without a rigid body are static colliders, which a step does not move.
    if (!host->rigidbody) continue;
    b2Body* b = host->body;
    if (!b->IsEnabled() || b->GetType() == b2_staticBody) continue;
    const b2Transform& xf = b->GetTransform();
    const Pose2D pose{ToGlm(xf.p), b->GetAngle()};
    if (host->interpolate) {
      // The history also shifts for sleeping bodies. Otherwise one that fell asleep would go on
      // blending between its last two different poses.
      host->previous = host->current;
      host->current = pose;
    }
    // Exact comparison is meant: a sleeping body's pose keeps the same bits. The stamp test
    // catches a parent that moved and carried the transform off its resting body.
    if (pose.position == host->written.position && pose.angle == host->written.angle &&
        host->stamp.Matches(*host->transform)) {
      continue;  // asleep, and nothing above it moved
    }
    WriteBack(*host, pose, xf.q.s, xf.q.c);
  }
}

void PhysicsWorld::WriteBack(BodyHost& host, const Pose2D& pose) {
  // Cached entries hold raw parent pointers, so none are carried over from an earlier pass.
  parentFrames_.clear();
  WriteBack(host, pose, std::sin(pose.angle), std::cos(pose.angle));
}

// Bodies under one parent share a single matrix inversion. The reference holds until the next
// call, which may grow the vector.
const PhysicsWorld::ParentFrame& PhysicsWorld::FrameOfParent(const Transform& parent) {
  for (ParentFrame& f : parentFrames_) {
    if (f.parent != &parent) continue;
    // The parent may have been written since it was cached, being a body itself, so its stamp is
    // checked on each use.
    if (!f.stamp.Matches(parent)) {
      f.inverse = glm::affineInverse(parent.localToWorldMatrix());
      f.inverseRotation = glm::inverse(parent.rotation());
      f.stamp.Capture(parent);
    }
    return f;
  }
  ParentFrame f;
  f.parent = &parent;
  f.inverse = glm::affineInverse(parent.localToWorldMatrix());
  f.inverseRotation = glm::inverse(parent.rotation());
  f.stamp.Capture(parent);
  parentFrames_.push_back(f);
  return parentFrames_.back();
}

void PhysicsWorld::WriteBack(BodyHost& host, const Pose2D& pose, float sinA, float cosA) {
  Transform& t = *host.transform;
  glm::quat rot;
  // This refers to the stored rotation, so rot must be finished before syncedRotation and synced
  // are overwritten below.
  const glm::quat& before = host.syncedRotation;
  if (std::abs(before.x) < 1e-6f && std::abs(before.y) < 1e-6f) {
    rot = TurnAboutZ(sinA, cosA);  // the usual case: a plain turn about z stays exactly that
  } else {
    // Tilted or flipped about x/y: turn the whole rotation by the change about z.
    rot = glm::angleAxis(WrapPi(pose.angle - host.synced.angle), glm::vec3(0.0f, 0.0f, 1.0f)) * before;
  }
  // Physics has no z, so the depth last read from the transform is put back.
  const glm::vec3 position(pose.position, host.syncedZ);
  if (const Transform* parent = t.parent()) {
    const ParentFrame& f = FrameOfParent(*parent);
    // From world to parent space: with a parent at (3, 0) scaled by 2, a body at (7, 0) gets local
    // position (2, 0).
    t.SetLocalPosition(glm::vec3(f.inverse * glm::vec4(position, 1.0f)));
    t.SetLocalRotation(f.inverseRotation * rot);
  } else {
    t.SetLocalPosition(position);
    t.SetLocalRotation(rot);
  }
  host.synced = pose;
  host.syncedRotation = rot;
  host.written = pose;
  const int before2 = host.stamp.chainLength();
  // Captured after the writes, so the next sync does not take them for a move by game code.
  host.stamp.Capture(t);
  if (host.stamp.chainLength() != before2) hostsUnsorted_ = true;
}

void PhysicsWorld::ApplyInterpolation() {
  const TimeState& time = rt_.time();
  if (!(time.fixedDeltaTime > 0.0f)) return;
  // With a step of 0.02 s, a time of 1.015 and a fixed time of 1.0, alpha is 0.75. The blend runs
  // from the previous pose to the current one, so what is shown trails the simulation by up to one
  // step.
  const float alpha = std::clamp(
      static_cast<float>((time.time - time.fixedTime) / static_cast<double>(time.fixedDeltaTime)), 0.0f, 1.0f);
  if (hostsUnsorted_) SortHosts();
  // What game code moved this frame is decided before any blend is written: writing a
  // parent's blend carries its children's transforms along, and that must not read as a
  // move of theirs (it would teleport them back to where the parent was a step ago).
  const bool anyBlend = std::any_of(hosts_.begin(), hosts_.end(),
                                    [](const BodyHost* h) { return h->interpolate && h->rigidbody; });
  if (!anyBlend) return;
  for (BodyHost* host : hosts_) host->movedThisFrame = host->rigidbody && !host->stamp.Matches(*host->transform);
  parentFrames_.clear();
  // Stays empty: SyncHost adds only hosts without a rigid body, and the loop below skips those.
  std::vector<Collider2D*> reattach;
  for (BodyHost* host : hosts_) {
    if (!host->rigidbody) continue;
    b2Body* b = host->body;
    if (!b->IsEnabled() || b->GetType() == b2_staticBody) continue;
    if (host->interpolate) {
      if (host->movedThisFrame) {
        SyncHost(*host, reattach);  // game code moved it this frame: that wins over the blend
        continue;
      }
      // Angles are blended as plain numbers, which works because bodies keep their whole turns:
      // 6.2 to 6.4 passes through 6.3 instead of spinning back.
      const Pose2D pose{glm::mix(host->previous.position, host->current.position, alpha),
                        host->previous.angle + (host->current.angle - host->previous.angle) * alpha};
      // Changes the transform and not the body. It also leaves written at the blended pose, so the
      // next WriteBackAll normally sees a difference and restores the true one.
      WriteBack(*host, pose, std::sin(pose.angle), std::cos(pose.angle));
      continue;
    }
    // Not blended itself, but carried by a blended parent: back to where its body is.
    if (!host->movedThisFrame && !host->stamp.Matches(*host->transform)) {
      const b2Transform& xf = b->GetTransform();
      WriteBack(*host, Pose2D{ToGlm(xf.p), b->GetAngle()}, xf.q.s, xf.q.c);
    }
  }
}

}  // namespace engine
