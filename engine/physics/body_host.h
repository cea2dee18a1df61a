#pragma once

// Internal to the physics layer: how a Box2D body is tied to the transform that drives it.

#include <box2d/box2d.h>

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "engine/core/transform.h"

namespace engine {

class Collider2D;
class Joint2D;
class Rigidbody2D;

inline b2Vec2 ToB2(glm::vec2 v) { return {v.x, v.y}; }
inline glm::vec2 ToGlm(const b2Vec2& v) { return {v.x, v.y}; }

/// A 2D affine map x' = c0 * x.x + c1 * x.y + t.
struct Affine2 {
  glm::vec2 c0{1.0f, 0.0f};
  glm::vec2 c1{0.0f, 1.0f};
  glm::vec2 t{0.0f, 0.0f};

  glm::vec2 Apply(glm::vec2 p) const { return c0 * p.x + c1 * p.y + t; }
  glm::vec2 ApplyVector(glm::vec2 v) const { return c0 * v.x + c1 * v.y; }
  float Determinant() const { return c0.x * c1.y - c1.x * c0.y; }
  /// Longest image of a unit vector along either axis: how circles scale.
  float MaxScale() const;
  Affine2 Inverse() const;
  bool NearlyEquals(const Affine2& o, float eps) const;

  /// The x/y part of a 3D world matrix (z is dropped: the world is seen side-on).
  static Affine2 FromMatrix(const glm::mat4& m);
  /// Rotation by `angle` radians, then translation to `position`.
  static Affine2 Rigid(glm::vec2 position, float angle);
};

/// `a` applied after `b`.
Affine2 operator*(const Affine2& a, const Affine2& b);

struct Pose2D {
  glm::vec2 position{0.0f};
  float angle = 0.0f;  ///< radians, counter-clockwise
};

/// What the physics layer needs to know about a transform's world placement.
struct TransformSample {
  Affine2 world;  ///< local x/y to world x/y
  Pose2D pose;    ///< origin and the angle of the local x axis
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  float z = 0.0f;
};
TransformSample SampleTransform(const Transform& t);

/// The versions along a transform's parent chain at one moment, so a later check can tell
/// without any matrix math that nothing in the chain was touched since.
class TransformStamp {
 public:
  /// True when neither `t` nor any ancestor below `stop` changed (or was re-parented)
  /// since Capture with the same `stop`.
  bool Matches(const Transform& t, const Transform* stop = nullptr) const;
  void Capture(const Transform& t, const Transform* stop = nullptr);
  /// True when the chain from `t` up to `stop` is made of the same transforms as at the
  /// last capture (moved or not): no object in it was re-parented.
  bool SameChain(const Transform& t, const Transform* stop = nullptr) const;
  void Invalidate() { depth_ = -1; }
  /// Number of transforms from `t` up to `stop` at the last capture.
  int chainLength() const { return length_; }

 private:
  static constexpr int kMaxDepth = 12;
  std::array<const Transform*, kMaxDepth> chain_{};
  std::array<std::uint32_t, kMaxDepth> versions_{};
  int depth_ = -1;  // entries stored; -1 never matches (not captured, or the chain is too deep)
  int length_ = 0;
};

/// A Box2D body together with the transform that places it: a Rigidbody2D's body, or the
/// static body of a collider that has no rigid body above it.
struct BodyHost {
  b2Body* body = nullptr;
  Transform* transform = nullptr;
  Rigidbody2D* rigidbody = nullptr;  ///< null for a lone static collider
  Collider2D* owner = nullptr;       ///< the lone static collider, when rigidbody is null

  TransformStamp stamp;                              ///< the transform chain when the pose below was taken
  Pose2D synced;                                     ///< the transform's 2D pose at the last sync or write-back
  glm::quat syncedRotation{1.0f, 0.0f, 0.0f, 0.0f};  ///< its full world rotation then
  float syncedZ = 0.0f;
  Pose2D written;  ///< body pose last written to the transform (angle unwrapped)
  Affine2 frame;   ///< the host object's own scale and mirroring, in body space

  std::vector<Collider2D*> colliders;
  std::vector<Joint2D*> joints;

  bool interpolate = false;
  bool movedThisFrame = false;  ///< scratch of ApplyInterpolation: game code moved it this frame
  Pose2D previous;  ///< body pose before the last step
  Pose2D current;   ///< body pose after the last step
};

}  // namespace engine
