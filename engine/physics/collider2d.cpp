/*
 * Holds a collider's material and its link to the physics world, and matches each change with the
 * amount of rework it needs. OnEnable attaches and OnDisable detaches; in between, shape and
 * material setters rebuild through ShapeChanged, a trigger switch detaches and attaches again, and
 * a layer change only refilters. Queries read the link's fixtures or the world's contact tracker,
 * and while detached they answer without asking either.
 */
#include "engine/physics/collider2d.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {
namespace {

// NaN fails every comparison, so the isfinite tests are needed beside the range checks. Friction
// -1 becomes 0 and bounciness 1.5 becomes 1, but infinite bounciness becomes 0; one bad offset
// coordinate resets both.
ColliderMaterial Sanitized(ColliderMaterial m) {
  if (!std::isfinite(m.friction) || m.friction < 0.0f) m.friction = 0.0f;
  if (!std::isfinite(m.bounciness)) m.bounciness = 0.0f;
  m.bounciness = std::clamp(m.bounciness, 0.0f, 1.0f);
  if (!std::isfinite(m.density) || m.density < 0.0f) m.density = 0.0f;
  if (!std::isfinite(m.offset.x) || !std::isfinite(m.offset.y)) m.offset = glm::vec2(0.0f);
  return m;
}

}  // namespace

Collider2D::Collider2D(const ColliderMaterial& material)
    : material_(Sanitized(material)), link_(std::make_unique<ColliderLink>()) {}

Collider2D::~Collider2D() {
  // Normally OnDisable took the fixtures out; this only guards odd teardown orders.
  if (link_ && link_->attached && world_) {
    world_->DetachCollider(*this, false);
    world_->contacts().ColliderRemoved(*this);
  }
}

// Looked up on first use and cached; const queries come through here too, so world_ is mutable.
PhysicsWorld& Collider2D::world() const {
  if (!world_) world_ = &PhysicsWorld::Of(gameObject().runtime());
  return *world_;
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return link_->attached ? link_->host->rigidbody : nullptr; }

void Collider2D::SetIsTrigger(bool trigger) {
  // Setting the same value must not end contacts and start them again.
  if (material_.isTrigger == trigger) return;
  material_.isTrigger = trigger;
  if (!link_->attached) return;
  // A different kind of contact: the old one ends for real and the new one starts fresh.
  world().DetachCollider(*this, true);
  world().AttachCollider(*this);
}

void Collider2D::SetOffset(glm::vec2 offset) {
  material_.offset = offset;
  material_ = Sanitized(material_);
  ShapeChanged();
}

void Collider2D::SetFriction(float friction) {
  material_.friction = friction;
  material_ = Sanitized(material_);
  ShapeChanged();
}

void Collider2D::SetBounciness(float bounciness) {
  material_.bounciness = bounciness;
  material_ = Sanitized(material_);
  ShapeChanged();
}

void Collider2D::SetDensity(float density) {
  material_.density = density;
  material_ = Sanitized(material_);
  ShapeChanged();
}

void Collider2D::ShapeChanged() {
  if (link_->attached) world().RebuildCollider(*this);
}

Bounds2D Collider2D::bounds() const {
  if (!link_->attached || link_->fixtures.empty()) {
    const glm::vec3 p = gameObject().transform().position();
    return Bounds2D(glm::vec2(p.x, p.y), glm::vec2(0.0f));
  }
  const b2Transform& xf = link_->host->body->GetTransform();
  // The first box seeds the result, so whatever a default Bounds2D holds does not enter the union.
  bool first = true;
  Bounds2D out;
  for (const b2Fixture* f : link_->fixtures) {
    const b2Shape* shape = f->GetShape();
    // A chain has one child per edge, each with its own box.
    for (int32 i = 0; i < shape->GetChildCount(); ++i) {
      b2AABB box;
      shape->ComputeAABB(&box, xf, i);
      if (first) {
        out = Bounds2D::FromMinMax(ToGlm(box.lowerBound), ToGlm(box.upperBound));
        first = false;
      } else {
        out.Encapsulate(ToGlm(box.lowerBound));
        out.Encapsulate(ToGlm(box.upperBound));
      }
    }
  }
  return out;
}

bool Collider2D::OverlapPoint(glm::vec2 point) const {
  if (!link_->attached) return false;
  // One fixture containing the point is enough, as the parts of a capsule overlap.
  for (const b2Fixture* f : link_->fixtures) {
    if (f->TestPoint(ToB2(point))) return true;
  }
  return false;
}

bool Collider2D::IsTouching(const Collider2D& other) const {
  if (!link_->attached) return false;
  return world().contacts().IsTouching(*this, other);
}

bool Collider2D::IsTouchingLayers(int layerMask) const {
  if (!link_->attached) return false;
  return world().contacts().IsTouchingLayers(*this, layerMask);
}

std::vector<Collider2D*> Collider2D::GetContacts(int maxCount) const {
  if (!link_->attached || maxCount <= 0) return {};
  return world().contacts().Touching(*this, maxCount);
}

std::vector<ContactPoint2D> Collider2D::GetContactPoints(int maxCount) const {
  // AppendPoints reads a negative maximum as no limit, so it is stopped here.
  if (!link_->attached || maxCount <= 0) return {};
  return world().contacts().TouchingPoints(*this, maxCount);
}

bool Collider2D::isInWorld() const { return link_->attached; }

int Collider2D::shapeCount() const { return static_cast<int>(link_->fixtures.size()); }

void Collider2D::OnEnable() { world().AttachCollider(*this); }

void Collider2D::OnDisable() { world().DetachCollider(*this, true); }

void Collider2D::OnLayerChanged() {
  if (link_->attached) world().RefilterCollider(*this);
}

void Collider2D::OnTransformParentChanged() {
  // Only the moved object hears about it; colliders below it may have changed bodies too.
  PhysicsWorld& w = world();
  PhysicsWorld::RebuildScope scope(w);
  for (Collider2D* c : gameObject().GetComponentsInChildren<Collider2D>(true)) {
    const ColliderLink& link = *c->link_;
    // A collider whose nearest body moved along with it finds the same body again and keeps its
    // fixtures; only those that now belong to a different body, or to none, are reattached.
    if (link.attached && PhysicsWorld::FindBodyFor(*c) != link.host->rigidbody) w.ReattachCollider(*c);
  }
}

}  // namespace engine
