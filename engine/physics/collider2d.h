#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsWorld;
class Rigidbody2D;
class ShapeSink;
struct Affine2;
struct ColliderLink;

inline constexpr float kDefaultFriction = 0.4f;

/// Surface and role settings every collider shares.
struct ColliderMaterial {
  glm::vec2 offset{0.0f};             ///< shape centre in the object's local space, metres
  float friction = kDefaultFriction;  ///< Coulomb coefficient; pairs mix as sqrt(a*b)
  float bounciness = 0.0f;            ///< restitution 0–1; pairs use the larger
  float density = 1.0f;               ///< kg/m²; shares a body's mass out between its colliders
  bool isTrigger = false;             ///< reports overlaps instead of colliding
};

/// The shared settings out of any collider definition (they all carry the same fields).
template <class Def>
ColliderMaterial MaterialOf(const Def& d) {
  return ColliderMaterial{d.offset, d.friction, d.bounciness, d.density, d.isTrigger};
}

/// Base of the 2D colliders. A collider hangs on the nearest Rigidbody2D on its object or
/// above it (child objects make compound bodies, placed and scaled by their transforms);
/// with none it is static. It is in the world while enabled and active.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  /// The body this collider moves with, or null when it is static.
  Rigidbody2D* attachedRigidbody() const;

  bool isTrigger() const { return material_.isTrigger; }
  /// Switching ends current contacts (with exits) and starts over as the new kind.
  void SetIsTrigger(bool trigger);
  glm::vec2 offset() const { return material_.offset; }
  void SetOffset(glm::vec2 offset);
  float friction() const { return material_.friction; }
  void SetFriction(float friction);
  float bounciness() const { return material_.bounciness; }
  void SetBounciness(float bounciness);
  float density() const { return material_.density; }
  void SetDensity(float density);

  /// World-space box around the shapes; empty at the object's position while not in the world.
  Bounds2D bounds() const;
  /// True when the world point lies inside the collider (never for edges and chains).
  bool OverlapPoint(glm::vec2 point) const;
  /// True while the two colliders touch (or overlap, for triggers) as of the last step.
  bool IsTouching(const Collider2D& other) const;
  /// True while touching any collider on the layers in `layerMask`.
  bool IsTouchingLayers(int layerMask = Physics2D::AllLayers) const;
  /// The colliders touching this one (triggers included), at most `maxCount`.
  std::vector<Collider2D*> GetContacts(int maxCount = 10) const;
  /// Contact points with solid colliders, seen from this collider, at most `maxCount`.
  std::vector<ContactPoint2D> GetContactPoints(int maxCount = 10) const;

  /// True while the collider has shapes in the physics world.
  bool isInWorld() const;
  /// Box2D fixtures made for this collider (a capsule is three, for instance).
  int shapeCount() const;

 protected:
  explicit Collider2D(const ColliderMaterial& material);

  /// Emits the collider's shapes; `toBody` maps the object's local x/y into body space.
  virtual void BuildShapes(const Affine2& toBody, ShapeSink& sink) const = 0;
  /// Call when a shape parameter changed: rebuilds the fixtures, keeping contacts.
  void ShapeChanged();

  void OnEnable() override;
  void OnDisable() override;
  void OnLayerChanged() override;
  void OnTransformParentChanged() override;

 private:
  friend class PhysicsWorld;
  friend class ContactTracker;
  friend class Rigidbody2D;

  PhysicsWorld& world() const;

  ColliderMaterial material_;
  std::unique_ptr<ColliderLink> link_;
  mutable PhysicsWorld* world_ = nullptr;
};

}  // namespace engine
