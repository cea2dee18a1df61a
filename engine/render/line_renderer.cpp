/*
 * Turns a list of points into a flat ribbon of triangles. CollectGeometry moves the points to
 * world space, drops repeats, places two vertices per point on either side of the line, joins
 * neighbours with two triangles each, and hands the result to the collector. Nothing is submitted
 * without a material or with fewer than two distinct points.
 */
#include "engine/render/line_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/render_service.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace engine {

void LineRenderer::Awake() {
  if (!material) material = gameObject().runtime().GetService<RenderService>().spriteMaterial();
}

void LineRenderer::SetPositions(std::vector<glm::vec3> points) { points_ = std::move(points); }

void LineRenderer::SetPosition(int index, const glm::vec3& p) {
  if (index < 0 || index >= positionCount()) {
    Log::Errorf("render: line point {} out of range (the line has {})", index, positionCount());
    return;
  }
  points_[static_cast<size_t>(index)] = p;
}

glm::vec3 LineRenderer::GetPosition(int index) const {
  if (index < 0 || index >= positionCount()) return glm::vec3(0.0f);
  return points_[static_cast<size_t>(index)];
}

// A negative count empties the line, and added points start at the origin.
void LineRenderer::SetPositionCount(int count) { points_.resize(static_cast<size_t>(std::max(count, 0)), glm::vec3(0.0f)); }

void LineRenderer::CollectGeometry(RenderCollector& out) {
  if (!material) return;
  std::vector<glm::vec3> pts;
  pts.reserve(points_.size());
  const glm::mat4 m = useWorldSpace ? glm::mat4(1.0f) : transform().localToWorldMatrix();
  for (const glm::vec3& p : points_) {
    const glm::vec3 w = glm::vec3(m * glm::vec4(p, 1.0f));
    // A repeat in xy is skipped even if z differs, as a segment without length has no direction to
    // normalize.
    if (pts.empty() || glm::distance(glm::vec2(pts.back()), glm::vec2(w)) > 1e-6f) pts.push_back(w);
  }
  const bool closed = loop && pts.size() > 2;
  if (pts.size() < 2) return;
  const size_t n = pts.size();
  vertices_.clear();
  indices_.clear();
  glm::vec3 centre(0.0f);
  for (size_t i = 0; i < n; ++i) {
    // Blends by point number, not by distance: the second of three points gets 0.5 wherever it
    // lies.
    const float t = static_cast<float>(i) / static_cast<float>(n - 1);
    const float h = glm::mix(startWidth, endWidth, t) * 0.5f;
    const glm::vec4 c = glm::mix(startColor, endColor, t);
    const bool hasPrev = closed || i > 0, hasNext = closed || i + 1 < n;
    const glm::vec2 p(pts[i]);
    const glm::vec2 dPrev = hasPrev ? glm::normalize(p - glm::vec2(pts[(i + n - 1) % n])) : glm::vec2(0.0f);
    const glm::vec2 dNext = hasNext ? glm::normalize(glm::vec2(pts[(i + 1) % n]) - p) : glm::vec2(0.0f);
    auto normalOf = [](glm::vec2 d) { return glm::vec2(-d.y, d.x); };
    glm::vec2 offset;
    if (hasPrev && hasNext) {
      glm::vec2 miter = normalOf(dPrev) + normalOf(dNext);
      const float len = glm::length(miter);
      // The line doubles back, so the two normals cancel and there is no miter direction.
      if (len < 1e-4f) {
        offset = normalOf(dPrev) * h;
      } else {
        miter /= len;
        // Lengthening the miter keeps the stroke's width through a bend: at 90 degrees the dot
        // product is 0.707, so h 0.5 becomes 0.707. The cap of 4h stops spikes at sharp angles.
        offset = miter * std::min(h / std::max(glm::dot(miter, normalOf(dNext)), 1e-4f), h * 4.0f);
      }
    } else {
      offset = normalOf(hasNext ? dNext : dPrev) * h;
    }
    vertices_.push_back({glm::vec3(p + offset, pts[i].z), c, {t, 0.0f}});
    vertices_.push_back({glm::vec3(p - offset, pts[i].z), c, {t, 1.0f}});
    centre += pts[i];
  }
  const size_t segments = closed ? n : n - 1;
  for (size_t i = 0; i < segments; ++i) {
    // The modulo joins a loop's end to its start: with 4 points, segment 3 links vertices 6 and 7
    // to 0 and 1.
    const auto a = static_cast<std::uint32_t>(2 * i), b = static_cast<std::uint32_t>(2 * ((i + 1) % n));
    indices_.insert(indices_.end(), {a, a + 1, b + 1, a, b + 1, b});
  }
  DrawItem item;
  item.material = material.get();
  item.vertices = vertices_;
  item.indices = indices_;
  item.sortPoint = centre / static_cast<float>(n);
  item.sortingOrder = sortingOrder;
  item.layer = out.currentLayer;
  out.Add(item);
}

}  // namespace engine
