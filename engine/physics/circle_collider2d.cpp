/*
 * Emits one disc at the transformed offset; a negative radius is stored as its absolute value, and
 * a new radius goes through ShapeChanged to reach an attached collider.
 */
#include "engine/physics/circle_collider2d.h"

#include <cmath>

#include "engine/physics/physics_world.h"

namespace engine {

CircleCollider2D::CircleCollider2D(const CircleCollider2DDef& def)
    : Collider2D(MaterialOf(def)), radius_(std::abs(def.radius)) {}

void CircleCollider2D::SetRadius(float radius) {
  radius_ = std::abs(radius);
  ShapeChanged();
}

void CircleCollider2D::BuildShapes(const Affine2& toBody, ShapeSink& sink) const {
  sink.AddCircle(toBody.Apply(offset()), radius_ * toBody.MaxScale());
}

}  // namespace engine
