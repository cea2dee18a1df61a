/*
 * Merges the stay reports of the player's colliders into one upward force per physics step,
 * applied to the body looked up in Start.
 */
#include "game/level_objects/test_bridge.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/level_objects/level_object_lookup.h"

void TestBridge::Start() { level_objects::LookUpPlayerBikeBody(bikeBodyRd); }

void TestBridge::AddYUpLastForce() {
  if (engine::Rigidbody2D* body = bikeBodyRd.Get()) body->AddForce({0.0f, yUpforceMagnitude}, engine::ForceMode2D::Force);
}

void TestBridge::AddYDownLastForce() {
  if (engine::Rigidbody2D* body = bikeBodyRd.Get()) {
    body->AddForce({0.0f, -yDownforceMagnitude}, engine::ForceMode2D::Force);
  }
}

void TestBridge::OnTriggerStay2D(engine::Collider2D& other) {
  if (!level_objects::OnPlayerLayer(other.gameObject())) return;
  const double step = gameObject().runtime().time().fixedTime;
  // Reports from one step read the same fixedTime, so exact comparison works: three parts inside
  // give three calls but one force. The initial -1 lets a step at time 0 count.
  if (step == lastStep_) return;
  lastStep_ = step;
  ++liftedSteps_;
  AddYUpLastForce();
}
