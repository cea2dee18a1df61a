#include "engine/physics/chain_collider2d.h"

#include <algorithm>

#include "engine/physics/physics_world.h"

namespace engine {

ChainCollider2D::ChainCollider2D(const ChainCollider2DDef& def)
    : Collider2D(MaterialOf(def)), points_(def.points), loop_(def.loop) {}

void ChainCollider2D::SetPoints(std::vector<glm::vec2> points) {
  points_ = std::move(points);
  ShapeChanged();
}

void ChainCollider2D::SetLoop(bool loop) {
  loop_ = loop;
  ShapeChanged();
}

void ChainCollider2D::BuildShapes(const Affine2& toBody, ShapeSink& sink) const {
  std::vector<glm::vec2> pts;
  pts.reserve(points_.size());
  for (glm::vec2 p : points_) pts.push_back(toBody.Apply(p + offset()));
  // Box2D's chains face right of the walking direction, ours left: walk them backwards,
  // unless a mirrored object already turned them around.
  if (toBody.Determinant() > 0.0f) std::reverse(pts.begin(), pts.end());
  sink.AddChain(std::move(pts), loop_);
}

}  // namespace engine
