/*
 * Works out once per physics step whether a wheel's sensor touches ground. Poll() keeps the answer
 * and its change flag, and ReadContacts() decides it from the layers and, if need be, the single
 * contacts.
 */
#include "game/riding/ground_touch_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/physics/collider2d.h"

void GroundTouchTrigger::Awake() {
  if (!sensor) sensor = GetComponent<engine::Collider2D>();
}

void GroundTouchTrigger::FixedUpdate() { Poll(); }

void GroundTouchTrigger::Poll() {
  const double now = engine::Time::fixedTime();
  // A second reading in the same step would find no difference and clear HasChanged before its
  // readers saw it.
  if (now == polledAt_) return;
  polledAt_ = now;
  const bool touching = ReadContacts();
  HasChanged = touching != IsTouching;
  if (HasChanged) {
    IsTouching = touching;
    lastChangeTime = engine::Time::time();
  }
}

bool GroundTouchTrigger::ReadContacts() const {
  engine::Collider2D* own = sensor.Get();
  if (!own || !own->isInWorld()) return false;
  if (!own->IsTouchingLayers(GroundLayers)) return false;
  // Without "Default" in the mask the layer test is enough.
  if (!GroundLayers.Contains(engine::Layers::Default)) return true;
  // Level triggers (pads, checkpoints, zones) live on "Default": only something solid on a
  // ground layer holds a wheel up.
  for (engine::Collider2D* other : own->GetContacts(10)) {
    if (other && !other->isTrigger() && GroundLayers.Contains(other->gameObject().layer())) return true;
  }
  return false;
}
