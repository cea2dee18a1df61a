#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine {

/// How a path joins its waypoints.
enum class PathType {
  Linear,      ///< straight segments
  CatmullRom,  ///< a smooth curve through every waypoint
};

/// How a path tween orients its target; only the position is driven so far.
enum class PathMode {
  Full3D,
};

/// A curve through a list of points, measured along its length so it can be travelled at
/// constant speed. Catmull-Rom segments are measured with `subdivisionsPerSegment` straight
/// pieces each; more pieces give a steadier speed on tight bends.
class TweenPath final {
 public:
  TweenPath(std::vector<glm::vec3> points, PathType type, int subdivisionsPerSegment = 10);

  /// Length along the path, in world units.
  float Length() const { return lengths_.empty() ? 0.0f : lengths_.back(); }
  /// The point `distance` units along the path, clamped to its ends.
  glm::vec3 PointAtDistance(float distance) const;
  /// The point at `fraction` of the path's length, clamped to [0, 1].
  glm::vec3 PointAtFraction(float fraction) const;
  /// Distance along the path at which it passes point `index`.
  float DistanceOfPoint(size_t index) const;
  /// The raw curve on segment `segment` (from point `segment` to the next) at parameter
  /// `u` in [0, 1]; not at constant speed.
  glm::vec3 PointOnSegment(size_t segment, float u) const;

  const std::vector<glm::vec3>& points() const { return points_; }
  PathType type() const { return type_; }
  size_t segmentCount() const { return points_.size() < 2 ? 0 : points_.size() - 1; }

 private:
  std::vector<glm::vec3> points_;
  PathType type_;
  int subdivisions_;
  std::vector<float> lengths_;  // distance from the start at every sample; subdivisions_ per segment
};

}  // namespace engine
