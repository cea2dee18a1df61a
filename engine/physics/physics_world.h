#pragma once

// Internal to the physics layer: one runtime's Box2D world and the bookkeeping that ties
// it to game objects. Game code uses Rigidbody2D, the colliders, the joints and Physics2D.

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/body_host.h"
#include "engine/physics/contact_tracker.h"
#include "engine/physics/physics2d.h"

namespace engine {

class Collider2D;
class Joint2D;
class Rigidbody2D;

/// The fixtures one collider owns and the body they hang on.
struct ColliderLink {
  BodyHost* host = nullptr;
  std::unique_ptr<BodyHost> ownHost;  ///< the static body when no rigid body is above
  std::vector<b2Fixture*> fixtures;
  TransformStamp relStamp;  ///< chain from the collider's object up to the host's
  Affine2 builtFrame;       ///< collider space to body space when the fixtures were made
  int layer = 0;
  bool attached = false;
};

/// Turns a collider's shapes (in body space) into fixtures on a body. Shapes Box2D cannot
/// take (too small, collapsed, too few points) are counted and left out instead.
class ShapeSink {
 public:
  ShapeSink(b2Body& body, const b2FixtureDef& common, std::vector<b2Fixture*>& out)
      : body_(body), common_(common), out_(out) {}
  void AddCircle(glm::vec2 center, float radius);
  /// A convex outline of 3 to 8 points, either winding.
  void AddConvex(const glm::vec2* points, int count);
  /// A two-sided segment.
  void AddEdge(glm::vec2 a, glm::vec2 b);
  /// A one-sided chain as Box2D makes them: it stops shapes on the right of the walking
  /// direction and lets shapes on the left pass.
  void AddChain(std::vector<glm::vec2> points, bool loop);
  int added() const { return added_; }
  int rejected() const { return rejected_; }

 private:
  void Add(const b2Shape& shape);

  b2Body& body_;
  b2FixtureDef common_;
  std::vector<b2Fixture*>& out_;
  int added_ = 0;
  int rejected_ = 0;
};

/// The collider a fixture belongs to (every fixture the layer makes has one).
inline Collider2D* ColliderOf(const b2Fixture* f) {
  // Box2D 2.4 only offers the user data through a non-const accessor.
  return f ? reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer) : nullptr;
}

class PhysicsWorld final : public Service {
 public:
  explicit PhysicsWorld(Runtime& rt);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Of(Runtime& rt) { return rt.GetService<PhysicsWorld>(); }
  static PhysicsWorld& Current() { return Of(Runtime::Current()); }
  static ColliderLink& Link(const Collider2D& c);

  Runtime& runtime() const { return rt_; }
  b2World& world() { return *world_; }
  const b2World& world() const { return *world_; }
  b2Body* groundBody() const { return ground_; }
  ContactTracker& contacts() { return tracker_; }
  const ContactTracker& contacts() const { return tracker_; }

  PhysicsSettings& settings() { return settings_; }
  const PhysicsSettings& settings() const { return settings_; }
  void SetGravity(glm::vec2 g);

  // --- Layers ---------------------------------------------------------------------------
  bool LayersCollide(int a, int b) const { return (collisionMasks_[static_cast<size_t>(a & 31)] >> (b & 31)) & 1u; }
  void SetLayersCollide(int a, int b, bool collide);
  std::uint32_t LayerCollisionMask(int layer) const { return collisionMasks_[static_cast<size_t>(layer & 31)]; }
  void SetLayerCollisionMask(int layer, std::uint32_t mask);

  // --- Bodies and colliders ---------------------------------------------------------------
  b2Body* CreateBody(const b2BodyDef& def);
  void DestroyBody(b2Body* body);
  void AddHost(BodyHost& host);
  void RemoveHost(BodyHost& host);
  /// Records the transform's current placement as the host's synced pose.
  void AdoptTransform(BodyHost& host, const TransformSample& s);

  /// The nearest live rigid body on `c`'s object or above it, or null.
  static Rigidbody2D* FindBodyFor(const Collider2D& c);
  void AttachCollider(Collider2D& c);
  /// Removes the fixtures; `forGood` delivers exits now, otherwise contacts are held.
  void DetachCollider(Collider2D& c, bool forGood);
  /// Moves a collider to whatever body it now belongs to, keeping its contacts.
  void ReattachCollider(Collider2D& c);
  /// Re-creates a collider's fixtures after a shape or material change, keeping contacts.
  void RebuildCollider(Collider2D& c);
  void RefilterCollider(Collider2D& c);
  /// Shape space of `c` for its host, from current transforms.
  Affine2 ColliderFrame(const Collider2D& c) const;

  /// Holds contacts lost to fixture or body rebuilds until the next step decides.
  class RebuildScope {
   public:
    explicit RebuildScope(PhysicsWorld& w) : w_(w) { w_.tracker_.OpenRebuild(); }
    ~RebuildScope() { w_.CloseRebuild(); }
    RebuildScope(const RebuildScope&) = delete;
    RebuildScope& operator=(const RebuildScope&) = delete;

   private:
    PhysicsWorld& w_;
  };
  /// Delivers exits of contacts that something outside a step just ended.
  void AfterContactsEnded();

  // --- Per-step work ------------------------------------------------------------------------
  void AddStepWork(Rigidbody2D& rb);
  void RemoveStepWork(Rigidbody2D& rb);
  void QueueJoint(Joint2D& j);
  void ForgetJoint(Joint2D& j);

  /// One fixed step: sync transforms, step Box2D, write poses back, deliver contact messages.
  void Step(float dt);
  void SyncTransforms();
  void BuildQueuedJoints();
  /// Writes a body's pose into its transform now.
  void WriteBack(BodyHost& host, const Pose2D& pose);
  /// The renderer's blend between the last two steps, for interpolated bodies.
  void ApplyInterpolation();

  bool inStep() const { return inStep_; }
  std::uint64_t stepCount() const { return stepCount_; }

 private:
  class LayerFilter;
  void CloseRebuild();
  void BuildFixtures(Collider2D& c);
  void SyncHost(BodyHost& host, std::vector<Collider2D*>& reattach);
  void Teleport(BodyHost& host, const TransformSample& s);
  void RebuildHostColliders(BodyHost& host);
  void SortHosts();
  void WriteBackAll();
  /// `sinA`/`cosA` are of pose.angle (Box2D keeps them for its bodies).
  void WriteBack(BodyHost& host, const Pose2D& pose, float sinA, float cosA);

  // A parent's world-to-local map, shared by the siblings written in one pass.
  struct ParentFrame {
    const Transform* parent = nullptr;
    TransformStamp stamp;
    glm::mat4 inverse{1.0f};
    glm::quat inverseRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  const ParentFrame& FrameOfParent(const Transform& parent);

  Runtime& rt_;
  PhysicsSettings settings_;
  std::unique_ptr<b2World> world_;
  ContactTracker tracker_;
  std::unique_ptr<LayerFilter> filter_;
  b2Body* ground_ = nullptr;
  std::array<std::uint32_t, 32> collisionMasks_;

  std::vector<BodyHost*> hosts_;
  bool hostsUnsorted_ = false;
  std::vector<Collider2D*> offsetColliders_;
  std::vector<Rigidbody2D*> stepWork_;
  std::vector<Joint2D*> jointQueue_;
  std::vector<ParentFrame> parentFrames_;  // valid for one write-back pass

  Runtime::HookId fixedHook_ = 0;
  Runtime::HookId interpolationHook_ = 0;
  bool inStep_ = false;
  std::uint64_t stepCount_ = 0;
};

}  // namespace engine
