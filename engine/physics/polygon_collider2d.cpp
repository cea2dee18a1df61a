/*
 * Keeps a set of outlines and turns them into convex fixtures for the collider's body. Editing a
 * path marks the cached split as stale and calls ShapeChanged; BuildShapes later asks Decompose
 * for the parts and passes them to the sink. The cache is mutable because building is a const
 * operation, so code that changes paths_ must clear partsValid_ before ShapeChanged.
 */
#include "engine/physics/polygon_collider2d.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_decomposition.h"

namespace engine {
namespace {

std::vector<glm::vec2> UnitSquare() { return {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}}; }

}  // namespace

PolygonCollider2D::PolygonCollider2D(const PolygonCollider2DDef& def) : Collider2D(MaterialOf(def)) {
  paths_.push_back(def.points.empty() ? UnitSquare() : def.points);
}

PolygonCollider2D::~PolygonCollider2D() = default;

const std::vector<glm::vec2>& PolygonCollider2D::points() const { return GetPath(0); }

void PolygonCollider2D::SetPoints(std::vector<glm::vec2> points) { SetPath(0, std::move(points)); }

void PolygonCollider2D::SetPath(int index, std::vector<glm::vec2> points) {
  if (index < 0) {
    Log::Errorf("PolygonCollider2D.SetPath: index {} is negative", index);
    return;
  }
  // Growing leaves empty paths in between: setting index 3 on a one-path collider creates empty
  // paths 1 and 2, which Decompose skips.
  if (static_cast<size_t>(index) >= paths_.size()) paths_.resize(static_cast<size_t>(index) + 1);
  paths_[static_cast<size_t>(index)] = std::move(points);
  partsValid_ = false;
  ShapeChanged();
}

const std::vector<glm::vec2>& PolygonCollider2D::GetPath(int index) const {
  if (index < 0 || static_cast<size_t>(index) >= paths_.size()) {
    static const std::vector<glm::vec2> empty;
    Log::Errorf("PolygonCollider2D.GetPath: index {} is outside 0-{}", index, pathCount() - 1);
    return empty;
  }
  return paths_[static_cast<size_t>(index)];
}

void PolygonCollider2D::SetPathCount(int count) {
  paths_.resize(static_cast<size_t>(std::max(0, count)));
  partsValid_ = false;
  ShapeChanged();
}

// Splits the paths in local space without the offset, so a new offset or body frame can reuse the
// cached parts.
void PolygonCollider2D::Decompose() const {
  if (partsValid_) return;
  convexParts_.clear();
  for (size_t i = 0; i < paths_.size(); ++i) {
    if (paths_[i].empty()) continue;
    std::vector<std::vector<glm::vec2>> parts;
    if (!DecomposeConvex(paths_[i], b2_maxPolygonVertices, parts)) {
      Log::Warningf("PolygonCollider2D on '{}': path {} crosses itself or has no area; using {}", gameObject().name, i,
                    parts.empty() ? "nothing" : "its convex hull");
    }
    for (auto& part : parts) convexParts_.push_back(std::move(part));
  }
  partsValid_ = true;
}

void PolygonCollider2D::BuildShapes(const Affine2& toBody, ShapeSink& sink) const {
  Decompose();
  // The fixed buffer is large enough because Decompose passes the same b2_maxPolygonVertices as
  // the limit for a part.
  glm::vec2 pts[b2_maxPolygonVertices];
  for (const auto& part : convexParts_) {
    const int n = static_cast<int>(part.size());
    for (int i = 0; i < n; ++i) pts[i] = toBody.Apply(part[static_cast<size_t>(i)] + offset());
    sink.AddConvex(pts, n);
  }
}

}  // namespace engine
