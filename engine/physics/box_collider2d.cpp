/*
 * Keeps a box as a non-negative size and turns it into four corners in body space for the shape
 * sink.
 */
#include "engine/physics/box_collider2d.h"

#include "engine/physics/physics_world.h"

namespace engine {

BoxCollider2D::BoxCollider2D(const BoxCollider2DDef& def) : Collider2D(MaterialOf(def)), size_(glm::abs(def.size)) {}

void BoxCollider2D::SetSize(glm::vec2 size) {
  size_ = glm::abs(size);
  ShapeChanged();
}

void BoxCollider2D::BuildShapes(const Affine2& toBody, ShapeSink& sink) const {
  // Size (2, 1) with offset (0.5, 0) spans x from -0.5 to 1.5 and y from -0.5 to 0.5 before toBody
  // is applied.
  const glm::vec2 h = size_ * 0.5f;
  const glm::vec2 o = offset();
  const glm::vec2 corners[4] = {toBody.Apply(o + glm::vec2(-h.x, -h.y)), toBody.Apply(o + glm::vec2(h.x, -h.y)),
                                toBody.Apply(o + glm::vec2(h.x, h.y)), toBody.Apply(o + glm::vec2(-h.x, h.y))};
  sink.AddConvex(corners, 4);
}

}  // namespace engine
