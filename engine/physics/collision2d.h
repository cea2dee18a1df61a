#pragma once

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;
class Transform;

/// One point where two colliders touch, seen from the collider that receives the message.
struct ContactPoint2D {
  glm::vec2 point{0.0f};                  ///< world position, metres
  glm::vec2 normal{0.0f};                 ///< unit vector from the other collider towards this one
  float separation = 0.0f;                ///< metres; negative while overlapping
  float normalImpulse = 0.0f;             ///< N·s the last step pushed the colliders apart with
  float tangentImpulse = 0.0f;            ///< N·s of friction in the last step
  glm::vec2 relativeVelocity{0.0f};       ///< other body's velocity minus this body's, m/s
  Collider2D* collider = nullptr;         ///< the other (incoming) collider
  Collider2D* otherCollider = nullptr;    ///< this object's collider
  Rigidbody2D* rigidbody = nullptr;       ///< the other collider's body; null when it is static
  Rigidbody2D* otherRigidbody = nullptr;  ///< this collider's body; null when it is static
};

/// What OnCollisionEnter2D / Stay2D / Exit2D receive. As in the engine's usual naming,
/// `collider`, `rigidbody`, `gameObject` and `transform` describe the incoming object (the
/// one that was hit); `otherCollider` and `otherRigidbody` are the receiver's own.
/// Valid for the duration of the call.
class Collision2D {
 public:
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  GameObject* gameObject = nullptr;
  Transform* transform = nullptr;
  /// Other body's velocity minus this body's, m/s; on enter, taken as the contact began
  /// (before the solver resolved it), so it measures the impact.
  glm::vec2 relativeVelocity{0.0f};
  /// Touching points; empty on exit.
  std::vector<ContactPoint2D> contacts;

  int contactCount() const { return static_cast<int>(contacts.size()); }
  /// The contact at `index`; out of range is logged and answered with an empty contact.
  const ContactPoint2D& GetContact(int index) const;
};

}  // namespace engine
