#pragma once

#include <algorithm>
#include <cstdint>
#include <glm/glm.hpp>

namespace engine {

class Collider2D;
class Rigidbody2D;

/// Degrees per radian; the game speaks degrees, Box2D radians.
inline constexpr float kRadToDeg = 57.29577951308232f;
/// Radians per degree.
inline constexpr float kDegToRad = 0.017453292519943295f;

/// Degrees (or degrees per second) to radians (or radians per second).
constexpr float DegToRad(float degrees) { return degrees * kDegToRad; }
/// Radians (or radians per second) to degrees (or degrees per second).
constexpr float RadToDeg(float radians) { return radians * kRadToDeg; }

/// How a body moves: pushed by forces, driven by velocity only, or not at all.
enum class RigidbodyType2D { Dynamic, Kinematic, Static };

/// How AddForce and AddTorque read their value.
enum class ForceMode2D {
  Force,    ///< newtons (newton-metres), applied over the next physics step
  Impulse,  ///< newton-seconds (newton-metre-seconds): an instant change of momentum
};

/// Axes a body may not move or turn along. Combine with | .
enum class RigidbodyConstraints2D : std::uint32_t {
  None = 0,
  FreezePositionX = 1,
  FreezePositionY = 2,
  FreezeRotation = 4,
  FreezePosition = FreezePositionX | FreezePositionY,
  FreezeAll = FreezePositionX | FreezePositionY | FreezeRotation,
};

constexpr RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<std::uint32_t>(a) | static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints2D operator&(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
  return static_cast<RigidbodyConstraints2D>(static_cast<std::uint32_t>(a) & static_cast<std::uint32_t>(b));
}
constexpr RigidbodyConstraints2D operator~(RigidbodyConstraints2D a) {
  return static_cast<RigidbodyConstraints2D>(~static_cast<std::uint32_t>(a) &
                                             static_cast<std::uint32_t>(RigidbodyConstraints2D::FreezeAll));
}
/// True when every bit of `flags` is set in `value`.
constexpr bool HasAll(RigidbodyConstraints2D value, RigidbodyConstraints2D flags) { return (value & flags) == flags; }

/// Whether the renderer sees the pose of the last physics step or a blend of the last two.
enum class RigidbodyInterpolation2D { None, Interpolate };

/// Discrete: fast bodies may pass through thin dynamic bodies (never through static or
/// kinematic ones). Continuous: swept against dynamic bodies as well, at some cost.
enum class CollisionDetectionMode2D { Discrete, Continuous };

/// An axis-aligned box in world metres.
class Bounds2D {
 public:
  Bounds2D() = default;
  Bounds2D(glm::vec2 center, glm::vec2 size) : min_(center - size * 0.5f), max_(center + size * 0.5f) {}
  static Bounds2D FromMinMax(glm::vec2 min, glm::vec2 max) {
    Bounds2D b;
    b.min_ = glm::min(min, max);
    b.max_ = glm::max(min, max);
    return b;
  }

  glm::vec2 min() const { return min_; }
  glm::vec2 max() const { return max_; }
  glm::vec2 center() const { return (min_ + max_) * 0.5f; }
  glm::vec2 size() const { return max_ - min_; }
  glm::vec2 extents() const { return (max_ - min_) * 0.5f; }
  bool Contains(glm::vec2 p) const { return p.x >= min_.x && p.y >= min_.y && p.x <= max_.x && p.y <= max_.y; }
  bool Intersects(const Bounds2D& o) const {
    return min_.x <= o.max_.x && o.min_.x <= max_.x && min_.y <= o.max_.y && o.min_.y <= max_.y;
  }
  /// Grows the box to hold `p`.
  void Encapsulate(glm::vec2 p) {
    min_ = glm::min(min_, p);
    max_ = glm::max(max_, p);
  }

 private:
  glm::vec2 min_{0.0f};
  glm::vec2 max_{0.0f};
};

}  // namespace engine
