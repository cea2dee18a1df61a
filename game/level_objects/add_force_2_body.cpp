/*
 * Pushes a linked body when the player's collider lands on this object. Contacts on the player
 * layer pass through touching_, which decides whether one counts as a new landing; the push goes
 * to the force point, or to the body's centre when no point is set.
 */
#include "game/level_objects/add_force_2_body.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/trace.h"

void AddForce2Body::AddForceAtPosToBody() {
  engine::Rigidbody2D* body = BodyRd.Get();
  if (!body) return;
  engine::GameObject* point = addForcePoint.Get();
  if (!point) {
    AddForceToBody();
    return;
  }
  const glm::vec3 at = point->transform().position();
  // The direction is not normalised: (3, 4) with magnitude 100 pushes with strength 500.
  body->AddForceAtPosition({xDirection * forceMagnitude, yDirection * forceMagnitude}, {at.x, at.y}, forceMode);
  ++pushes_;
  engine::Trace::Event("force_point", {{"x", at.x}, {"y", at.y}});
}

void AddForce2Body::AddForceToBody() {
  engine::Rigidbody2D* body = BodyRd.Get();
  if (!body) return;
  body->AddForce({xDirection * forceMagnitude, yDirection * forceMagnitude}, forceMode);
  ++pushes_;
}

void AddForce2Body::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.collider || !level_objects::OnPlayerLayer(collision.collider->gameObject())) return;
  if (touching_.Enter(*collision.collider)) AddForceAtPosToBody();
}

void AddForce2Body::OnCollisionExit2D(const engine::Collision2D& collision) {
  if (collision.collider) touching_.Exit(*collision.collider);
}

void AddForce2Body::Update() {
  if (!TestMode) return;
  // Cleared first, so one switch gives one push.
  TestMode = false;
  AddForceAtPosToBody();
}
