#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"
#include "game/level_objects/player_zone.h"

namespace engine {
class ComponentRegistry;
}

class StoneColumnController;

/// A stone column that rises (or sinks) to its place the first time it is switched on:
/// its local height glides to `targetY` with a grinding sound. Switched on again it stays
/// where it is.
class StoneColumn : public engine::Component {
 public:
  /// Local height to reach, world units; set by the level.
  float targetY = 0.0f;
  /// Seconds the move takes; set by the level.
  float duration = 0.0f;
  /// The tweens' own default until the level says otherwise.
  engine::Ease ease = engine::Ease::OutQuad;

  static constexpr float kVolume = 0.7f;

  void MoveY();
  /// The move, once started.
  const engine::TweenPtr& move() const { return move_; }
  bool hasMoved() const { return moved_; }

 protected:
  void OnEnable() override;

 private:
  friend class StoneColumnController;
  bool moved_ = false;
  engine::TweenPtr move_;
};

/// The trigger that raises a row of stone columns: its direct children's columns, held
/// switched off until the player rides in (every arrival restarts the row; columns already
/// up stay up), then switched on one after another, `duration` apart. Needs a trigger
/// collider on the same object.
class StoneColumnController : public engine::Component {
 public:
  std::vector<engine::Ref<StoneColumn>> stoneColumnList;
  /// Seconds between two columns; set by the level.
  float duration = 0.0f;
  /// Developer switch: raises the row on the next frame, then clears itself.
  bool TestMode = false;

  /// Switches the columns on in order.
  engine::Routine JiHuo();
  /// The columns have been collected (and switched off) already.
  bool hasCollected() const { return collected_; }

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void StartRow();
  PlayerZone zone_;
  bool collected_ = false;
  engine::RoutineHandle routine_ = 0;
};

/// A rolling boulder: names what it hits in the log and rumbles on the ground.
class StoneBall : public engine::Component {
 public:
  static constexpr float kVolume = 0.7f;

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
};

/// "StoneColumn", "StoneColumnController", "StoneBall" for level documents.
void RegisterStoneComponents(engine::ComponentRegistry& registry);
