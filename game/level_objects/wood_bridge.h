#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class ComponentRegistry;
class HingeJoint2D;
class Rigidbody2D;
class Transform;
}  // namespace engine

class WoodBridge;

/// A plank of a WoodBridge: tells the bridge how hard what rests on it presses down.
class BridgePart : public engine::Component {
 public:
  engine::Ref<WoodBridge> bridge;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void OnCollisionStay2D(const engine::Collision2D& collision) override;

 private:
  void Press(const engine::Collision2D& collision);
};

/// A plank bridge hung between its children "Point1" and "Point2". The planks are its
/// children named "BridgePart..."; a bridge authored with none and a `partCount` lays that
/// many itself, each hinged to the next and the two ends hinged to the anchors. With a
/// `breakForce` the bridge gives way in the middle once the weight on it (how hard what
/// rests on the planks presses down) passes that many newtons: a bike breaks it, a crate
/// lighter than the limit rides across.
class WoodBridge : public engine::Component {
 public:
  /// The anchors, found when created (children of the bridge, so they live as long as it).
  engine::Transform* Point1 = nullptr;
  engine::Transform* Point2 = nullptr;
  /// Planks to lay when the bridge has none; 0 keeps the authored ones.
  int partCount = 0;
  float partMass = 4.0f;        ///< kg a plank
  float partThickness = 0.3f;   ///< metres
  /// Newtons of load that break it; 0 never breaks.
  float breakForce = 0.0f;

  /// Steps the load must stay above the limit: one hard bump is not a weight.
  static constexpr int kStepsOverLimit = 10;

  /// Removes every "BridgePart" child (the editing tool: lay the bridge again).
  void Clear();
  /// Breaks the bridge now, as an overload does.
  void Break();

  bool broken() const { return broken_; }
  /// A plank's contact pressed on it in the last step.
  void AddLoad(const engine::Collision2D& collision);
  /// The load of the last step, newtons.
  float load() const { return load_; }
  const std::vector<engine::Ref<engine::Rigidbody2D>>& parts() const { return parts_; }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void Lay();
  void Collect();

  std::vector<engine::Ref<engine::Rigidbody2D>> parts_;
  std::vector<engine::Ref<engine::HingeJoint2D>> anchors_;  // the two that hold the ends
  std::vector<engine::Ref<engine::HingeJoint2D>> links_;    // plank to plank, left to right
  float load_ = 0.0f;
  float pending_ = 0.0f;
  int overSteps_ = 0;
  bool broken_ = false;
};

void RegisterWoodBridgeComponents(engine::ComponentRegistry& registry);
