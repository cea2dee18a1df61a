#pragma once

// Motion that is counted in physics steps rather than frames. Pieces of track that the
// bike rides on (road pieces, shuttles, turning wheels) move here so the bike meets the
// same piece at the same place on every run, whatever the frame rate, and a piece with a
// kinematic body is driven through the physics step (its velocity carries a bike resting
// on it by friction instead of being teleported from under its wheels).

#include <glm/vec3.hpp>

#include "engine/tween/ease.h"

namespace engine {
class Transform;
}

namespace level_objects {

/// A move from one value to another over a number of seconds with an ease, advanced by
/// `Step` once per physics step.
struct StepTween {
  glm::vec3 from{0.0f};
  glm::vec3 to{0.0f};
  float duration = 0.0f;
  float elapsed = 0.0f;
  engine::Ease ease = engine::Ease::OutQuad;
  bool running = false;

  void Start(const glm::vec3& start, const glm::vec3& end, float seconds, engine::Ease how);
  /// Advances by `dt` seconds and returns the value at the new time; `finished` is set in
  /// the step that reaches the end (the end value exactly).
  glm::vec3 Step(float dt, bool& finished);
  /// The value at the current time, without advancing.
  glm::vec3 Value() const;
};

/// Places `t` at local position `local` this physics step: through its kinematic body
/// when it has one (moved in the step, so what rests on it is carried), else directly.
void PlaceLocal(engine::Transform& t, const glm::vec3& local);
/// Turns `t` to local z angle `degrees` this physics step, the same way.
void TurnLocalZ(engine::Transform& t, float degrees);
/// Turns `t` by `degrees` about its own z axis this physics step, the same way.
void TurnByZ(engine::Transform& t, float degrees);

}  // namespace level_objects
