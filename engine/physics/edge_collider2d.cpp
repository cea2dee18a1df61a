#include "engine/physics/edge_collider2d.h"

#include <algorithm>

#include "engine/physics/physics_world.h"

namespace engine {

EdgeCollider2D::EdgeCollider2D(const EdgeCollider2DDef& def) : Collider2D(MaterialOf(def)), points_(def.points) {}

void EdgeCollider2D::SetPoints(std::vector<glm::vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void EdgeCollider2D::BuildShapes(const Affine2& toBody, ShapeSink& sink) const {
  if (points_.size() < 2) {
    sink.AddChain({}, false);  // counted as left out
    return;
  }
  std::vector<glm::vec2> pts;
  pts.reserve(points_.size());
  for (glm::vec2 p : points_) pts.push_back(toBody.Apply(p + offset()));
  if (pts.size() == 2) {
    sink.AddEdge(pts[0], pts[1]);
    return;
  }
  // Box2D's smooth chains are one-sided; a pair facing opposite ways is solid from both
  // sides and still rolls smoothly over the joints.
  sink.AddChain(pts, false);
  std::reverse(pts.begin(), pts.end());
  sink.AddChain(std::move(pts), false);
}

}  // namespace engine
