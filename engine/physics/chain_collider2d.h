#pragma once

#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

struct ChainCollider2DDef {
  /// Surface points in the object's local space. Open air is on the left of the walking
  /// direction: ground listed from left to right faces up; a closed chain listed clockwise
  /// is a solid island, counter-clockwise a hollow to ride inside.
  std::vector<glm::vec2> points;
  bool loop = false;       ///< joins the last point back to the first
  glm::vec2 offset{0.0f};  ///< shape centre in the object's local space, metres
  float friction = kDefaultFriction;
  float bounciness = 0.0f;
  float density = 1.0f;  ///< kg/m²
  bool isTrigger = false;
};

/// A one-sided, smooth surface for terrain: cheap for thousands of segments, and it only
/// stops bodies coming from the open side.
class ChainCollider2D final : public Collider2D {
 public:
  explicit ChainCollider2D(const ChainCollider2DDef& def = {});

  const std::vector<glm::vec2>& points() const { return points_; }
  void SetPoints(std::vector<glm::vec2> points);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);

 protected:
  void BuildShapes(const Affine2& toBody, ShapeSink& sink) const override;

 private:
  std::vector<glm::vec2> points_;
  bool loop_;
};

}  // namespace engine
