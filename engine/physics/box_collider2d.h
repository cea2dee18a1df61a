#pragma once

#include "engine/physics/collider2d.h"

namespace engine {

struct BoxCollider2DDef {
  glm::vec2 size{1.0f, 1.0f};  ///< width and height in the object's local space, metres
  glm::vec2 offset{0.0f};      ///< shape centre in the object's local space, metres
  float friction = kDefaultFriction;
  float bounciness = 0.0f;
  float density = 1.0f;  ///< kg/m²
  bool isTrigger = false;
};

/// A rectangle, turned and scaled with its object.
class BoxCollider2D final : public Collider2D {
 public:
  explicit BoxCollider2D(const BoxCollider2DDef& def = {});

  glm::vec2 size() const { return size_; }
  void SetSize(glm::vec2 size);

 protected:
  void BuildShapes(const Affine2& toBody, ShapeSink& sink) const override;

 private:
  glm::vec2 size_;
};

}  // namespace engine
