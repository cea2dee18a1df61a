#pragma once

// Internal to the physics layer: turns Box2D's per-fixture contacts into per-collider
// enter / stay / exit messages and delivers them when it is safe to run game code.

#include <box2d/box2d.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/physics/collision2d.h"

namespace engine {

class Collider2D;
class Component;
class GameObject;
class PhysicsWorld;

class ContactTracker final : public b2ContactListener {
 public:
  explicit ContactTracker(PhysicsWorld& world);
  ~ContactTracker() override;
  ContactTracker(const ContactTracker&) = delete;
  ContactTracker& operator=(const ContactTracker&) = delete;

  // Box2D calls these; they only record.
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;

  /// Brackets b2World::Step.
  void StepStarted();
  void StepFinished();

  /// While a rebuild is open (fixtures re-created, a body switching type), contacts that end
  /// are held: if they touch again in the next step nothing is reported, otherwise they exit then.
  void OpenRebuild();
  void CloseRebuild();
  bool rebuilding() const { return rebuildDepth_ > 0; }

  /// Delivers the messages of the step that just ran.
  void DispatchStep();
  /// Delivers exits for contacts that ended outside a step (a body switched off, say).
  void FlushEnded();
  /// `c` leaves the world for good: every pair it is in exits now.
  void ColliderRemoved(const Collider2D& c);

  bool IsTouching(const Collider2D& a, const Collider2D& b) const;
  bool IsTouchingLayers(const Collider2D& c, int layerMask) const;
  /// Colliders touching `c` (triggers included), at most `max`.
  std::vector<Collider2D*> Touching(const Collider2D& c, int max) const;
  /// Contact points of solid contacts of `c`, at most `max`, seen from `c`.
  std::vector<ContactPoint2D> TouchingPoints(const Collider2D& c, int max) const;

 private:
  enum class Message { Enter, Stay, Exit };

  struct Key {
    std::uint64_t a = 0;
    std::uint64_t b = 0;
    bool operator==(const Key& o) const { return a == o.a && b == o.b; }
  };
  struct KeyHash {
    size_t operator()(const Key& k) const { return std::hash<std::uint64_t>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
  };

  struct Pair {
    Key key;
    Ref<Collider2D> a;  // the smaller instance id
    Ref<Collider2D> b;
    std::vector<b2Contact*> touching;
    bool trigger = false;
    bool entered[2] = {false, false};  // enter delivered to side a / side b
    bool enterPending = false;         // began in a step; enter not delivered yet
    bool held = false;                 // lost to a rebuild; waiting for the next step
    std::uint64_t heldAtStep = 0;
    bool ended = false;  // ended outside a step; exit at the next flush
    bool dead = false;
    glm::vec2 impactVelocity{0.0f};  // b's body velocity minus a's when the contact began
  };

  Pair* Find(const Collider2D* a, const Collider2D* b) const;
  void Compact();
  void Exit(Pair& p);
  void Deliver(Pair& p, int side, Message m);
  void FillCollision(Collision2D& out, const Pair& p, int side, bool enter) const;
  /// Contact points of the pair seen from `side`, tagged like `from`; `max` < 0 means all.
  void AppendPoints(const Pair& p, int side, const Collision2D& from, std::vector<ContactPoint2D>& out, int max) const;
  template <class Anchor, class Fn>
  void SendTo(const Anchor& anchor, GameObject& go, Fn&& fn);

  PhysicsWorld& world_;
  std::vector<std::unique_ptr<Pair>> pairs_;
  std::unordered_map<Key, Pair*, KeyHash> index_;
  std::vector<std::pair<Component*, std::uint64_t>> receivers_;  // shared scratch, nested by offset
  std::vector<std::unique_ptr<Collision2D>> collisionPool_;      // one per nesting level, reused
  int deliverDepth_ = 0;
  bool inStep_ = false;
  int rebuildDepth_ = 0;
  int dispatchDepth_ = 0;
  bool needsFlush_ = false;
  std::uint64_t stepIndex_ = 0;
  bool hasDead_ = false;
};

}  // namespace engine
