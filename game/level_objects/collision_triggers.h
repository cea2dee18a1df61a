#pragma once

#include <functional>
#include <string>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"

namespace engine {
class ComponentRegistry;
class GameObject;
class Rigidbody2D;
}  // namespace engine

/// A trigger of the riding model that passes entries on: when another collider enters it
/// while its own collider touches something on one of the `CollisionLayers` (a bit mask of
/// layer numbers), `OnTrigger` is raised with itself and the entering collider, to the
/// subscribers in the order they subscribed.
class CollisionEventTrigger : public engine::Component {
 public:
  using Handler = std::function<void(CollisionEventTrigger&, engine::Collider2D&)>;

  int CollisionLayers = 0;

  /// Adds a handler under `key`, after those already there; subscribing twice under one
  /// key adds it twice, as an event does, so a subscriber that must be there once removes
  /// its key first.
  void Subscribe(const void* key, Handler handler);
  /// Removes every handler under `key`.
  void Unsubscribe(const void* key);
  int subscribers() const { return static_cast<int>(handlers_.size()); }

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 private:
  struct Entry {
    const void* key;
    Handler handler;
  };
  std::vector<Entry> handlers_;
};

/// Hides objects when the player arrives: listens to its own CollisionEventTrigger and
/// switches off every object of `hideObjs` when the entering shape is the player's.
class HideObj : public engine::Component {
 public:
  engine::Ref<CollisionEventTrigger> trigger;
  std::vector<engine::Ref<engine::GameObject>> hideObjs;
  /// Kept for the level data; never set, so always false.
  bool isPass = false;

  void HandleTrigger(CollisionEventTrigger& from, engine::Collider2D& collision);
  void HideObjs();

 protected:
  void Awake() override;
  void OnDestroy() override;
};

/// A piece that falls, turns or slides when a CollisionEventTrigger fires (every time it
/// fires): held static until then with `RBEvent`, turned to `endAngle` over
/// `duration_Rotate` with `RotateEvent`, slid to `targetPoint` over `duration_move` with
/// `MoveEvent`, all at once. `OnCollision` switches on the objects it lists.
class CollisionTrigger : public engine::Component {
 public:
  engine::Ref<CollisionEventTrigger> collisionEvent;
  bool RBEvent = true;
  engine::Ref<engine::Rigidbody2D> body;
  bool RotateEvent = true;
  float endAngle = 135.0f;
  std::string clipName;
  float duration_Rotate = 2.8f;
  engine::RotateMode rotateMode = engine::RotateMode::Fast;
  bool MoveEvent = true;
  glm::vec3 targetPoint{0.0f};
  float duration_move = 1.0f;
  engine::Ease ease_move = engine::Ease::Linear;
  /// Documents cannot name listeners: the objects the event switches on.
  std::vector<engine::Ref<engine::GameObject>> OnCollision;
  /// Developer switch: slides to the target on the next frame, then away under the level.
  bool TestMode = false;

  static constexpr float kRotateVolume = 0.7f;
  static constexpr float kTestParkDelay = 0.5f;

  void OnTrigger(CollisionEventTrigger& from, engine::Collider2D& other);
  void SetStatic(engine::Rigidbody2D& rb);
  void SetDynamic(CollisionEventTrigger& from, engine::Collider2D& other);
  void Rotate(CollisionEventTrigger& from, engine::Collider2D& other);
  void MoveTOPoint(CollisionEventTrigger& from, engine::Collider2D& other);

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  engine::TweenPtr turn_;
  engine::TweenPtr slide_;
  // Keys for the handlers, one a handler, so the event can tell them apart.
  char keyOnTrigger_ = 0, keyDynamic_ = 0, keyRotate_ = 0, keyMove_ = 0;
};

/// "CollisionEventTrigger", "HideObj", "CollisionTrigger" for level documents.
void RegisterCollisionTriggerComponents(engine::ComponentRegistry& registry);
