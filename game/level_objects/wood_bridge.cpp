/*
 * Adopts or builds a row of planks between two points and breaks the bridge under lasting
 * overload. Awake collects planks that are already children and lays new ones when it finds none.
 * Each plank's BridgePart passes its contacts to AddLoad, which sums them in pending_; FixedUpdate
 * takes that sum as the load of the last step and calls Break after enough overloaded steps in a
 * row.
 */
#include "game/level_objects/wood_bridge.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "game/audio/music_manager.h"
#include "game/level_objects/hazard_fields.h"

namespace {
constexpr std::string_view kPartName = "BridgePart";
}  // namespace

void WoodBridge::Awake() {
  if (engine::Transform* p = transform().Find("Point1")) Point1 = p;
  if (engine::Transform* p = transform().Find("Point2")) Point2 = p;
  Collect();
  if (parts_.empty() && partCount > 0) Lay();
}

// Takes direct children whose name contains the part name and that have a rigid body. A plank
// without a BridgePart gets one, since its contacts reach the bridge's load through that
// component.
void WoodBridge::Collect() {
  parts_.clear();
  for (const auto& child : gameObject().children()) {
    if (child->name.find(kPartName) == std::string::npos) continue;
    if (auto* body = child->GetComponent<engine::Rigidbody2D>()) {
      parts_.emplace_back(body);
      BridgePart* part = child->GetComponent<BridgePart>();
      if (!part) part = child->AddComponent<BridgePart>();
      part->bridge = this;
    }
  }
}

void WoodBridge::Lay() {
  const engine::Transform* a = Point1;
  const engine::Transform* b = Point2;
  if (!a || !b) return;
  // In the bridge's own space, so a bridge moved or turned in the level lays where it stands.
  const glm::vec2 from(a->localPosition());
  const glm::vec2 to(b->localPosition());
  const glm::vec2 span = to - from;
  const float length = glm::length(span);
  // Points that coincide give no direction and planks of no width, so nothing is laid.
  if (length <= 0.0f) return;
  // Points at (0, 0) and (6, 0) with 4 planks give w = 1.5 and centres at x = 0.75, 2.25, 3.75 and
  // 5.25. The division relies on partCount being above zero, which Awake checks before calling.
  const float w = length / static_cast<float>(partCount);
  const float angle = std::atan2(span.y, span.x);
  const glm::quat turn = glm::angleAxis(angle, glm::vec3(0.0f, 0.0f, 1.0f));
  engine::Rigidbody2D* previous = nullptr;
  for (int i = 0; i < partCount; ++i) {
    engine::GameObject* plank =
        engine::GameObject::Create(fmt::format("{}{}", kPartName, i + 1), &transform());
    plank->SetLayer(engine::Layers::Wood);
    const glm::vec2 centre = from + span * ((static_cast<float>(i) + 0.5f) / static_cast<float>(partCount));
    plank->transform().SetLocalPosition({centre.x, centre.y, 0.0f});
    plank->transform().SetLocalRotation(turn);
    engine::Rigidbody2DDef body;
    body.mass = partMass;
    body.angularDrag = 0.5f;
    auto* rd = plank->AddComponent<engine::Rigidbody2D>(body);
    plank->AddComponent<BridgePart>()->bridge = this;
    engine::BoxCollider2DDef box;
    box.size = {w, partThickness};
    box.offset = {0.0f, -partThickness * 0.5f};  // the deck's top runs through the anchors
    box.friction = 0.8f;
    plank->AddComponent<engine::BoxCollider2D>(box);
    engine::HingeJoint2DDef hinge;
    hinge.connectedBody = previous;  // the first plank hangs from the world at Point1
    // The pivot is the plank's left end, which meets the right end of the plank before it because
    // the centres are w apart.
    hinge.anchor = {-w * 0.5f, 0.0f};
    auto* joint = plank->AddComponent<engine::HingeJoint2D>(hinge);
    (previous ? links_ : anchors_).emplace_back(joint);
    // The last plank gets a second hinge at its right end, with no connected body set. Four planks
    // thus make 3 links and 2 anchors; a single plank carries both anchors and leaves links_
    // empty.
    if (i == partCount - 1) {
      engine::HingeJoint2DDef end;
      end.anchor = {w * 0.5f, 0.0f};
      anchors_.emplace_back(plank->AddComponent<engine::HingeJoint2D>(end));
    }
    parts_.emplace_back(rd);
    previous = rd;
  }
}

void WoodBridge::FixedUpdate() {
  // The pushes of the last step's contacts, delivered after it.
  load_ = pending_;
  // Cleared before the early return, so contacts do not pile up on a bridge that is broken or has
  // no limit. A breakForce of zero or less means it does not break under load.
  pending_ = 0.0f;
  if (broken_ || breakForce <= 0.0f) return;
  // One step at or below the limit starts the count again, so a short landing spike does not break
  // the bridge.
  overSteps_ = load_ > breakForce ? overSteps_ + 1 : 0;
  if (overSteps_ >= kStepsOverLimit) Break();
}

void WoodBridge::AddLoad(const engine::Collision2D& collision) {
  // Planks lean on each other through their hinges, not as weight on the deck.
  if (collision.rigidbody && collision.rigidbody->GetComponent<BridgePart>()) return;
  const float dt = engine::Time::fixedDeltaTime();
  if (dt <= 0.0f) return;
  // Impulse divided by step time is force: 2 newton-seconds straight down in a 0.02 s step count
  // as 100 newtons, and with normal.y = -0.6 as 60. A push from below counts as nothing.
  for (const engine::ContactPoint2D& c : collision.contacts) {
    // The normal points from what presses towards the plank: down for a weight on top.
    pending_ += c.normalImpulse * std::max(0.0f, -c.normal.y) / dt;
  }
}

// The first step of a contact comes as Enter and later ones as Stay, so both must feed the load
// for it to cover each step.
void BridgePart::OnCollisionEnter2D(const engine::Collision2D& collision) { Press(collision); }
void BridgePart::OnCollisionStay2D(const engine::Collision2D& collision) { Press(collision); }

void BridgePart::Press(const engine::Collision2D& collision) {
  if (WoodBridge* b = bridge.Get()) b->AddLoad(collision);
}

void WoodBridge::Break() {
  if (broken_) return;
  broken_ = true;
  // The link nearest the middle gives; both halves swing down from their anchors.
  if (!links_.empty()) {
    // Integer division picks index 1 of 3 links and index 2 of 4.
    if (engine::HingeJoint2D* middle = links_[links_.size() / 2].Get()) engine::Destroy(middle);
  } else {
    // A bridge of one laid plank has no link to give, so both its anchors go and the whole plank
    // drops.
    for (const engine::Ref<engine::HingeJoint2D>& j : anchors_) {
      if (engine::HingeJoint2D* joint = j.Get()) engine::Destroy(joint);
    }
  }
  if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound("SFX_Impact_Wood", false, 1.0f);
  engine::Trace::Event("bridge_breaks", {{"bridge", gameObject().name}, {"load", load_}});
}

// The planks are gathered first and destroyed afterwards, so the child list is not altered while
// it is being walked. Emptying the three lists then drops the references to them.
void WoodBridge::Clear() {
  std::vector<engine::GameObject*> doomed;
  for (const auto& child : gameObject().children()) {
    if (child->name.find(kPartName) != std::string::npos) doomed.push_back(child.get());
  }
  for (engine::GameObject* go : doomed) engine::Destroy(go);
  parts_.clear();
  anchors_.clear();
  links_.clear();
}

// With partCount left at 0 the bridge lays no planks of its own and uses those Collect finds among
// its children.
void RegisterWoodBridgeComponents(engine::ComponentRegistry& registry) {
  registry.Register<WoodBridge>("WoodBridge")
      .Property<hazard_fields::AtLeastZero>("breakForce",
                                            [](WoodBridge& b, hazard_fields::AtLeastZero v) { b.breakForce = v.value; })
      .Property<hazard_fields::AboveZero>(
          "partMass", [](WoodBridge& b, hazard_fields::AboveZero v) { b.partMass = v.value; },
          hazard_fields::AboveZero{4.0f})
      .Property<hazard_fields::AboveZero>(
          "partThickness", [](WoodBridge& b, hazard_fields::AboveZero v) { b.partThickness = v.value; },
          hazard_fields::AboveZero{0.3f})
      .Field("partCount", &WoodBridge::partCount, 0);
}
