#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Rigidbody2D;
}  // namespace engine

class Obstacle_1;

/// A wooden barrel resting in a group (its body frozen). Every knock by the player thuds;
/// with `isHide` the first knock also sets it rolling free and hides the whole group 1 s
/// later.
class WoodenBarrel : public engine::Component {
 public:
  engine::Ref<Obstacle_1> selfObstacle_1;
  /// Own body, taken when created.
  engine::Ref<engine::Rigidbody2D> selfRD;
  bool hasHitPlayer = false;
  bool isHide = true;

  static constexpr float kHideDelay = 1.0f;  ///< seconds
  static constexpr float kVolume = 1.0f;

  WoodenBarrel();
  void Hide();

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 protected:
  void Awake() override;
};

/// The barrel behind a pair: once either of the two has been hit it is pushed forward
/// with a small impulse every frame, so it rolls after them.
class WoodenBarrelBack : public engine::Component {
 public:
  /// Exactly two; set by the level.
  std::vector<engine::Ref<WoodenBarrel>> woodenBarrelList;
  engine::Ref<engine::Rigidbody2D> selfRD;

  /// Newton-seconds along +x each frame.
  static constexpr float kPush = 0.2f;

  void AddXForwardForce();

 protected:
  void Awake() override;
  void Update() override;
};

/// A group of barrels hidden together.
class Obstacle_1 : public engine::Component {
 public:
  std::vector<engine::Ref<engine::GameObject>> woodenBarrelList;

  void HideWoodenBarrelList();
};

/// "WoodenBarrel", "WoodenBarrelBack", "Obstacle_1" for level documents.
void RegisterWoodenBarrelComponents(engine::ComponentRegistry& registry);
