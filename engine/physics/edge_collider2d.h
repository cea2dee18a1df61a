#pragma once

#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

struct EdgeCollider2DDef {
  /// Polyline in the object's local space; at least two points.
  std::vector<glm::vec2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
  glm::vec2 offset{0.0f};  ///< shape centre in the object's local space, metres
  float friction = kDefaultFriction;
  float bounciness = 0.0f;
  float density = 1.0f;  ///< kg/m²
  bool isTrigger = false;
};

/// An open polyline with no inside. Solid from both sides, and smooth over its joints
/// (wheels roll across vertices without catching).
class EdgeCollider2D final : public Collider2D {
 public:
  explicit EdgeCollider2D(const EdgeCollider2DDef& def = {});

  const std::vector<glm::vec2>& points() const { return points_; }
  void SetPoints(std::vector<glm::vec2> points);
  int pointCount() const { return static_cast<int>(points_.size()); }
  int edgeCount() const { return points_.size() < 2 ? 0 : static_cast<int>(points_.size()) - 1; }

 protected:
  void BuildShapes(const Affine2& toBody, ShapeSink& sink) const override;

 private:
  std::vector<glm::vec2> points_;
};

}  // namespace engine
