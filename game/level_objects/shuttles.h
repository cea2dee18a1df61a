#pragma once

#include <glm/vec3.hpp>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/tween/ease.h"
#include "game/level_objects/step_motion.h"

namespace engine {
class AudioSource;
class ComponentRegistry;
}  // namespace engine

/// Turns its object about its own z axis by `rotateSpeed` degrees every physics step (a
/// speed per step, not per second): wheels, blades, the truck's tyres.
class Rotate : public engine::Component {
 public:
  float rotateSpeed = 0.0f;

 protected:
  void FixedUpdate() override;
};

/// Shuttles between where it was first switched on and `distance` short of it, for as
/// long as it lives: `duration` each way with `ease`, `waitTime` at each end. Its own
/// sound runs on the way back; a Rotate on the object turns the other way back with
/// `Reverse_rotation`. Moved in the physics step (see step_motion.h), the waits counted
/// there too, so platforms and axes keep their rhythm to the step on every run.
class MoveBetweenPoints : public engine::Component {
 public:
  glm::vec3 distance{0.0f};
  float duration = 1.0f;
  float waitTime = 0.0f;
  engine::Ref<engine::AudioSource> selfSound;
  engine::Ease ease = engine::Ease::Linear;
  bool isMovingToEndPoint = true;
  glm::vec3 startPos{0.0f};
  glm::vec3 endPos{0.0f};
  bool Reverse_rotation = true;

  void StartMoving();
  /// Legs travelled so far (out or back).
  int legs() const { return legs_; }

 protected:
  void OnEnable() override;
  void FixedUpdate() override;

 private:
  level_objects::StepTween move_;
  bool started_ = false;
  float waitLeft_ = -1.0f;  ///< seconds to the next leg; below 0 while travelling
  int legs_ = 0;
};

/// A row of axes that start swinging one after another, `intervaltime` seconds of game
/// time apart, so each swings a fixed phase behind the one before: every MoveBetweenPoints
/// on the object and below it, placed switched off, in tree order.
class AxeListController : public engine::Component {
 public:
  std::vector<engine::Ref<MoveBetweenPoints>> axeMovelist;
  float intervaltime = 0.0f;
  /// Kept for the level data: the editing tools that read them have no editor here.
  std::uint32_t axeCount = 4;
  float OffsetX = 0.0f;

  engine::Routine JiHuoAxeMove();

 protected:
  void Awake() override;
  void Start() override;
};

/// A piece that starts turning when the player first enters its trigger: switches on its
/// Rotate, placed switched off.
class Semicircle : public engine::Component {
 public:
  engine::Ref<Rotate> selfRotate;

  void OnTriggerEnter2D(engine::Collider2D& other) override;
};

/// "Rotate", "MoveBetweenPoints", "AxeListController", "Semicircle" for level documents.
void RegisterShuttleComponents(engine::ComponentRegistry& registry);
