#pragma once

#include <glm/glm.hpp>
#include <memory>

#include "engine/core/component.h"
#include "engine/physics/physics_types.h"

namespace engine {

class PhysicsWorld;
struct BodyHost;

struct Rigidbody2DDef {
  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float mass = 1.0f;         ///< kg; spread over the colliders by area × density
  bool useAutoMass = false;  ///< take the mass from collider areas × densities instead
  float gravityScale = 1.0f;
  float drag = 0.0f;          ///< linear damping, 1/s
  float angularDrag = 0.05f;  ///< angular damping, 1/s
  RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
  RigidbodyInterpolation2D interpolation = RigidbodyInterpolation2D::None;
  CollisionDetectionMode2D collisionDetectionMode = CollisionDetectionMode2D::Discrete;
  bool simulated = true;  ///< false takes the body and its colliders out of the world
  bool sleepingAllowed = true;
  glm::vec2 velocity{0.0f};      ///< starting velocity, m/s
  float angularVelocity = 0.0f;  ///< starting angular velocity, degrees/s counter-clockwise
};

/// Puts its object under physics control: after every physics step the body's world x/y and
/// rotation about z are written to the transform (z and any tilt are kept). Moving or
/// re-parenting the object teleports the body. Colliders on the object and on child objects
/// (down to the next Rigidbody2D) move with it as one compound body.
class Rigidbody2D final : public Component {
 public:
  explicit Rigidbody2D(const Rigidbody2DDef& def = {});
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return def_.bodyType; }
  /// Switching keeps the body's contacts without reporting exit and enter again.
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return def_.bodyType == RigidbodyType2D::Kinematic; }
  /// True makes the body kinematic, false dynamic.
  void SetIsKinematic(bool kinematic);
  bool simulated() const { return def_.simulated; }
  void SetSimulated(bool simulated);

  /// kg. For a kinematic or static body this is the mass it would have when dynamic.
  float mass() const;
  void SetMass(float kg);
  bool useAutoMass() const { return def_.useAutoMass; }
  void SetUseAutoMass(bool value);
  /// kg·m² about the centre of mass.
  float inertia() const;
  /// Centre of mass in the body's local space (unscaled), metres.
  glm::vec2 centerOfMass() const;
  /// Pins the centre of mass; the rotational inertia about it is kept.
  void SetCenterOfMass(glm::vec2 local);
  /// Back to the centre the colliders give.
  void ResetCenterOfMass();
  glm::vec2 worldCenterOfMass() const;

  float gravityScale() const { return def_.gravityScale; }
  void SetGravityScale(float scale);
  float drag() const { return def_.drag; }
  void SetDrag(float perSecond);
  float angularDrag() const { return def_.angularDrag; }
  void SetAngularDrag(float perSecond);

  /// m/s, of the centre of mass.
  glm::vec2 velocity() const;
  void SetVelocity(glm::vec2 metresPerSecond);
  /// Degrees per second, counter-clockwise positive.
  float angularVelocity() const;
  void SetAngularVelocity(float degreesPerSecond);
  /// World position of the body origin (the object's position), metres.
  glm::vec2 position() const;
  /// Teleports the body (and its object) now.
  void SetPosition(glm::vec2 position);
  /// Degrees counter-clockwise; not wrapped, so it counts whole turns.
  float rotation() const;
  void SetRotation(float degrees);

  RigidbodyConstraints2D constraints() const { return def_.constraints; }
  void SetConstraints(RigidbodyConstraints2D constraints);
  bool freezeRotation() const { return HasAll(def_.constraints, RigidbodyConstraints2D::FreezeRotation); }
  void SetFreezeRotation(bool freeze);
  RigidbodyInterpolation2D interpolation() const { return def_.interpolation; }
  void SetInterpolation(RigidbodyInterpolation2D mode);
  CollisionDetectionMode2D collisionDetectionMode() const { return def_.collisionDetectionMode; }
  void SetCollisionDetectionMode(CollisionDetectionMode2D mode);

  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void WakeUp();
  void Sleep();

  /// Pushes the centre of mass: newtons for the next step, or newton-seconds at once.
  void AddForce(glm::vec2 force, ForceMode2D mode = ForceMode2D::Force);
  /// The same applied at a world point, so it also turns the body.
  void AddForceAtPosition(glm::vec2 force, glm::vec2 position, ForceMode2D mode = ForceMode2D::Force);
  /// Newton-metres for the next step, or an angular impulse (N·m·s) at once; counter-clockwise positive.
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
  /// Drives the body to `position` during the next step, pushing what is in the way; the
  /// body's own velocity is what it was before. The last call before a step wins.
  void MovePosition(glm::vec2 position);
  /// Turns the body to `angle` degrees during the next step in the same way.
  void MoveRotation(float angle);

  /// Velocity of the body at a world point, m/s.
  glm::vec2 GetPointVelocity(glm::vec2 worldPoint) const;
  /// Colliders currently hanging on this body.
  int attachedColliderCount() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  friend class Collider2D;
  friend class Joint2D;

  BodyHost& EnsureHost();
  bool dying() const { return dying_; }
  bool BeingDestroyedAlone() const;
  void ApplyMass();
  void UpdateEnabled();
  void UpdateStepWork();
  bool NeedsStepWork() const;
  void PreStep(float dt);
  void PostStep(float dt);

  Rigidbody2DDef def_;
  std::unique_ptr<BodyHost> host_;
  PhysicsWorld* world_ = nullptr;
  bool dying_ = false;
  bool inStepWork_ = false;

  bool customCenter_ = false;
  glm::vec2 centerOfMass_{0.0f};

  bool movePending_ = false;
  glm::vec2 moveTarget_{0.0f};
  bool turnPending_ = false;
  float turnTarget_ = 0.0f;  // radians
  glm::vec2 preVelocity_{0.0f};
  glm::vec2 driveVelocity_{0.0f};
  float preAngular_ = 0.0f;
  float driveAngular_ = 0.0f;
  bool drivingLinear_ = false;
  bool drivingAngular_ = false;
  glm::vec2 frozenPosition_{0.0f};
};

}  // namespace engine
