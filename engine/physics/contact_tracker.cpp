/*
 * Folds Box2D's fixture contacts into one Pair per two colliders and turns its changes into enter,
 * stay and exit calls on game components. BeginContact and EndContact only record; once the step
 * is over, DispatchStep walks the pairs and sends the messages through Deliver. Contacts lost
 * outside a step exit through FlushEnded, and those lost in a rebuild are held for the next step.
 * pairs_ owns the pairs and index_ finds the live ones by instance ids; a dead pair stays in
 * pairs_ until no dispatch is running.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {
namespace {

// Velocity of the body's centre of mass, without the part that spin adds at the contact; a
// detached collider counts as still.
glm::vec2 BodyVelocity(const Collider2D& c) {
  const ColliderLink& link = PhysicsWorld::Link(c);
  if (!link.attached) return glm::vec2(0.0f);
  return ToGlm(link.host->body->GetLinearVelocity());
}

// Every object up the chain switched on: during a deactivation the engine updates parents
// before children, so activeInHierarchy can lag for a moment.
bool ActiveChain(const GameObject& go) {
  for (const GameObject* o = &go; o; o = o->parentObject()) {
    if (!o->IsAlive() || !o->activeSelf()) return false;
  }
  return true;
}

}  // namespace

ContactTracker::ContactTracker(PhysicsWorld& world) : world_(world) {}

ContactTracker::~ContactTracker() = default;

ContactTracker::Pair* ContactTracker::Find(const Collider2D* a, const Collider2D* b) const {
  if (!a || !b) return nullptr;
  // The smaller id goes first, as in BeginContact, so ids 9 and 4 give the key {4, 9} whichever
  // way round they are passed.
  Key k{a->GetInstanceID(), b->GetInstanceID()};
  if (k.a > k.b) std::swap(k.a, k.b);
  auto it = index_.find(k);
  return it == index_.end() ? nullptr : it->second;
}

void ContactTracker::BeginContact(b2Contact* contact) {
  Collider2D* ca = ColliderOf(contact->GetFixtureA());
  Collider2D* cb = ColliderOf(contact->GetFixtureB());
  if (!ca || !cb || ca == cb) return;
  if (ca->GetInstanceID() > cb->GetInstanceID()) std::swap(ca, cb);
  const Key k{ca->GetInstanceID(), cb->GetInstanceID()};
  Pair* p = nullptr;
  if (auto it = index_.find(k); it != index_.end()) {
    p = it->second;
  } else {
    auto owned = std::make_unique<Pair>();
    p = owned.get();
    p->key = k;
    p->a = Ref<Collider2D>(ca);
    p->b = Ref<Collider2D>(cb);
    // One sensor fixture is enough to make the whole pair a trigger pair.
    p->trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    pairs_.push_back(std::move(owned));
    index_.emplace(k, p);
  }
  p->touching.push_back(contact);
  // Several fixtures can touch for the same two colliders, such as a capsule's disc and box on one
  // floor; only the first contact changes the pair's state.
  if (p->touching.size() != 1) return;
  if (p->held) {
    p->held = false;  // back after a rebuild: nothing to report
  } else if (p->ended) {
    // It touched again before the flush, so the exit is cancelled and neither side hears of the
    // gap.
    p->ended = false;
  } else if (!p->entered[0] && !p->entered[1] && !p->enterPending) {
    p->enterPending = true;
    // Velocities now are from before the solver answers the contact: the impact.
    p->impactVelocity = BodyVelocity(*cb) - BodyVelocity(*ca);
  }
}

void ContactTracker::EndContact(b2Contact* contact) {
  Pair* p = Find(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB()));
  if (!p) return;
  // The order of `touching` carries no meaning, so the last entry fills the gap.
  auto it = std::find(p->touching.begin(), p->touching.end(), contact);
  // ColliderRemoved may have emptied the list already.
  if (it == p->touching.end()) return;
  *it = p->touching.back();
  p->touching.pop_back();
  if (!p->touching.empty()) return;
  // A loss during a rebuild is held and one outside a step is marked for FlushEnded. Inside a step
  // nothing is marked, because DispatchStep sees the empty list itself.
  if (rebuildDepth_ > 0) {
    p->held = true;
    p->heldAtStep = stepIndex_;
  } else if (!inStep_) {
    p->ended = true;
    needsFlush_ = true;
  }
}

void ContactTracker::StepStarted() {
  ++stepIndex_;
  inStep_ = true;
}

void ContactTracker::StepFinished() { inStep_ = false; }

// A depth, not a flag: nested rebuilds keep holding contacts until the outermost one closes.
void ContactTracker::OpenRebuild() { ++rebuildDepth_; }

void ContactTracker::CloseRebuild() {
  if (rebuildDepth_ > 0) --rebuildDepth_;
}

void ContactTracker::DispatchStep() {
  // While the depth is above zero a nested dispatch or flush does not compact, which would shift
  // pairs_ under this loop and free pairs still in use.
  ++dispatchDepth_;
  // Pairs only appear inside a step, so the count is fixed for this pass; callbacks may
  // end pairs (they are marked dead, not removed) but never add any.
  const size_t n = pairs_.size();
  for (size_t i = 0; i < n; ++i) {
    Pair* p = pairs_[i].get();
    if (p->dead) continue;
    if (!p->touching.empty()) {
      if (p->enterPending) {
        p->enterPending = false;
        // The first side's callback may end the pair. The second side then gets no enter, and Exit
        // sends it no exit either.
        for (int side = 0; side < 2 && !p->dead; ++side) {
          // Set before the call, so that an exit caused by this very callback still reaches this
          // side.
          p->entered[side] = true;
          Deliver(*p, side, Message::Enter);
        }
      } else {
        for (int side = 0; side < 2 && !p->dead; ++side) {
          if (p->entered[side]) Deliver(*p, side, Message::Stay);
        }
      }
      continue;
    }
    // A loss held at step 7 is skipped for the rest of pass 7; in pass 8 it exits unless it
    // touched again.
    if (p->held && p->heldAtStep >= stepIndex_) continue;  // give it this step to come back
    if (p->enterPending) {
      // Began and ended within the one step (a bounce caught by the time of impact pass).
      p->enterPending = false;
      for (int side = 0; side < 2 && !p->dead; ++side) {
        p->entered[side] = true;
        Deliver(*p, side, Message::Enter);
      }
    }
    if (!p->dead) Exit(*p);
  }
  --dispatchDepth_;
  if (dispatchDepth_ == 0) Compact();
  // Callbacks may have ended pairs the loop had already passed; their exits go out now instead of
  // waiting for another step.
  FlushEnded();
}

void ContactTracker::FlushEnded() {
  if (!needsFlush_) return;
  // Cleared before the loop, so that an exit callback ending yet another pair can raise it again.
  needsFlush_ = false;
  ++dispatchDepth_;
  for (size_t i = 0; i < pairs_.size(); ++i) {
    Pair* p = pairs_[i].get();
    if (p->dead || !p->ended || !p->touching.empty()) continue;
    Exit(*p);
  }
  --dispatchDepth_;
  if (dispatchDepth_ == 0) Compact();
}

// Only marks the pairs; the exits go out with the next flush or dispatch.
void ContactTracker::ColliderRemoved(const Collider2D& c) {
  for (auto& owned : pairs_) {
    Pair& p = *owned;
    if (p.dead || (p.a.Get() != &c && p.b.Get() != &c)) continue;
    p.touching.clear();  // the fixtures are gone, and their contacts with them
    // A held pair would wait for a contact that cannot come back.
    p.held = false;
    p.ended = true;
    needsFlush_ = true;
  }
}

void ContactTracker::Exit(Pair& p) {
  // Marked dead and taken out of the index before any callback runs, so game code already sees the
  // pair as gone and a new contact between the two colliders gets a fresh Pair. Callers must have
  // raised dispatchDepth_, or a nested Compact could free `p` during the calls.
  p.dead = true;
  p.enterPending = false;
  index_.erase(p.key);
  hasDead_ = true;
  for (int side = 0; side < 2; ++side) {
    if (!p.entered[side]) continue;
    // Cleared first, so a side cannot get its exit twice.
    p.entered[side] = false;
    Deliver(p, side, Message::Exit);
  }
}

void ContactTracker::Compact() {
  if (!hasDead_) return;
  hasDead_ = false;
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(), [](const auto& p) { return p->dead; }), pairs_.end());
}

template <class Anchor, class Fn>
void ContactTracker::SendTo(const Anchor& anchor, GameObject& go, Fn&& fn) {
  // An object that is switched off, or sits below one that is, gets no message, exits included.
  if (!anchor.Get() || !ActiveChain(go)) return;
  // Snapshot the receivers; each is checked again before its call because an earlier
  // callback may have added, removed or destroyed components.
  const size_t base = receivers_.size();
  // Nested calls share receivers_: each appends its own block after `base` and cuts it off again
  // when done.
  for (const auto& c : go.components()) receivers_.emplace_back(c.get(), c->GetInstanceID());
  const size_t end = receivers_.size();
  for (size_t i = base; i < end; ++i) {
    // The anchor is a component of `go` and is asked first, so `go` is not touched once a callback
    // has destroyed it.
    if (!anchor.Get() || !ActiveChain(go)) break;
    // Copied out, since a nested call may grow receivers_ and move its entries.
    const auto [comp, id] = receivers_[i];
    bool present = false;
    for (const auto& c : go.components()) {
      if (c.get() == comp) {
        // A new component may reuse the old address, so the instance id has to match as well.
        present = c->IsAlive() && c->GetInstanceID() == id;
        break;
      }
    }
    if (present) fn(*comp);
  }
  receivers_.resize(base);
}

void ContactTracker::Deliver(Pair& p, int side, Message m) {
  Collider2D* self = side == 0 ? p.a.Get() : p.b.Get();
  Collider2D* other = side == 0 ? p.b.Get() : p.a.Get();
  if (!self || !other) return;
  const Ref<Collider2D>& selfRef = side == 0 ? p.a : p.b;
  const Ref<Collider2D>& otherRef = side == 0 ? p.b : p.a;
  GameObject& selfObject = self->gameObject();
  Rigidbody2D* body = self->attachedRigidbody();
  // Null when the body sits on the collider's own object, whose components would otherwise hear
  // the message twice.
  GameObject* bodyObject = body && &body->gameObject() != &selfObject ? &body->gameObject() : nullptr;

  if (p.trigger) {
    auto call = [&](Component& c) {
      Collider2D* o = otherRef.Get();
      // An earlier receiver may have destroyed the other collider.
      if (!o) return;
      switch (m) {
        case Message::Enter:
          c.OnTriggerEnter2D(*o);
          break;
        case Message::Stay:
          c.OnTriggerStay2D(*o);
          break;
        case Message::Exit:
          c.OnTriggerExit2D(*o);
          break;
      }
    };
    SendTo(selfRef, selfObject, call);
    if (bodyObject) SendTo(Ref<Rigidbody2D>(body), *bodyObject, call);
    return;
  }

  // Messages can nest (a callback ends another contact); each level keeps its own record,
  // and reusing them saves an allocation per message.
  if (static_cast<size_t>(deliverDepth_) >= collisionPool_.size())
    collisionPool_.push_back(std::make_unique<Collision2D>());
  // The outermost message uses record 0 and one sent from inside its callback uses record 1, so
  // the outer record is not overwritten. The pool holds pointers, so growing it does not move a
  // record in use.
  Collision2D& collision = *collisionPool_[static_cast<size_t>(deliverDepth_)];
  struct Nest {
    int& depth;
    explicit Nest(int& d) : depth(++d) {}
    ~Nest() { --depth; }
  } nest(deliverDepth_);
  collision.contacts.clear();
  FillCollision(collision, p, side, m == Message::Enter);
  // Exit leaves the list empty; -1 asks for all points.
  if (m != Message::Exit) AppendPoints(p, side, collision, collision.contacts, -1);
  auto call = [&](Component& c) {
    if (!otherRef.Get()) return;
    switch (m) {
      case Message::Enter:
        c.OnCollisionEnter2D(collision);
        break;
      case Message::Stay:
        c.OnCollisionStay2D(collision);
        break;
      case Message::Exit:
        c.OnCollisionExit2D(collision);
        break;
    }
  };
  SendTo(selfRef, selfObject, call);
  if (bodyObject) SendTo(Ref<Rigidbody2D>(body), *bodyObject, call);
}

void ContactTracker::FillCollision(Collision2D& out, const Pair& p, int side, bool enter) const {
  Collider2D* self = side == 0 ? p.a.Get() : p.b.Get();
  Collider2D* other = side == 0 ? p.b.Get() : p.a.Get();
  out.collider = other;
  out.otherCollider = self;
  out.rigidbody = other->attachedRigidbody();
  out.otherRigidbody = self->attachedRigidbody();
  out.gameObject = &other->gameObject();
  out.transform = &other->transform();
  // If a moves at (5, 0) and b stands still, relAB is (-5, 0): side a is given (-5, 0) and side b
  // (5, 0). Enter uses the velocity saved when the contact began, because the solver has changed
  // the bodies since.
  const glm::vec2 relAB = enter ? p.impactVelocity : BodyVelocity(*p.b.Get()) - BodyVelocity(*p.a.Get());
  out.relativeVelocity = side == 0 ? relAB : -relAB;
}

void ContactTracker::AppendPoints(const Pair& p, int side, const Collision2D& from, std::vector<ContactPoint2D>& out,
                                  int max) const {
  for (b2Contact* c : p.touching) {
    const b2Manifold* manifold = c->GetManifold();
    const int n = manifold->pointCount;
    if (n == 0) continue;
    b2WorldManifold wm;
    c->GetWorldManifold(&wm);
    // Pairs are ordered by instance id and Box2D's fixtures are not, so the normal may have to be
    // turned round first. With normal (0, 1) and a owning fixture A, side a receives (0, -1).
    const bool aIsFixtureA = ColliderOf(c->GetFixtureA()) == p.a.Get();
    const glm::vec2 normalAB = aIsFixtureA ? ToGlm(wm.normal) : -ToGlm(wm.normal);
    // Box2D's normal runs from fixture A to B; the receiver wants it pointing at itself.
    const glm::vec2 normal = side == 0 ? -normalAB : normalAB;
    for (int i = 0; i < n; ++i) {
      // Counts what `out` already holds, so the limit spans all the pairs a caller appends.
      if (max >= 0 && static_cast<int>(out.size()) >= max) return;
      ContactPoint2D cp;
      cp.point = ToGlm(wm.points[i]);
      cp.normal = normal;
      cp.separation = wm.separations[i];
      cp.normalImpulse = manifold->points[i].normalImpulse;
      cp.tangentImpulse = manifold->points[i].tangentImpulse;
      cp.relativeVelocity = from.relativeVelocity;
      cp.collider = from.collider;
      cp.otherCollider = from.otherCollider;
      cp.rigidbody = from.rigidbody;
      cp.otherRigidbody = from.otherRigidbody;
      out.push_back(cp);
    }
  }
}

bool ContactTracker::IsTouching(const Collider2D& a, const Collider2D& b) const {
  const Pair* p = Find(&a, &b);
  return p && !p->dead && !p->touching.empty();
}

bool ContactTracker::IsTouchingLayers(const Collider2D& c, int layerMask) const {
  // The index needs both ids, so a question about one collider has to walk all the pairs.
  for (const auto& owned : pairs_) {
    const Pair& p = *owned;
    if (p.dead || p.touching.empty()) continue;
    const Collider2D* other = p.a.Get() == &c ? p.b.Get() : (p.b.Get() == &c ? p.a.Get() : nullptr);
    if (!other) continue;
    // Layer 3 tests the mask bit worth 8; the unsigned cast makes a negative mask such as -1 shift
    // in zeros.
    if ((static_cast<unsigned>(layerMask) >> PhysicsWorld::Link(*other).layer) & 1u) return true;
  }
  return false;
}

std::vector<Collider2D*> ContactTracker::Touching(const Collider2D& c, int max) const {
  std::vector<Collider2D*> out;
  for (const auto& owned : pairs_) {
    if (static_cast<int>(out.size()) >= max) break;
    const Pair& p = *owned;
    if (p.dead || p.touching.empty()) continue;
    Collider2D* other = p.a.Get() == &c ? p.b.Get() : (p.b.Get() == &c ? p.a.Get() : nullptr);
    if (other) out.push_back(other);
  }
  return out;
}

std::vector<ContactPoint2D> ContactTracker::TouchingPoints(const Collider2D& c, int max) const {
  std::vector<ContactPoint2D> out;
  for (const auto& owned : pairs_) {
    const Pair& p = *owned;
    // Sensor contacts carry no manifold points, so trigger pairs have nothing to add.
    if (p.dead || p.trigger || p.touching.empty()) continue;
    const int side = p.a.Get() == &c ? 0 : (p.b.Get() == &c ? 1 : -1);
    if (side < 0) continue;
    Collision2D from;
    // False asks for the present velocities, not those saved at impact.
    FillCollision(from, p, side, false);
    AppendPoints(p, side, from, out, max);
    if (static_cast<int>(out.size()) >= max) break;
  }
  return out;
}

}  // namespace engine
