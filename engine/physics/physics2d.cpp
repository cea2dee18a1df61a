/*
 * Answers ray, point and shape queries on the current physics world and passes global settings to
 * it. A query fetches the world through World(), lets Box2D's broad phase propose fixtures,
 * filters them with Accept, and hands the colliders that pass the exact test to a callback whose
 * result says whether to go on. Single-result overlaps stop at the first collider found, in no
 * useful order, while the list versions collect them all and drop repeats. Only the ray queries
 * care about distance.
 */
#include "engine/physics/physics2d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics_world.h"

namespace engine {
namespace {

// For queries only: the setting accessors use Current() directly and so do not trigger a sync.
// With autoSyncTransforms off, a query sees the bodies as the last sync or step left them.
PhysicsWorld& World() {
  PhysicsWorld& w = PhysicsWorld::Current();
  if (w.settings().autoSyncTransforms) w.SyncTransforms();
  return w;
}

bool Accept(const b2Fixture* f, int layerMask, bool hitTriggers) {
  const Collider2D* c = ColliderOf(f);
  if (!c) return false;
  if (f->IsSensor() && !hitTriggers) return false;
  // Mask 272 holds layers 4 and 8: shifted by 8 it gives 1 and passes, shifted by 5 it gives 8,
  // whose low bit is 0. The unsigned cast keeps a mask with bit 31 set from shifting in ones.
  return (static_cast<unsigned>(layerMask) >> PhysicsWorld::Link(*c).layer) & 1u;
}

// c must not be null; callers pass colliders that Accept has already found.
RaycastHit2D MakeHit(Collider2D* c, glm::vec2 point, glm::vec2 normal, float distance, float fraction) {
  RaycastHit2D h;
  h.collider = c;
  h.rigidbody = c->attachedRigidbody();
  h.transform = &c->transform();
  h.point = point;
  h.normal = normal;
  h.distance = distance;
  h.fraction = fraction;
  return h;
}

// Colliders whose shapes contain `p`.
template <class Fn>
void ForEachContaining(PhysicsWorld& w, glm::vec2 p, int layerMask, Fn&& fn) {
  struct Query final : b2QueryCallback {
    b2Vec2 point;
    int mask;
    bool triggers;
    Fn* fn;
    bool ReportFixture(b2Fixture* f) override {
      // True asks Box2D for the next fixture, and false from fn ends the query. The exact test is
      // needed because the broad phase compares only enlarged boxes. Edge and chain shapes have no
      // inside, so TestPoint does not find them.
      if (!Accept(f, mask, triggers) || !f->TestPoint(point)) return true;
      return (*fn)(ColliderOf(f));
    }
  } q;
  q.point = ToB2(p);
  q.mask = layerMask;
  q.triggers = w.settings().queriesHitTriggers;
  q.fn = &fn;
  b2AABB box;
  // Gives the point a small box to search with; TestPoint still decides on the point itself.
  box.lowerBound = q.point - b2Vec2(b2_linearSlop, b2_linearSlop);
  box.upperBound = q.point + b2Vec2(b2_linearSlop, b2_linearSlop);
  w.world().QueryAABB(&q, box);
}

// Colliders overlapping a query shape; works per chain segment through the broad phase.
template <class Fn>
void ForEachOverlapping(PhysicsWorld& w, const b2Shape& shape, const b2Transform& xf, int layerMask, Fn&& fn) {
  // Asked directly because QueryAABB reports only the fixture, while the overlap test below also
  // needs the child index, which picks the segment of a chain.
  const b2BroadPhase& bp = w.world().GetContactManager().m_broadPhase;
  struct Query {
    const b2BroadPhase* bp;
    const b2Shape* shape;
    b2Transform xf;
    int mask;
    bool triggers;
    Fn* fn;
    // b2BroadPhase::Query is a template that calls this method by name, so the name and signature
    // must stay.
    bool QueryCallback(int32 proxyId) {
      const auto* proxy = static_cast<const b2FixtureProxy*>(bp->GetUserData(proxyId));
      b2Fixture* f = proxy->fixture;
      if (!Accept(f, mask, triggers)) return true;
      // The test includes the shapes' radii, which is what makes a circle more than its centre
      // point here.
      if (!b2TestOverlap(shape, 0, f->GetShape(), proxy->childIndex, xf, f->GetBody()->GetTransform())) return true;
      return (*fn)(ColliderOf(f));
    }
  } q{&bp, &shape, xf, layerMask, w.settings().queriesHitTriggers, &fn};
  b2AABB box;
  // Child 0 is enough because the query shapes used here, circles and boxes, have a single child.
  shape.ComputeAABB(&box, xf, 0);
  bp.Query(&q, box);
}

// A checked ray: dir has length 1, and to lies length metres from from along dir.
struct Ray {
  b2Vec2 from;
  b2Vec2 to;
  glm::vec2 dir;
  float length;
};

bool MakeRay(const PhysicsWorld& w, glm::vec2 origin, glm::vec2 direction, float distance, Ray& out) {
  const float len = glm::length(direction);
  // Written as negated comparisons so that NaN fails too. A direction this short cannot be
  // normalised reliably.
  if (!(len > 1e-9f) || !std::isfinite(len) || !std::isfinite(origin.x) || !std::isfinite(origin.y)) return false;
  if (!(distance >= 0.0f)) return false;
  out.dir = direction / len;
  // An infinite distance is allowed and cut here, so the end point stays finite. Direction (3,4)
  // with distance 10 from (0,0) gives dir (0.6,0.8) and end (6,8), if maxRayLength is at least 10.
  out.length = std::min(distance, w.settings().maxRayLength);
  out.from = ToB2(origin);
  out.to = ToB2(origin + out.dir * out.length);
  return true;
}

// Keeps the first occurrence and the order of the query. A collider can turn up repeatedly, once
// for each matching fixture or chain segment.
std::vector<Collider2D*> Unique(std::vector<Collider2D*> v) {
  std::vector<Collider2D*> out;
  for (Collider2D* c : v) {
    if (std::find(out.begin(), out.end(), c) == out.end()) out.push_back(c);
  }
  return out;
}

b2PolygonShape BoxShape(glm::vec2 size) {
  b2PolygonShape box;
  // SetAsBox takes half sizes. Size (2,0) gives 1 and b2_linearSlop, so a flat box still forms a
  // valid polygon, and the sign of a size does not matter.
  box.SetAsBox(std::max(std::abs(size.x) * 0.5f, b2_linearSlop), std::max(std::abs(size.y) * 0.5f, b2_linearSlop));
  return box;
}

}  // namespace

glm::vec2 Physics2D::gravity() { return PhysicsWorld::Current().settings().gravity; }
// Gravity goes through the world's own setter, unlike the flags below, which are written straight
// into the settings.
void Physics2D::SetGravity(glm::vec2 g) { PhysicsWorld::Current().SetGravity(g); }
bool Physics2D::queriesHitTriggers() { return PhysicsWorld::Current().settings().queriesHitTriggers; }
void Physics2D::SetQueriesHitTriggers(bool v) { PhysicsWorld::Current().settings().queriesHitTriggers = v; }
bool Physics2D::queriesStartInColliders() { return PhysicsWorld::Current().settings().queriesStartInColliders; }
void Physics2D::SetQueriesStartInColliders(bool v) { PhysicsWorld::Current().settings().queriesStartInColliders = v; }
bool Physics2D::autoSyncTransforms() { return PhysicsWorld::Current().settings().autoSyncTransforms; }
void Physics2D::SetAutoSyncTransforms(bool v) { PhysicsWorld::Current().settings().autoSyncTransforms = v; }
int Physics2D::velocityIterations() { return PhysicsWorld::Current().settings().velocityIterations; }
int Physics2D::positionIterations() { return PhysicsWorld::Current().settings().positionIterations; }

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
  // The world stores which layers collide, so the flag is inverted here and again when read back.
  PhysicsWorld::Current().SetLayersCollide(a, b, !ignore);
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
  // Layers outside 0-31 are reported as not ignored.
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return !PhysicsWorld::Current().LayersCollide(a, b);
}

int Physics2D::GetLayerCollisionMask(int layer) {
  if (layer < 0 || layer > 31) return 0;
  return static_cast<int>(PhysicsWorld::Current().LayerCollisionMask(layer));
}

void Physics2D::SetLayerCollisionMask(int layer, int mask) {
  PhysicsWorld::Current().SetLayerCollisionMask(layer, static_cast<std::uint32_t>(mask));
}

void Physics2D::SyncTransforms() { PhysicsWorld::Current().SyncTransforms(); }

RaycastHit2D Physics2D::Raycast(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask) {
  PhysicsWorld& w = World();
  Ray ray;
  if (!MakeRay(w, origin, direction, distance, ray)) return {};
  // Box2D's ray cast skips a circle or polygon that the ray starts inside, so those are looked for
  // separately. Nothing can be nearer than distance 0, so the first one found is the answer, with
  // its normal pointing back along the ray.
  if (w.settings().queriesStartInColliders) {
    Collider2D* inside = nullptr;
    ForEachContaining(w, origin, layerMask, [&](Collider2D* c) {
      inside = c;
      return false;
    });
    if (inside) return MakeHit(inside, origin, -ray.dir, 0.0f, 0.0f);
  }
  // Box2D needs a ray with some length, so a zero-length one gets only the start test above.
  if (ray.length <= 0.0f) return {};
  struct Nearest final : b2RayCastCallback {
    int mask;
    bool triggers;
    b2Fixture* best = nullptr;
    b2Vec2 point, normal;
    float fraction = 1.0f;
    float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
      // -1 makes Box2D ignore this fixture and leave the ray's length as it was.
      if (!Accept(f, mask, triggers)) return -1.0f;
      best = f;
      point = p;
      normal = n;
      fraction = frac;
      return frac;  // clip the ray: only nearer hits can follow
    }
  } cb;
  cb.mask = layerMask;
  cb.triggers = w.settings().queriesHitTriggers;
  w.world().RayCast(&cb, ray.from, ray.to);
  if (!cb.best) return {};
  // The fraction is relative to the shortened ray: 0.25 of 8 m is a distance of 2 m.
  return MakeHit(ColliderOf(cb.best), ToGlm(cb.point), ToGlm(cb.normal), cb.fraction * ray.length, cb.fraction);
}

std::vector<RaycastHit2D> Physics2D::RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance, int layerMask) {
  PhysicsWorld& w = World();
  Ray ray;
  std::vector<RaycastHit2D> hits;
  if (!MakeRay(w, origin, direction, distance, ray)) return hits;
  if (w.settings().queriesStartInColliders) {
    // Returning true gathers every match here, where Raycast stops at one.
    ForEachContaining(w, origin, layerMask, [&](Collider2D* c) {
      hits.push_back(MakeHit(c, origin, -ray.dir, 0.0f, 0.0f));
      return true;
    });
  }
  if (ray.length > 0.0f) {
    struct All final : b2RayCastCallback {
      int mask;
      bool triggers;
      float length;
      std::vector<RaycastHit2D>* hits;
      float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
        if (!Accept(f, mask, triggers)) return -1.0f;
        Collider2D* c = ColliderOf(f);
        // One hit per collider: a chain reports each segment it crosses.
        for (RaycastHit2D& h : *hits) {
          if (h.collider != c) continue;
          // Box2D reports hits in no set order, so a nearer segment may come later and replace the
          // stored one. A start hit at distance 0 is not replaced.
          if (frac * length < h.distance) h = MakeHit(c, ToGlm(p), ToGlm(n), frac * length, frac);
          return 1.0f;
        }
        hits->push_back(MakeHit(c, ToGlm(p), ToGlm(n), frac * length, frac));
        // 1 keeps the ray at full length, so farther colliders are still reported.
        return 1.0f;
      }
    } cb;
    cb.mask = layerMask;
    cb.triggers = w.settings().queriesHitTriggers;
    cb.length = ray.length;
    cb.hits = &hits;
    w.world().RayCast(&cb, ray.from, ray.to);
  }
  // Being stable, the sort keeps hits at equal distance, such as those at the start, in the order
  // they were found.
  std::stable_sort(hits.begin(), hits.end(),
                   [](const RaycastHit2D& a, const RaycastHit2D& b) { return a.distance < b.distance; });
  return hits;
}

RaycastHit2D Physics2D::Linecast(glm::vec2 start, glm::vec2 end, int layerMask) {
  const glm::vec2 d = end - start;
  const float len = glm::length(d);
  // With both ends together the direction is arbitrary: a zero-length ray can only report a
  // collider around the start, and only if queriesStartInColliders is on.
  if (!(len > 1e-9f)) return Raycast(start, glm::vec2(1.0f, 0.0f), 0.0f, layerMask);
  return Raycast(start, d, len, layerMask);
}

Collider2D* Physics2D::OverlapCircle(glm::vec2 point, float radius, int layerMask) {
  PhysicsWorld& w = World();
  b2CircleShape circle;
  // A negative radius counts as positive, and zero becomes b2_linearSlop, which makes it nearly a
  // point test that can also find edges and chains.
  circle.m_radius = std::max(std::abs(radius), b2_linearSlop);
  Collider2D* found = nullptr;
  ForEachOverlapping(w, circle, b2Transform(ToB2(point), b2Rot(0.0f)), layerMask, [&](Collider2D* c) {
    found = c;
    return false;
  });
  return found;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(glm::vec2 point, float radius, int layerMask) {
  PhysicsWorld& w = World();
  b2CircleShape circle;
  circle.m_radius = std::max(std::abs(radius), b2_linearSlop);
  std::vector<Collider2D*> out;
  ForEachOverlapping(w, circle, b2Transform(ToB2(point), b2Rot(0.0f)), layerMask, [&](Collider2D* c) {
    out.push_back(c);
    return true;
  });
  return Unique(std::move(out));
}

// Finds only shapes with an inside, since it relies on TestPoint.
Collider2D* Physics2D::OverlapPoint(glm::vec2 point, int layerMask) {
  PhysicsWorld& w = World();
  Collider2D* found = nullptr;
  ForEachContaining(w, point, layerMask, [&](Collider2D* c) {
    found = c;
    return false;
  });
  return found;
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(glm::vec2 point, int layerMask) {
  PhysicsWorld& w = World();
  std::vector<Collider2D*> out;
  ForEachContaining(w, point, layerMask, [&](Collider2D* c) {
    out.push_back(c);
    return true;
  });
  return Unique(std::move(out));
}

Collider2D* Physics2D::OverlapBox(glm::vec2 point, glm::vec2 size, float angle, int layerMask) {
  PhysicsWorld& w = World();
  const b2PolygonShape box = BoxShape(size);
  Collider2D* found = nullptr;
  // The box is centred on point and turned about it; b2Rot takes radians, the caller gives
  // degrees.
  ForEachOverlapping(w, box, b2Transform(ToB2(point), b2Rot(DegToRad(angle))), layerMask, [&](Collider2D* c) {
    found = c;
    return false;
  });
  return found;
}

std::vector<Collider2D*> Physics2D::OverlapBoxAll(glm::vec2 point, glm::vec2 size, float angle, int layerMask) {
  PhysicsWorld& w = World();
  const b2PolygonShape box = BoxShape(size);
  std::vector<Collider2D*> out;
  ForEachOverlapping(w, box, b2Transform(ToB2(point), b2Rot(DegToRad(angle))), layerMask, [&](Collider2D* c) {
    out.push_back(c);
    return true;
  });
  // A box lying across three segments of one chain gets that collider three times; it is returned
  // once.
  return Unique(std::move(out));
}

}  // namespace engine
