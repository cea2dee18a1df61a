/*
 * Computes timed moves and applies local positions and angles to a transform. StepTween yields
 * values and touches no object; a caller runs Start, then Step once per physics step, and hands
 * the result to a placement function. Those functions ask KinematicBody whether a usable body
 * exists, and write the transform directly when it returns null.
 */
#include "game/level_objects/step_motion.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"

namespace level_objects {
namespace {

engine::Rigidbody2D* KinematicBody(engine::Transform& t) {
  engine::Rigidbody2D* body = t.gameObject().GetComponent<engine::Rigidbody2D>();
  return body && body->isKinematic() && body->enabled() && body->simulated() ? body : nullptr;
}

// The world z angle a local one comes to under the object's parent.
float WorldZ(engine::Transform& t, float localDegrees) {
  // Adding the angles fits parents turned about z alone: a parent at 30 and a local 45 give 75.
  const engine::Transform* parent = t.parent();
  return parent ? parent->eulerAngles().z + localDegrees : localDegrees;
}

}  // namespace

void StepTween::Start(const glm::vec3& start, const glm::vec3& end, float seconds, engine::Ease how) {
  from = start;
  to = end;
  duration = seconds;
  elapsed = 0.0f;
  ease = how;
  running = true;
}

glm::vec3 StepTween::Value() const {
  // Keeps a zero duration out of the division below; such a move is already at its end.
  if (duration <= 0.0f) return to;
  const float t = elapsed >= duration ? 1.0f : elapsed / duration;
  return from + (to - from) * engine::Evaluate(ease, t);
}

glm::vec3 StepTween::Step(float dt, bool& finished) {
  finished = false;
  // A finished tween leaves `finished` false from here on, so the end is reported in one step
  // alone.
  if (!running) return Value();
  elapsed += dt;
  // A step that lands within a hair of the end is the end: float sums of 0.02 drift.
  if (elapsed >= duration - 1e-5f) {
    elapsed = duration;
    running = false;
    finished = true;
    return to;
  }
  return Value();
}

void PlaceLocal(engine::Transform& t, const glm::vec3& local) {
  if (engine::Rigidbody2D* body = KinematicBody(t)) {
    const engine::Transform* parent = t.parent();
    const glm::vec3 world = parent ? parent->TransformPoint(local) : local;
    // The body takes x and y alone, so a change in local.z has no effect on this path.
    body->MovePosition({world.x, world.y});
    return;
  }
  t.SetLocalPosition(local);
}

void TurnLocalZ(engine::Transform& t, float degrees) {
  if (engine::Rigidbody2D* body = KinematicBody(t)) {
    body->MoveRotation(WorldZ(t, degrees));
    return;
  }
  glm::vec3 e = t.localEulerAngles();
  t.SetLocalEulerAngles({e.x, e.y, degrees});
}

void TurnByZ(engine::Transform& t, float degrees) {
  if (engine::Rigidbody2D* body = KinematicBody(t)) {
    // The body's rotation is already a world angle, so a relative turn needs no parent angle,
    // unlike TurnLocalZ.
    body->MoveRotation(body->rotation() + degrees);
    return;
  }
  t.Rotate({0.0f, 0.0f, 1.0f}, degrees, engine::Space::Self);
}

}  // namespace level_objects
