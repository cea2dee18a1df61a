#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/physics/spring_joint2d.h"
#include "game/riding/character_config.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <map>
#include <memory>
#include <vector>

class Bike;

// Where a body part was against the bike when the rider came off it. The offset is kept
// in the bike's own axes, so a rider put back on a bike that has been turned upright in
// the meantime lands on the seat, not where the seat used to point.
struct RelativeTransform {
  glm::vec3 position{0.0f};
  float zAngle = 0.0f;
};

// The rider: six body parts with their own bodies, held on the bike by seven connection
// joints and the head springs. While riding, the parts have no colliders of their own
// (only the head's crash sensor touches the world) and light masses; thrown off, the
// joints let go, the parts collide as a loose ragdoll and get heavier so they tumble
// instead of fluttering. The poses ease the chest, hip, elbow and head joints towards
// targets a fifth of the way each frame, so the weight visibly moves.
class Character : public engine::Component {
 public:
  Character();

  engine::Ref<engine::GameObject> Head;
  engine::Ref<engine::GameObject> Torso;
  engine::Ref<engine::GameObject> UpperArm;
  engine::Ref<engine::GameObject> LowerArm;
  engine::Ref<engine::GameObject> UpperLeg;
  engine::Ref<engine::GameObject> LowerLeg;

  engine::Ref<engine::Rigidbody2D> HeadBody;
  engine::Ref<engine::Rigidbody2D> TorsoBody;
  engine::Ref<engine::Rigidbody2D> UpperArmBody;
  engine::Ref<engine::Rigidbody2D> LowerArmBody;
  engine::Ref<engine::Rigidbody2D> UpperLegBody;
  engine::Ref<engine::Rigidbody2D> LowerLegBody;

  // The elbow between the two arm parts; its limits follow the lean and throttle buttons.
  engine::Ref<engine::HingeJoint2D> LowerArmJoint;

  // The seven connections to the bike's frame.
  engine::Ref<engine::HingeJoint2D> ArmConnectionJoint;             // hand on the grip
  engine::Ref<engine::DistanceJoint2D> UpperArmConnectionJointElbow;
  engine::Ref<engine::HingeJoint2D> UpperLegtConnectionJointKnee;   // knee against the tank
  engine::Ref<engine::HingeJoint2D> LegConnectionJoint;             // foot on the peg
  engine::Ref<engine::DistanceJoint2D> TorsoConnectionJointHip;
  engine::Ref<engine::DistanceJoint2D> TorsoConnectionJointChest;
  engine::Ref<engine::SpringJoint2D> SpringConnectionJointChest;
  // Head to bike; element 1 is moved by the poses.
  std::vector<engine::Ref<engine::SpringJoint2D>> SpringConnectionJointsHead;

  // The head's crash sensor (the head's ragdoll collider is a separate one).
  engine::Ref<engine::Collider2D> headCollider;

  std::shared_ptr<const CharacterConfig> Config;

  // Riding values read from the bodies at creation; -1 until then.
  float HeadBodyMass = -1.0f;
  float TorsoBodyMass = -1.0f;
  float UpperArmBodyMass = -1.0f;
  float LowerArmBodyMass = -1.0f;
  float UpperLegBodyMass = -1.0f;
  float LowerLegBodyMass = -1.0f;
  float TorsoLinearDrag = -1.0f;
  float TorsoAngularDrag = -1.0f;

  std::map<const engine::GameObject*, RelativeTransform> memoryOfBodyparts;

  // 0 neutral, 1 lean back / throttle / boost, 2 lean forward.
  int currentTilt = 0;
  float tiltAnimDivisor = 5.0f;

  // Masses of a rider thrown off, kg.
  static constexpr float kLooseHeadMass = 4.0f;
  static constexpr float kLooseTorsoMass = 50.0f;
  static constexpr float kLooseLimbMass = 5.0f;
  static constexpr float kLooseTorsoDrag = 0.1f;
  static constexpr float kLooseTorsoAngularDrag = 0.3f;
  // The push of a crash, on the torso, N·s.
  static constexpr glm::vec2 kCrashImpulse{500.0f, 1000.0f};
  // The head cannot report a crash for this long after the rider is back on.
  static constexpr float kHeadRearmDelay = 0.5f;

  // On the bike exactly while the hand grips the bar.
  bool IsConnectedToBike() const;

  void DisconnectFromBike(Bike* bike, bool addImpulse);
  void ConnectToBike(Bike* bike);
  // An impulse on the torso, N·s.
  void AddImpulse(glm::vec2 impulse);
  void BaoZha();
  // Re-arms the head's crash sensor.
  void jihuo();
  void StopMovement();

  // Poses, called every frame by the assembly root; each eases a fifth of the way.
  void rotateClockWise();
  void rotateCounterClockWise();
  void rotateHalfClockWise();
  void gasRotateHalfClockWise();
  void StopTilt();
  void TiltForward() { rotateClockWise(); }
  void TiltBackward() { rotateCounterClockWise(); }
  void Accelerate() { rotateHalfClockWise(); }
  void GasSpeed() { gasRotateHalfClockWise(); }

  // The six bodies in field order (missing ones left out).
  std::vector<engine::Rigidbody2D*> BodyParts() const;
  // The six part objects in field order (missing ones left out).
  std::vector<engine::GameObject*> BodyPartObjects() const;
  // The ragdoll colliders of the six parts: everything on them but the crash sensor.
  const std::vector<engine::Ref<engine::Collider2D>>& BodyPartColliders() const { return partColliders_; }

 protected:
  void Awake() override;
  void Update() override;

 private:
  struct PoseTargets {
    glm::vec2 chestAnchor;
    float chestDistance;
    float hipTarget;
    float hipOffset;
    bool moveElbow;
    float elbowDistance;
    glm::vec2 headAnchor;
  };
  void EaseToPose(const PoseTargets& pose);
  float Ease(float value, float target) const;
  void CollectPartColliders();
  void SetConnectionsEnabled(bool enabled, engine::Rigidbody2D* frame);
  void SetMasses(float head, float torso, float upperArm, float lowerArm, float upperLeg, float lowerLeg);
  void SetPartCollidersEnabled(bool enabled);
  void RememberRidingValues();

  std::vector<engine::Ref<engine::Collider2D>> partColliders_;
};
