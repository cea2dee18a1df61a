#pragma once

#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/tween/path.h"
#include "engine/tween/tween.h"
#include "game/level_objects/head_lookup.h"

namespace engine {
class ComponentRegistry;
class Transform;
}  // namespace engine

/// A saw blade: any part of the player's bike or rider touching its solid collider ends
/// the run. AI riders and everything else pass untouched. Needs a solid collider on the
/// same object.
class SawBlade : public LethalHazard {
 public:
  static constexpr float kFindHeadRetry = 1.0f;  ///< seconds

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

 protected:
  float RetryDelay() const override { return kFindHeadRetry; }
};

/// Sends a saw (or anything) once along a path when it is first switched on. Placed
/// switched off; a MoveSawBlade trigger switches it on when the player comes by.
class SawBladePath : public engine::Component {
 public:
  /// What travels; set by the level.
  engine::Transform* target = nullptr;
  engine::PathType pathType = engine::PathType::CatmullRom;
  /// The points the path passes, in order; set by the level.
  std::vector<engine::Transform*> wayPointsTR;
  /// World positions of `wayPointsTR`, taken when the object is created.
  std::vector<glm::vec3> waypoints;
  /// Seconds from the start of the path to its end; set by the level.
  float duratime = 0.0f;
  /// The path tween, once started.
  engine::TweenPtr firstRun;

  static constexpr int kSubdivisions = 10;

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  bool started_ = false;
};

/// The trigger that starts a SawBladePath when the player enters it (every entry; a path
/// runs only once). Needs a trigger collider on the same object.
class MoveSawBlade : public engine::Component {
 public:
  engine::Ref<SawBladePath> sawBladePath;
  /// Developer switch: starts the path on the next frame, then clears itself.
  bool TestMode = false;

  void OnTriggerEnter2D(engine::Collider2D& other) override;

 protected:
  void Update() override;

 private:
  void StartPath();
};

/// "SawBlade", "SawBladePath", "MoveSawBlade" for level documents.
void RegisterSawBladeComponents(engine::ComponentRegistry& registry);
