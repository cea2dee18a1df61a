#pragma once

#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics_types.h"

namespace engine {

class Transform;

/// World-wide physics tunables. One place sets the solver iterations; a runtime's world
/// starts from these defaults.
struct PhysicsSettings {
  glm::vec2 gravity{0.0f, -9.81f};      ///< m/s²
  int velocityIterations = 8;           ///< solver passes on velocities per step
  int positionIterations = 3;           ///< solver passes on positions per step
  bool queriesHitTriggers = true;       ///< ray casts and overlaps report trigger colliders
  bool queriesStartInColliders = true;  ///< a ray starting inside a collider hits it at distance 0
  bool autoSyncTransforms = false;      ///< queries first push moved transforms into bodies
  float maxRayLength = 100000.0f;       ///< metres; "infinite" rays are cut here
};

/// A ray or line cast's hit. Converts to false when nothing was hit.
struct RaycastHit2D {
  glm::vec2 point{0.0f};   ///< world position of the hit, metres
  glm::vec2 normal{0.0f};  ///< surface normal at the hit
  float distance = 0.0f;   ///< metres from the ray's origin
  float fraction = 0.0f;   ///< distance / the ray's length
  Collider2D* collider = nullptr;
  Rigidbody2D* rigidbody = nullptr;  ///< null when the collider is static
  Transform* transform = nullptr;

  explicit operator bool() const { return collider != nullptr; }
};

/// Global physics functions, in the engine's usual names, acting on the current runtime.
class Physics2D {
 public:
  static constexpr int IgnoreRaycastLayer = 1 << Layers::IgnoreRaycast;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr int AllLayers = ~0;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static glm::vec2 gravity();
  static void SetGravity(glm::vec2 metresPerSecondSquared);
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool value);
  static bool queriesStartInColliders();
  static void SetQueriesStartInColliders(bool value);
  static bool autoSyncTransforms();
  static void SetAutoSyncTransforms(bool value);
  static int velocityIterations();
  static int positionIterations();

  /// Stops (or with `ignore` false restores) contacts between layers `a` and `b`.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);
  /// Layers that `layer` collides with, as a mask.
  static int GetLayerCollisionMask(int layer);
  static void SetLayerCollisionMask(int layer, int mask);

  /// Pushes transforms that game code moved into their bodies now instead of at the next step.
  static void SyncTransforms();

  /// The nearest hit along `direction` (any length, not zero) within `distance` metres.
  static RaycastHit2D Raycast(glm::vec2 origin, glm::vec2 direction, float distance = Infinity,
                              int layerMask = DefaultRaycastLayers);
  /// Every collider the ray hits, nearest first, one hit per collider.
  static std::vector<RaycastHit2D> RaycastAll(glm::vec2 origin, glm::vec2 direction, float distance = Infinity,
                                              int layerMask = DefaultRaycastLayers);
  /// The nearest hit on the segment from `start` to `end`.
  static RaycastHit2D Linecast(glm::vec2 start, glm::vec2 end, int layerMask = DefaultRaycastLayers);

  /// A collider overlapping the circle, or null.
  static Collider2D* OverlapCircle(glm::vec2 point, float radius, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapCircleAll(glm::vec2 point, float radius, int layerMask = DefaultRaycastLayers);
  /// A collider containing the point, or null. Edges and chains never contain points.
  static Collider2D* OverlapPoint(glm::vec2 point, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapPointAll(glm::vec2 point, int layerMask = DefaultRaycastLayers);
  /// A collider overlapping the box of `size` centred on `point`, turned by `angle` degrees.
  static Collider2D* OverlapBox(glm::vec2 point, glm::vec2 size, float angle, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider2D*> OverlapBoxAll(glm::vec2 point, glm::vec2 size, float angle,
                                                int layerMask = DefaultRaycastLayers);
};

}  // namespace engine
