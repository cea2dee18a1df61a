#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class BoxCollider2D;
class ComponentRegistry;
class GameObject;
class Rigidbody2D;
class Transform;
}  // namespace engine

class Bike;
class Rotate;

/// A platform that takes the bike and rider along while anything touches it: for every
/// physics step with a contact they are its children; a contact ending, or the run ending
/// during one, gives them back to the parent they had. The platform's own kinematic body
/// (when it has one) carries them through the step as well.
class SyncRigidbodies : public engine::Component {
 public:
  engine::Transform* preParent = nullptr;
  engine::Transform* target = nullptr;   ///< the player's "Bike"
  engine::Transform* target2 = nullptr;  ///< the player's "Character"
  /// Kept for the level data; not read.
  float sss = 0.0f;
  glm::vec3 prePos{0.0f};

  /// Bike and rider are this platform's children now.
  bool carrying() const;

  void OnCollisionStay2D(const engine::Collision2D& collision) override;
  void OnCollisionExit2D(const engine::Collision2D& collision) override;

 protected:
  void Start() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void Take();
  void GiveBack();
  // The transforms above are plain pointers, as the level data has them; these tell
  // whether their objects still exist (a scene unloading destroys the rider first).
  bool Alive() const;
  engine::Ref<engine::GameObject> targetObj_, target2Obj_, preParentObj_;
};

/// The truck that drives the bike to the finish: the player rolling into its trigger
/// locks the bike (its control off, every body of bike and rider frozen) and the truck
/// and rider's root move 0.3 along their own x axes each physics step, the truck's tyres
/// turning, until the truck's world x reaches `Xdistance`. The bike stays locked there
/// unless `RecoverBike` is called.
class MoveToFinishTruck : public engine::Component {
 public:
  static constexpr float kStep = 0.3f;
  static constexpr const char* kClip = "SFX_Truck_sound";

  engine::Ref<::Bike> bikeScript;
  engine::Ref<engine::Rigidbody2D> bikeBodyRd;
  engine::Ref<engine::Rigidbody2D> frontWheelRd;
  engine::Ref<engine::Rigidbody2D> backWheelRd;
  std::vector<engine::Ref<engine::Rigidbody2D>> characterRdList;
  bool startMove = false;
  float Xdistance = 0.0f;
  engine::Ref<engine::GameObject> Bike;
  engine::Ref<engine::GameObject> Character;
  engine::Ref<engine::GameObject> bikeAndCharacter;
  engine::Ref<engine::BoxCollider2D> selfBoxCollider;
  std::vector<engine::Ref<::Rotate>> tyreRotateList;
  bool hasPlay = false;

  void LockBike();
  void RecoverBike();

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void Start() override;
  void FixedUpdate() override;

 private:
  std::vector<engine::Rigidbody2D*> Bodies() const;
};

/// "SyncRigidbodies", "MoveToFinishTruck" for level documents.
void RegisterCarrierComponents(engine::ComponentRegistry& registry);
