#include "content/riders/rider_ragdoll.h"

#include "content/riders/rider_models.h"
#include "content/riders/rider_skeleton.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/physics.h"
#include "game/riding/character.h"
#include "game/riding/character_config.h"
#include "game/riding/head_collison_even.h"

#include <glm/glm.hpp>

#include <array>
#include <cmath>

namespace content::riders {

namespace sk = skeleton;
using glm::vec2;

namespace {

// Chest and head springs: soft enough that a landing visibly bends the rider, stiff
// enough that the pose changes read within a few frames.
constexpr float kChestSpringHz = 3.0f;
constexpr float kChestSpringDamping = 0.5f;
constexpr float kHeadSpringHz = 2.0f;
constexpr float kHeadSpringDamping = 0.5f;
// The chest rod's neutral length: the chest point sits this far behind the chest anchor.
constexpr float kChestRod = 0.054f;
constexpr vec2 kChestPoint{sk::kChestAnchor.x - kChestRod, sk::kChestAnchor.y};

struct Part {
  engine::GameObject* go = nullptr;
  engine::Rigidbody2D* body = nullptr;
  vec2 origin{0.0f};
  float angle = 0.0f;  // degrees

  // A frame point in this part's own space.
  vec2 Local(vec2 p) const {
    const float r = glm::radians(-angle);
    const vec2 d = p - origin;
    return {std::cos(r) * d.x - std::sin(r) * d.y, std::sin(r) * d.x + std::cos(r) * d.y};
  }
};

Part MakePart(engine::Transform& parent, const char* name, vec2 origin, float angle, float mass, int layer) {
  Part p;
  p.go = engine::GameObject::Create(name, &parent);
  p.go->SetLayer(layer);
  p.origin = origin;
  p.angle = angle;
  p.go->transform().SetLocalPosition({origin.x, origin.y, 0.0f});
  p.go->transform().SetLocalEulerAngles({0.0f, 0.0f, angle});
  engine::Rigidbody2DDef def;
  def.mass = mass;
  // Drawn (and followed by the camera) between physics steps without a judder.
  def.interpolation = engine::RigidbodyInterpolation2D::Interpolate;
  p.body = p.go->AddComponent<engine::Rigidbody2D>(def);
  return p;
}

Part MakeLimb(engine::Transform& parent, const char* name, const sk::Segment& seg, float width, float mass,
              int layer) {
  Part p = MakePart(parent, name, seg.from, seg.AngleDegrees(), mass, layer);
  engine::CapsuleCollider2DDef c;
  c.size = {seg.Length() + width, width};
  c.direction = engine::CapsuleDirection2D::Horizontal;
  c.offset = {seg.Length() * 0.5f, 0.0f};
  c.friction = 0.6f;
  // Off while riding: only the head's sensor touches the world then.
  p.go->AddComponent<engine::CapsuleCollider2D>(c)->SetEnabled(false);
  return p;
}

engine::HingeJoint2D* Hinge(Part& on, Part& to, vec2 at, float minAngle, float maxAngle) {
  engine::HingeJoint2DDef d;
  d.connectedBody = to.body;
  d.anchor = on.Local(at);
  d.connectedAnchor = to.Local(at);
  d.autoConfigureConnectedAnchor = false;
  d.useLimits = true;
  d.limits = {minAngle, maxAngle};
  return on.go->AddComponent<engine::HingeJoint2D>(d);
}

engine::HingeJoint2D* PinToFrame(Part& on, engine::Rigidbody2D& frame, vec2 at) {
  engine::HingeJoint2DDef d;
  d.connectedBody = &frame;
  d.anchor = on.Local(at);
  d.connectedAnchor = at;
  d.autoConfigureConnectedAnchor = false;
  return on.go->AddComponent<engine::HingeJoint2D>(d);
}

engine::DistanceJoint2D* RodToFrame(Part& on, engine::Rigidbody2D& frame, vec2 at, vec2 frameAnchor, float length) {
  engine::DistanceJoint2DDef d;
  d.connectedBody = &frame;
  d.anchor = on.Local(at);
  d.connectedAnchor = frameAnchor;
  d.autoConfigureDistance = false;
  d.distance = length;
  return on.go->AddComponent<engine::DistanceJoint2D>(d);
}

engine::SpringJoint2D* SpringToFrame(Part& on, engine::Rigidbody2D& frame, vec2 at, vec2 frameAnchor, float restLength,
                                     float hz, float damping) {
  engine::SpringJoint2DDef d;
  d.connectedBody = &frame;
  d.anchor = on.Local(at);
  d.connectedAnchor = frameAnchor;
  d.autoConfigureDistance = false;
  d.distance = restLength;
  d.frequency = hz;
  d.dampingRatio = damping;
  return on.go->AddComponent<engine::SpringJoint2D>(d);
}

}  // namespace

CharacterSubtree BuildCharacterSubtree(engine::Transform& root, engine::Rigidbody2D& frame,
                                       const CharacterBuildOptions& options) {
  const auto config = CharacterConfig::LoadOrDefault();
  const int layer = options.layer;

  engine::GameObject* characterGo = engine::GameObject::Create("Character", &root);
  characterGo->SetLayer(layer);
  characterGo->transform().SetLocalPosition({options.bikeLocalPosition.x, options.bikeLocalPosition.y, 0.0f});
  engine::Transform& ct = characterGo->transform();

  // The Character component goes on first so it wakes before the parts it reads.
  auto* rider = characterGo->AddComponent<Character>();
  rider->Config = config;

  Part torso = MakeLimb(ct, "Torso", sk::kTorsoSegment, sk::kTorsoWidth, config->CharacterTorsoBodyMass, layer);
  Part head = MakePart(ct, "Head", sk::kHeadCentre, 0.0f, config->CharacterHeadBodyMass, layer);
  Part upperArm =
      MakeLimb(ct, "UpperArm", sk::kUpperArmSegment, sk::kUpperArmWidth, config->CharacterUpperArmBodyMass, layer);
  Part lowerArm =
      MakeLimb(ct, "LowerArm", sk::kLowerArmSegment, sk::kLowerArmWidth, config->CharacterLowerArmBodyMass, layer);
  Part upperLeg =
      MakeLimb(ct, "UpperLeg", sk::kUpperLegSegment, sk::kUpperLegWidth, config->CharacterUpperLegBodyMass, layer);
  Part lowerLeg =
      MakeLimb(ct, "LowerLeg", sk::kLowerLegSegment, sk::kLowerLegWidth, config->CharacterLowerLegBodyMass, layer);

  // The head: a ragdoll ball (off while riding) and the slightly larger helmet that is the
  // crash sensor. Swept against everything, so no speed takes it through a thin edge.
  head.body->SetCollisionDetectionMode(engine::CollisionDetectionMode2D::Continuous);
  engine::CircleCollider2DDef skull;
  skull.radius = sk::kHeadRadius;
  skull.friction = 0.6f;
  head.go->AddComponent<engine::CircleCollider2D>(skull)->SetEnabled(false);
  engine::CircleCollider2DDef helmet;
  helmet.radius = sk::kHelmetRadius;
  helmet.friction = 0.6f;
  auto* sensor = head.go->AddComponent<engine::CircleCollider2D>(helmet);
  head.go->AddComponent<HeadCollisonEven>();

  // "Character" sits where "Bike" does, so a frame point and a Character point have the
  // same numbers and the skeleton serves both sides of every joint.
  // Hinges between the parts (limits in degrees from the riding pose).
  Hinge(head, torso, sk::kNeck, -20.0f, 20.0f);
  Hinge(upperArm, torso, sk::kShoulder, -30.0f, 30.0f);
  engine::HingeJoint2D* elbow = Hinge(lowerArm, upperArm, sk::kElbow, -10.0f, 20.0f);
  Hinge(upperLeg, torso, sk::kHip, -60.0f, 100.0f);
  Hinge(lowerLeg, upperLeg, sk::kKnee, -100.0f, 50.0f);

  // The connection to the bike.
  rider->ArmConnectionJoint = PinToFrame(lowerArm, frame, sk::kHand);
  rider->UpperArmConnectionJointElbow =
      RodToFrame(upperArm, frame, sk::kElbow, sk::kElbowAnchor, sk::kElbow.y - sk::kElbowAnchor.y);
  rider->UpperLegtConnectionJointKnee = PinToFrame(upperLeg, frame, sk::kKnee);
  rider->LegConnectionJoint = PinToFrame(lowerLeg, frame, sk::kFoot);
  rider->TorsoConnectionJointHip =
      RodToFrame(torso, frame, sk::kSitPoint, sk::kSeat, glm::length(sk::kSitPoint - sk::kSeat));
  rider->TorsoConnectionJointChest = RodToFrame(torso, frame, kChestPoint, sk::kChestAnchor, kChestRod);
  rider->SpringConnectionJointChest =
      SpringToFrame(torso, frame, kChestPoint, sk::kChestAnchor, 0.0f, kChestSpringHz, kChestSpringDamping);
  rider->SpringConnectionJointsHead = {
      SpringToFrame(head, frame, sk::kHeadCentre, sk::kHeadAnchorBack, glm::length(sk::kHeadCentre - sk::kHeadAnchorBack),
                    kHeadSpringHz, kHeadSpringDamping),
      SpringToFrame(head, frame, sk::kHeadCentre, sk::kHeadAnchorFront,
                    glm::length(sk::kHeadCentre - sk::kHeadAnchorFront), kHeadSpringHz, kHeadSpringDamping),
  };

  rider->Head = head.go;
  rider->Torso = torso.go;
  rider->UpperArm = upperArm.go;
  rider->LowerArm = lowerArm.go;
  rider->UpperLeg = upperLeg.go;
  rider->LowerLeg = lowerLeg.go;
  rider->HeadBody = head.body;
  rider->TorsoBody = torso.body;
  rider->UpperArmBody = upperArm.body;
  rider->LowerArmBody = lowerArm.body;
  rider->UpperLegBody = upperLeg.body;
  rider->LowerLegBody = lowerLeg.body;
  rider->LowerArmJoint = elbow;
  rider->headCollider = sensor;

  CharacterSubtree out;
  out.character = characterGo;
  out.models = BuildRiderModels(ct, {head.go, torso.go, upperArm.go, lowerArm.go, upperLeg.go, lowerLeg.go}, layer);
  return out;
}

}  // namespace content::riders
