/*
 * Holds a jointed rider on a bike, lets it tumble free and seats it again. Awake records the
 * riding masses and drags; a disconnect records where the parts sit relative to the bike before
 * loosening them, and a connect puts both back. Whether the rider is seated is read from the grip
 * joint, so no separate flag has to be kept in step. The pose methods move the joint targets one
 * step per call, while Update sets the elbow's limits from the global input flags.
 */
#include "game/riding/character.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/physics2d.h"
#include "game/riding/bike.h"
#include "game/state/global_values_manager.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace {

// Joint values closer than this to their target are left alone: moving a spring's anchor
// rebuilds the joint, and a settled pose should cost nothing.
constexpr float kSettled = 1e-5f;

engine::Rigidbody2D* FrameOf(Bike* bike) {
  return bike ? bike->gameObject().GetComponent<engine::Rigidbody2D>() : nullptr;
}

float ZAngleOf(const engine::Transform& t) { return t.eulerAngles().z; }

// Turns counter-clockwise for positive degrees: (1, 0) by 90 gives (0, 1).
glm::vec2 Rotate(glm::vec2 v, float degrees) {
  const float r = glm::radians(degrees);
  const float c = std::cos(r), s = std::sin(r);
  return {c * v.x - s * v.y, s * v.x + c * v.y};
}

}  // namespace

// Invoke and CancelInvoke find the method by this string, so all of them must spell it the same
// way.
Character::Character() { RegisterMethod("jihuo", [this] { jihuo(); }); }

void Character::Awake() {
  if (!Config) Config = CharacterConfig::LoadOrDefault();
  CollectPartColliders();
  if (IsConnectedToBike() && Config) {
    SetMasses(Config->CharacterHeadBodyMass, Config->CharacterTorsoBodyMass, Config->CharacterUpperArmBodyMass,
              Config->CharacterLowerArmBodyMass, Config->CharacterUpperLegBodyMass,
              Config->CharacterLowerLegBodyMass);
  }
  // Comes after SetMasses so that the remembered masses are the configured ones. A rider created
  // off its bike skips that step, and the masses its bodies already have are remembered instead.
  RememberRidingValues();
}

void Character::CollectPartColliders() {
  partColliders_.clear();
  for (engine::GameObject* part : BodyPartObjects()) {
    for (engine::Collider2D* c : part->GetComponents<engine::Collider2D>()) {
      // The head collider is kept out because it works the other way round: the part colliders are
      // on while the rider is loose, the head sensor while it is seated.
      if (c != headCollider.Get()) partColliders_.emplace_back(c);
    }
  }
}

void Character::RememberRidingValues() {
  if (auto* b = HeadBody.Get()) HeadBodyMass = b->mass();
  if (auto* b = TorsoBody.Get()) {
    TorsoBodyMass = b->mass();
    TorsoLinearDrag = b->drag();
    TorsoAngularDrag = b->angularDrag();
  }
  if (auto* b = UpperArmBody.Get()) UpperArmBodyMass = b->mass();
  if (auto* b = LowerArmBody.Get()) LowerArmBodyMass = b->mass();
  if (auto* b = UpperLegBody.Get()) UpperLegBodyMass = b->mass();
  if (auto* b = LowerLegBody.Get()) LowerLegBodyMass = b->mass();
}

// A missing grip joint counts as not connected.
bool Character::IsConnectedToBike() const {
  const engine::HingeJoint2D* grip = ArmConnectionJoint.Get();
  return grip && grip->enabled();
}

std::vector<engine::Rigidbody2D*> Character::BodyParts() const {
  std::vector<engine::Rigidbody2D*> out;
  for (const auto* ref : {&HeadBody, &TorsoBody, &UpperArmBody, &LowerArmBody, &UpperLegBody, &LowerLegBody}) {
    if (engine::Rigidbody2D* b = ref->Get()) out.push_back(b);
  }
  return out;
}

std::vector<engine::GameObject*> Character::BodyPartObjects() const {
  std::vector<engine::GameObject*> out;
  for (const auto* ref : {&Head, &Torso, &UpperArm, &LowerArm, &UpperLeg, &LowerLeg}) {
    if (engine::GameObject* go = ref->Get()) out.push_back(go);
  }
  return out;
}

void Character::SetMasses(float head, float torso, float upperArm, float lowerArm, float upperLeg, float lowerLeg) {
  // A mass still at its "never read" value (a part that was missing at creation) is not
  // written: Box2D refuses a body of no mass.
  const std::pair<const engine::Ref<engine::Rigidbody2D>*, float> masses[] = {
      {&HeadBody, head},         {&TorsoBody, torso},       {&UpperArmBody, upperArm},
      {&LowerArmBody, lowerArm}, {&UpperLegBody, upperLeg}, {&LowerLegBody, lowerLeg},
  };
  for (const auto& [ref, mass] : masses) {
    if (engine::Rigidbody2D* b = ref->Get(); b && mass > 0.0f) b->SetMass(mass);
  }
}

void Character::SetPartCollidersEnabled(bool enabled) {
  for (const auto& ref : partColliders_) {
    if (engine::Collider2D* c = ref.Get()) c->SetEnabled(enabled);
  }
}

void Character::SetConnectionsEnabled(bool enabled, engine::Rigidbody2D* frame) {
  std::vector<engine::Joint2D*> joints = {ArmConnectionJoint.Get(),        UpperArmConnectionJointElbow.Get(),
                                          UpperLegtConnectionJointKnee.Get(), LegConnectionJoint.Get(),
                                          TorsoConnectionJointHip.Get(),      TorsoConnectionJointChest.Get(),
                                          SpringConnectionJointChest.Get()};
  for (const auto& spring : SpringConnectionJointsHead) joints.push_back(spring.Get());
  for (engine::Joint2D* j : joints) {
    if (!j) continue;
    // The joint is pointed at the new frame before it is enabled, so it never pulls towards the
    // old one. With no frame given, the joints keep the body they had.
    if (enabled && frame && j->connectedBody() != frame) j->SetConnectedBody(frame);
    j->SetEnabled(enabled);
  }
}

// Does not check that the rider is seated; callers do that first, as BikeAndCharacter does. A
// second call during the tumble would replace the recorded riding pose with the tumbling one.
void Character::DisconnectFromBike(Bike* bike, bool addImpulse) {
  // A put-back moments ago may still have its head re-arm pending; a rider on the ground
  // must not get a live crash sensor from it.
  CancelInvoke("jihuo");

  memoryOfBodyparts.clear();
  if (bike) {
    const engine::Transform& frame = bike->transform();
    const glm::vec3 origin = frame.position();
    const float bikeAngle = ZAngleOf(frame);
    for (engine::GameObject* part : BodyPartObjects()) {
      const glm::vec3 offset = part->transform().position() - origin;
      // Undoing the bike's angle makes the offset independent of how the bike stood. With the bike
      // at 90 degrees, a part at offset (0, 1) is stored as (1, 0), and a put-back on a level bike
      // places it at (1, 0).
      const glm::vec2 local = Rotate({offset.x, offset.y}, -bikeAngle);
      memoryOfBodyparts[part] = RelativeTransform{{local.x, local.y, offset.z}, ZAngleOf(part->transform()) - bikeAngle};
    }
  }

  // The pose is recorded above while the joints still hold it; from here on the parts are free to
  // move.
  SetConnectionsEnabled(false, nullptr);
  SetMasses(kLooseHeadMass, kLooseTorsoMass, kLooseLimbMass, kLooseLimbMass, kLooseLimbMass, kLooseLimbMass);
  SetPartCollidersEnabled(true);
  if (engine::Rigidbody2D* torso = TorsoBody.Get()) {
    torso->SetDrag(kLooseTorsoDrag);
    torso->SetAngularDrag(kLooseTorsoAngularDrag);
  }
  if (engine::Collider2D* sensor = headCollider.Get()) sensor->SetEnabled(false);
  // Comes after the loose masses are set, because the speed an impulse gives depends on the
  // torso's mass at that moment.
  if (addImpulse) AddImpulse(kCrashImpulse);
}

// Places the parts first and enables the joints afterwards, so that the joints do not have to drag
// a scattered rider across the level.
void Character::ConnectToBike(Bike* bike) {
  engine::Rigidbody2D* frame = FrameOf(bike);
  if (bike) {
    const engine::Transform& bikeTransform = bike->transform();
    const glm::vec3 origin = bikeTransform.position();
    const glm::vec3 bikeEuler = bikeTransform.eulerAngles();
    for (engine::GameObject* part : BodyPartObjects()) {
      auto it = memoryOfBodyparts.find(part);
      // A part with no recorded pose stays where it is; its joints alone bring it back.
      if (it == memoryOfBodyparts.end()) continue;
      const glm::vec2 offset = Rotate({it->second.position.x, it->second.position.y}, bikeEuler.z);
      // A part recorded at 30 degrees on a bike at 10 was stored as 20, so on a bike now at 5 it
      // is set to 25.
      part->transform().SetRotation(engine::QuatFromEuler({bikeEuler.x, bikeEuler.y, bikeEuler.z + it->second.zAngle}));
      part->transform().SetPosition(origin + glm::vec3(offset.x, offset.y, it->second.position.z));
    }
  }
  // A recorded pose serves one put-back; the next disconnect records a fresh one.
  memoryOfBodyparts.clear();

  SetConnectionsEnabled(true, frame);
  SetMasses(HeadBodyMass, TorsoBodyMass, UpperArmBodyMass, LowerArmBodyMass, UpperLegBodyMass, LowerLegBodyMass);
  if (engine::Rigidbody2D* torso = TorsoBody.Get()) {
    // A negative drag counts as never read and is not written. Zero is a valid drag, so it passes
    // here, unlike a zero mass in SetMasses.
    if (TorsoLinearDrag >= 0.0f) torso->SetDrag(TorsoLinearDrag);
    if (TorsoAngularDrag >= 0.0f) torso->SetAngularDrag(TorsoAngularDrag);
  }
  SetPartCollidersEnabled(false);
  // Passes the moved transforms on to physics before the loop below reads the bodies' centres of
  // mass.
  engine::Physics2D::SyncTransforms();
  // The tumble's speed would otherwise arrive on the seat with the rider and yank the
  // bike about; the rider sits down moving with the bike.
  if (frame) {
    for (engine::Rigidbody2D* b : BodyParts()) {
      // The velocity is taken at the part's own position, so on a turning bike the parts farther
      // from its centre move faster, as they would on a rigid body.
      b->SetVelocity(frame->GetPointVelocity(b->worldCenterOfMass()));
      b->SetAngularVelocity(frame->angularVelocity());
    }
  }
  // The head sensor, switched off by the disconnect, comes back only after this delay, so contacts
  // made while the rider settles do not reach it.
  Invoke("jihuo", kHeadRearmDelay);
}

void Character::AddImpulse(glm::vec2 impulse) {
  if (engine::Rigidbody2D* torso = TorsoBody.Get()) torso->AddForce(impulse, engine::ForceMode2D::Impulse);
}

// Gives the same push as a crash but leaves the joints as they are, so a seated rider stays
// attached.
void Character::BaoZha() { AddImpulse(kCrashImpulse); }

void Character::jihuo() {
  if (engine::Collider2D* sensor = headCollider.Get()) sensor->SetEnabled(true);
}

// Stops the rider's parts only; the joints and the bike are left alone.
void Character::StopMovement() {
  for (engine::Rigidbody2D* b : BodyParts()) {
    b->SetVelocity({0.0f, 0.0f});
    b->SetAngularVelocity(0.0f);
  }
}

// --- Elbow ------------------------------------------------------------------------------

void Character::Update() {
  engine::HingeJoint2D* elbow = LowerArmJoint.Get();
  if (!elbow) return;
  // Starts from the current limits, so with no input held the elbow keeps the range it was last
  // given.
  engine::JointAngleLimits2D limits = elbow->limits();
  bool changed = false;
  // Leaning locks the arm straight so the push goes into the bar.
  if (GlobalValuesManager::IsRotatingCCW || GlobalValuesManager::IsRotatingCW) {
    limits.min = 0.0f;
    limits.max = 0.0f;
    changed = true;
  }
  // Tested after the lean, so it wins when both are held: leaning with the throttle open gives -10
  // to 20, not a locked arm.
  if (GlobalValuesManager::IsBraking || GlobalValuesManager::isSpeedUp) {
    limits.min = -10.0f;
    limits.max = 20.0f;
    changed = true;
  }
  if (changed) {
    const engine::JointAngleLimits2D now = elbow->limits();
    // Writes only on a change, so a held control does not set the same limits again on each frame.
    if (now.min != limits.min || now.max != limits.max) elbow->SetLimits(limits);
  }
}

// --- Poses -------------------------------------------------------------------------------

float Character::Ease(float value, float target) const {
  // A divisor below one would overshoot, and zero would put NaN into the solver.
  const float divisor = tiltAnimDivisor >= 1.0f ? tiltAnimDivisor : 1.0f;
  // Covers a fixed share of the remaining distance per call: with a divisor of 5, going from 0 to
  // 1 gives 0.2, then 0.36. The step ignores frame time, so the easing speed follows the call
  // rate. A divisor of 1 jumps straight to the target.
  return value + (target - value) / divisor;
}

// Takes a single step, so a pose has to be asked for again each frame until it is reached. Joints
// that are missing are skipped.
void Character::EaseToPose(const PoseTargets& pose) {
  if (engine::SpringJoint2D* chest = SpringConnectionJointChest.Get()) {
    const glm::vec2 now = chest->connectedAnchor();
    const glm::vec2 next{Ease(now.x, pose.chestAnchor.x), Ease(now.y, pose.chestAnchor.y)};
    if (glm::length(next - now) > kSettled) chest->SetConnectedAnchor(next);
  }
  if (engine::DistanceJoint2D* chest = TorsoConnectionJointChest.Get()) {
    const float next = Ease(chest->distance(), pose.chestDistance);
    if (std::abs(next - chest->distance()) > kSettled) chest->SetDistance(next);
  }
  if (engine::DistanceJoint2D* hip = TorsoConnectionJointHip.Get()) {
    // The offset is added after easing, on each call, so the hip settles beyond its target by the
    // offset times the divisor. With target 0.25, offset 0.02 and divisor 5 it rests at 0.35:
    // easing takes off 0.02 and the offset puts it back.
    const float next = Ease(hip->distance(), pose.hipTarget) + pose.hipOffset;
    if (std::abs(next - hip->distance()) > kSettled) hip->SetDistance(next);
  }
  // A pose that does not move the elbow leaves it at the distance the previous pose had reached;
  // its elbowDistance is then ignored.
  if (pose.moveElbow) {
    if (engine::DistanceJoint2D* elbow = UpperArmConnectionJointElbow.Get()) {
      const float next = Ease(elbow->distance(), pose.elbowDistance);
      if (std::abs(next - elbow->distance()) > kSettled) elbow->SetDistance(next);
    }
  }
  // Only the second head spring follows the pose, so the list may be shorter without harm.
  if (SpringConnectionJointsHead.size() > 1) {
    if (engine::SpringJoint2D* head = SpringConnectionJointsHead[1].Get()) {
      const glm::vec2 now = head->connectedAnchor();
      const glm::vec2 next{Ease(now.x, pose.headAnchor.x), Ease(now.y, pose.headAnchor.y)};
      if (glm::length(next - now) > kSettled) head->SetConnectedAnchor(next);
    }
  }
}

// The neutral pose. It moves the elbow too, which brings back an arm stretched by rotateClockWise.
void Character::StopTilt() {
  currentTilt = 0;
  EaseToPose({{0.15f, 1.62f}, 0.054f, 0.07f, 0.0f, true, 0.16f, {0.406f, 1.426f}});
}

void Character::rotateClockWise() {
  currentTilt = 2;
  EaseToPose({{1.0f, 1.6f}, 0.5f, 0.25f, 0.02f, true, 0.45f, {0.406f, 1.426f}});
}

// Shares tilt value 1 with the two half-clockwise poses, so currentTilt alone cannot tell them
// apart.
void Character::rotateCounterClockWise() {
  currentTilt = 1;
  EaseToPose({{-1.1f, 1.5f}, 0.5f, 0.1f, 0.04f, false, 0.0f, {-0.5f, 1.5f}});
}

void Character::rotateHalfClockWise() {
  currentTilt = 1;
  EaseToPose({{1.2f, 1.2f}, 0.5f, 0.1f, 0.06f, false, 0.0f, {0.406f, 1.426f}});
}

void Character::gasRotateHalfClockWise() {
  currentTilt = 1;
  EaseToPose({{1.6f, 1.2f}, 0.5f, 0.1f, 0.06f, false, 0.0f, {0.406f, 1.426f}});
}
