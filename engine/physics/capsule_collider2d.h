#pragma once

#include "engine/physics/collider2d.h"

namespace engine {

enum class CapsuleDirection2D { Vertical, Horizontal };

struct CapsuleCollider2DDef {
  glm::vec2 size{0.5f, 1.0f};  ///< overall width and height, metres; the rounded ends lie along `direction`
  CapsuleDirection2D direction = CapsuleDirection2D::Vertical;
  glm::vec2 offset{0.0f};  ///< shape centre in the object's local space, metres
  float friction = kDefaultFriction;
  float bounciness = 0.0f;
  float density = 1.0f;  ///< kg/m²
  bool isTrigger = false;
};

/// A stadium: a box with round ends. When the size along `direction` is not longer than
/// across, it is a circle.
class CapsuleCollider2D final : public Collider2D {
 public:
  explicit CapsuleCollider2D(const CapsuleCollider2DDef& def = {});

  glm::vec2 size() const { return size_; }
  void SetSize(glm::vec2 size);
  CapsuleDirection2D direction() const { return direction_; }
  void SetDirection(CapsuleDirection2D direction);

 protected:
  void BuildShapes(const Affine2& toBody, ShapeSink& sink) const override;

 private:
  glm::vec2 size_;
  CapsuleDirection2D direction_;
};

}  // namespace engine
