#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "game/level_objects/player_zone.h"

namespace engine {
class Animator;
class ComponentRegistry;
}  // namespace engine

/// A part that turns about z when the bike arrives, in one of two ways. In speed mode the
/// player entering its own trigger (once) turns it at `rotationSpeed` the short way round
/// to `targetAngle`. In tween mode a RotateCheck in front of it gives the word
/// (`targetPass`) and it turns in a tween of `timeDuration` to `targetAngle` (plus a full
/// turn when `anticlockwise`), as often as it is told.
class RotateIcon : public engine::Component {
 public:
  /// Degrees about z.
  float targetAngle = 390.0f;
  /// Set by a RotateCheck: start the tween (tween mode).
  bool targetPass = false;
  /// World z angle in degrees, taken when created; in speed mode, the angle reached so far.
  float InitialAngle = 0.0f;
  /// Degrees per second in speed mode; set by the level.
  float rotationSpeed = 0.0f;
  bool isRotating = false;
  /// Tween mode instead of speed mode; set by the level.
  bool isTweenMode = false;
  bool anticlockwise = true;
  /// Seconds of a tween.
  float timeDuration = 1.0f;
  engine::Ease ease = engine::Ease::Linear;
  engine::RotateMode rotateMode = engine::RotateMode::Fast;
  /// Developer switch, left on until cleared by hand: every frame turns it to
  /// `targetAngle` while `targetPass` is set, else back to `InitialAngle`.
  bool TestMode = false;
  /// Has turned once in speed mode.
  bool isPass = false;
  /// The running rotation tween.
  engine::TweenPtr tween;

  static constexpr float kFullTurn = 360.0f;
  static constexpr float kTestAngle2 = 45.0f;

  /// Tweens to `targetAngle` + a full turn (kept in `tween`).
  void RotatoTo();
  /// Tweens to `targetAngle`.
  void Testbutton();
  /// Tweens to 45°.
  void Testbutton2();

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  engine::TweenPtr TurnTo(float angle);
  void StepSpeedMode(float seconds);
};

/// The trigger in front of a group of rotating parts: the player riding in sets every
/// tween-mode part of the group turning (with `ClipName` played for each), at every
/// arrival. With no parts it only plays `ClipName`, once. Every shape that touches it is
/// named in the log.
class RotateCheck : public engine::Component {
 public:
  /// Set by the level, or every RotateIcon at and below the object.
  std::vector<engine::Ref<RotateIcon>> targetObjs;
  bool hasRotate = false;
  /// Kept for the level data; not read.
  bool isStone = false;
  std::string ClipName;
  /// Kept for the level data; never set, so always false.
  bool isPass = false;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
  void OnTriggerExit2D(engine::Collider2D& other) override;

 protected:
  void Awake() override;

 private:
  PlayerZone zone_;
};

/// Opens a part in halves: the player entering its trigger switches `selfAni` on, whose
/// animation turns the halves. Left empty by the level, the first animator at or below the
/// object is taken when it starts.
class RotateHalfsAniController : public engine::Component {
 public:
  engine::Ref<engine::Animator> selfAni;

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void Start() override;
};

/// "RotateIcon", "RotateCheck", "RotateHalfsAniController" for level documents.
void RegisterRotateComponents(engine::ComponentRegistry& registry);
