#pragma once

#include "engine/physics/collider2d.h"

namespace engine {

struct CircleCollider2DDef {
  float radius = 0.5f;     ///< metres in the object's local space
  glm::vec2 offset{0.0f};  ///< shape centre in the object's local space, metres
  float friction = kDefaultFriction;
  float bounciness = 0.0f;
  float density = 1.0f;  ///< kg/m²
  bool isTrigger = false;
};

/// A disc; under non-uniform scale the radius follows the larger axis.
class CircleCollider2D final : public Collider2D {
 public:
  explicit CircleCollider2D(const CircleCollider2DDef& def = {});

  float radius() const { return radius_; }
  void SetRadius(float radius);

 protected:
  void BuildShapes(const Affine2& toBody, ShapeSink& sink) const override;

 private:
  float radius_;
};

}  // namespace engine
