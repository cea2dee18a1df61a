#pragma once

#include <vector>

#include "engine/physics/collider2d.h"

namespace engine {

struct PolygonCollider2DDef {
  /// Outline in the object's local space, either winding; concave outlines are split into
  /// convex parts. Empty means a unit square.
  std::vector<glm::vec2> points;
  glm::vec2 offset{0.0f};  ///< shape centre in the object's local space, metres
  float friction = kDefaultFriction;
  float bounciness = 0.0f;
  float density = 1.0f;  ///< kg/m²
  bool isTrigger = false;
};

/// One or more closed outlines (paths). Paths are separate solids; holes are not supported.
class PolygonCollider2D final : public Collider2D {
 public:
  explicit PolygonCollider2D(const PolygonCollider2DDef& def = {});
  ~PolygonCollider2D() override;

  /// The first path.
  const std::vector<glm::vec2>& points() const;
  void SetPoints(std::vector<glm::vec2> points);
  int pathCount() const { return static_cast<int>(paths_.size()); }
  /// Sets path `index`, adding empty paths up to it if needed.
  void SetPath(int index, std::vector<glm::vec2> points);
  /// Path `index`; out of range is logged and answered with an empty path.
  const std::vector<glm::vec2>& GetPath(int index) const;
  void SetPathCount(int count);

 protected:
  void BuildShapes(const Affine2& toBody, ShapeSink& sink) const override;

 private:
  void Decompose() const;

  std::vector<std::vector<glm::vec2>> paths_;
  mutable std::vector<std::vector<glm::vec2>> convexParts_;
  mutable bool partsValid_ = false;
};

}  // namespace engine
