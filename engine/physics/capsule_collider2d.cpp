/*
 * Turns a size and a direction into shapes Box2D can simulate. The setters store the new value and
 * call ShapeChanged, which asks the world for a rebuild while the collider is attached;
 * BuildShapes then emits one disc or two discs and a rectangle.
 */
#include "engine/physics/capsule_collider2d.h"

#include <algorithm>

#include "engine/physics/physics_world.h"

namespace engine {

CapsuleCollider2D::CapsuleCollider2D(const CapsuleCollider2DDef& def)
    : Collider2D(MaterialOf(def)), size_(glm::abs(def.size)), direction_(def.direction) {}

void CapsuleCollider2D::SetSize(glm::vec2 size) {
  size_ = glm::abs(size);
  ShapeChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D direction) {
  direction_ = direction;
  ShapeChanged();
}

void CapsuleCollider2D::BuildShapes(const Affine2& toBody, ShapeSink& sink) const {
  // Box2D has no capsule: two end discs and the box between them make one.
  const bool vertical = direction_ == CapsuleDirection2D::Vertical;
  const float across = vertical ? size_.x : size_.y;
  const float along = vertical ? size_.y : size_.x;
  const float r = across * 0.5f;
  // Size 0.5 by 1 standing up gives r 0.25 and half 0.25, so the discs sit 0.25 either side of the
  // offset. A size wider than it is long clamps to 0 and ends as one disc.
  const float half = std::max(0.0f, along * 0.5f - r);
  const glm::vec2 axis = vertical ? glm::vec2(0.0f, 1.0f) : glm::vec2(1.0f, 0.0f);
  const glm::vec2 side = vertical ? glm::vec2(1.0f, 0.0f) : glm::vec2(0.0f, 1.0f);
  const glm::vec2 o = offset();
  const float radius = r * toBody.MaxScale();
  if (half <= 0.0f) {
    sink.AddCircle(toBody.Apply(o), radius);
    return;
  }
  sink.AddCircle(toBody.Apply(o + axis * half), radius);
  sink.AddCircle(toBody.Apply(o - axis * half), radius);
  const glm::vec2 corners[4] = {toBody.Apply(o - axis * half - side * r), toBody.Apply(o - axis * half + side * r),
                                toBody.Apply(o + axis * half + side * r), toBody.Apply(o + axis * half - side * r)};
  sink.AddConvex(corners, 4);
}

}  // namespace engine
