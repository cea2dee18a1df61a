#pragma once

#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/ease.h"
#include "game/level_objects/step_motion.h"

namespace engine {
class ComponentRegistry;
class Transform;
}  // namespace engine

/// A piece of road that slides into place when its RoadMoveCheck sees the bike coming:
/// to `targetPoint` (local) over `duration` with `ease`, and with `Loop` back to where it
/// was made, once. A piece with a gear (child "Gear") turns it one full turn per second of
/// travel, the first time only. Moved in the physics step (see step_motion.h).
class RoadMove : public engine::Component {
 public:
  glm::vec3 targetPoint{0.0f};
  bool Loop = false;
  float duration = 1.0f;
  bool isRotate = false;  ///< the gear has turned
  engine::Ease ease = engine::Ease::OutQuad;
  bool hasGear = false;
  engine::Transform* gear = nullptr;
  /// The gear's turn, in degrees about z, counted in physics steps.
  level_objects::StepTween tween;
  std::string clipName;
  float volume = 0.6f;
  bool isLoop = false;
  bool TestMode = false;  ///< kept for the level data; not read
  glm::vec3 startPos{0.0f};

  static constexpr float kGearDegreesPerSecond = 360.0f;

  void MoveTo();
  /// Travelling (out or back).
  bool moving() const { return move_.running; }

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  level_objects::StepTween move_;
  bool goingBack_ = false;
  float gearStart_ = 0.0f;
};

/// The trigger in front of road pieces: the player's first arrival moves every RoadMove on
/// the object and below it (or, with none there, every one under its parent), once a run.
class RoadMoveCheck : public engine::Component {
 public:
  std::vector<engine::Ref<RoadMove>> roadMove;
  bool isPass = false;
  /// Developer switch: moves every piece on the next frame, then clears itself.
  bool TestMode = false;

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  void MoveAll();
};

/// "RoadMove", "RoadMoveCheck" for level documents.
void RegisterRoadMoveComponents(engine::ComponentRegistry& registry);
