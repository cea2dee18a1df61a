#include "engine/tween/path.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {
namespace {

glm::vec3 CatmullRom(const glm::vec3& p0, const glm::vec3& p1, const glm::vec3& p2, const glm::vec3& p3, float u) {
  const float u2 = u * u;
  const float u3 = u2 * u;
  return 0.5f * ((2.0f * p1) + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                 (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
}

}  // namespace

TweenPath::TweenPath(std::vector<glm::vec3> points, PathType type, int subdivisionsPerSegment)
    : points_(std::move(points)), type_(type), subdivisions_(subdivisionsPerSegment) {
  if (subdivisions_ < 1) {
    Log::Warningf("tween: {} subdivisions per path segment is too few; using 1", subdivisionsPerSegment);
    subdivisions_ = 1;
  }
  // Straight segments are measured exactly by their end points.
  if (type_ == PathType::Linear) subdivisions_ = 1;
  if (points_.empty()) return;
  lengths_.push_back(0.0f);
  float total = 0.0f;
  for (size_t s = 0; s < segmentCount(); ++s) {
    glm::vec3 previous = points_[s];
    for (int j = 1; j <= subdivisions_; ++j) {
      const glm::vec3 p = PointOnSegment(s, static_cast<float>(j) / static_cast<float>(subdivisions_));
      total += glm::length(p - previous);
      lengths_.push_back(total);
      previous = p;
    }
  }
}

glm::vec3 TweenPath::PointOnSegment(size_t segment, float u) const {
  if (points_.empty()) return glm::vec3(0.0f);
  if (points_.size() == 1) return points_[0];
  segment = std::min(segment, segmentCount() - 1);
  const glm::vec3& a = points_[segment];
  const glm::vec3& b = points_[segment + 1];
  // The ends are exact: the path must pass through its points, not a rounding error away.
  if (u <= 0.0f) return a;
  if (u >= 1.0f) return b;
  if (type_ == PathType::Linear) return a + (b - a) * u;
  // Beyond the ends, mirror the neighbour so the curve leaves the first point and enters
  // the last one heading along the path rather than stopping dead.
  const glm::vec3 before = segment > 0 ? points_[segment - 1] : 2.0f * a - b;
  const glm::vec3 after = segment + 2 < points_.size() ? points_[segment + 2] : 2.0f * b - a;
  return CatmullRom(before, a, b, after, u);
}

glm::vec3 TweenPath::PointAtDistance(float distance) const {
  if (points_.empty()) return glm::vec3(0.0f);
  if (points_.size() == 1 || !(distance > 0.0f)) return points_.front();
  if (distance >= Length()) return points_.back();
  // First sample at or beyond the distance; the one before it is strictly short of it.
  const auto it = std::lower_bound(lengths_.begin(), lengths_.end(), distance);
  const size_t hi = static_cast<size_t>(it - lengths_.begin());
  const size_t lo = hi - 1;
  const float span = lengths_[hi] - lengths_[lo];
  const float f = span > 0.0f ? (distance - lengths_[lo]) / span : 0.0f;
  const size_t segment = lo / static_cast<size_t>(subdivisions_);
  const float piece = static_cast<float>(lo % static_cast<size_t>(subdivisions_));
  return PointOnSegment(segment, (piece + f) / static_cast<float>(subdivisions_));
}

glm::vec3 TweenPath::PointAtFraction(float fraction) const { return PointAtDistance(fraction * Length()); }

float TweenPath::DistanceOfPoint(size_t index) const {
  if (lengths_.empty()) return 0.0f;
  index = std::min(index, points_.size() - 1);
  return lengths_[index * static_cast<size_t>(subdivisions_)];
}

}  // namespace engine
