/*
 * Runs trigger zones that hold a lean control flag while the player's bike is inside. Entering
 * adds the collider to a PlayerZone, each stay callback sets the flag, and the last exit or
 * disabling the zone clears it. The flags are global and shared: when one zone clears
 * IsRotatingCW, another zone still holding it sets it again at its next stay callback.
 */
#include "game/level_objects/lean_zones.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/trace.h"
#include "game/riding/bike.h"
#include "game/state/global_values_manager.h"

namespace {

// Both constructors register their lookup under this name and the retry invokes it, so the two
// uses have to agree.
constexpr const char* kFindBike = "FindBike";

// Retries while the rider root exists without its bike yet; no rider root, no retry.
void LookUpWithRetry(engine::Component& owner, engine::Ref<Bike>& bike) {
  // A bike that the level set, or an earlier attempt found, is kept and ends the retries.
  if (bike) return;
  if (level_objects::LookUpPlayerBike(bike) == level_objects::Lookup::NotYet) {
    owner.Invoke(kFindBike, level_objects::kLookupRetrySeconds);
  }
}

}  // namespace

// --- ChangeBikeRotation -------------------------------------------------------------------

ChangeBikeRotation::ChangeBikeRotation() { RegisterMethod(kFindBike, [this] { FindBike(); }); }

void ChangeBikeRotation::Start() { FindBike(); }
void ChangeBikeRotation::FindBike() { LookUpWithRetry(*this, bike); }

// CW picks the flag both when holding and when letting go, so it must not change while the bike is
// inside, or the release would clear the other flag.
void ChangeBikeRotation::Hold(bool on) {
  (CW ? GlobalValuesManager::IsRotatingCW : GlobalValuesManager::IsRotatingCCW) = on;
}

void ChangeBikeRotation::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!level_objects::OnPlayerLayer(other.gameObject())) return;
  if (inside_.Enter(other)) engine::Trace::Event("lean_zone", {{"state", "in"}, {"CW", CW}});
}

void ChangeBikeRotation::OnTriggerStay2D(engine::Collider2D& other) {
  // Set again at each callback, so the lean comes back if something else cleared the flag while
  // the bike is inside.
  if (level_objects::OnPlayerLayer(other.gameObject())) Hold(true);
}

void ChangeBikeRotation::OnTriggerExit2D(engine::Collider2D& other) {
  if (!level_objects::OnPlayerLayer(other.gameObject())) return;
  // One wheel leaving while the rest of the bike is inside does not let go.
  const int before = inside_.inside();
  inside_.Exit(other);
  // Lets go only when the count falls to 0 with this exit. From 2 to 1 the lean stays, from 1 to 0
  // it ends; an exit with nothing counted inside leaves the flag alone, as another zone may be
  // holding it.
  if (before > 0 && inside_.inside() == 0) {
    Hold(false);
    engine::Trace::Event("lean_zone", {{"state", "out"}, {"CW", CW}});
  }
}

// A zone that goes away with the bike inside would leave the lean held for good.
void ChangeBikeRotation::OnDisable() {
  if (inside_.inside() > 0) Hold(false);
  // Starts the zone empty when it is enabled again; a leftover count would keep holding() true
  // with no bike there.
  inside_ = PlayerZone();
}

// --- ChangeFrontWheelForcePoint -----------------------------------------------------------

ChangeFrontWheelForcePoint::ChangeFrontWheelForcePoint() { RegisterMethod(kFindBike, [this] { FindBike(); }); }

void ChangeFrontWheelForcePoint::Start() { FindBike(); }
void ChangeFrontWheelForcePoint::FindBike() { LookUpWithRetry(*this, bike); }

void ChangeFrontWheelForcePoint::OnTriggerEnter2D(engine::Collider2D& other) {
  if (!level_objects::OnPlayerLayer(other.gameObject())) return;
  if (!inside_.Enter(other)) return;
  engine::Log::Info("修改前轮力");
  // Done on entry only, and neither the exit nor OnDisable undoes it: the bike keeps this value
  // after leaving. If the bike is not found yet the value is not set, though the lean is still
  // held.
  if (Bike* b = bike.Get()) b->isAddForceAtFrontWheel = isAdd;
}

void ChangeFrontWheelForcePoint::OnTriggerStay2D(engine::Collider2D& other) {
  // This zone has no direction setting; it holds lean-forward whatever isAdd is.
  if (level_objects::OnPlayerLayer(other.gameObject())) GlobalValuesManager::IsRotatingCW = true;
}

void ChangeFrontWheelForcePoint::OnTriggerExit2D(engine::Collider2D& other) {
  if (!level_objects::OnPlayerLayer(other.gameObject())) return;
  const int before = inside_.inside();
  inside_.Exit(other);
  // Follows the same rule as ChangeBikeRotation: only the exit that brings the count to 0 clears
  // the flag.
  if (before > 0 && inside_.inside() == 0) GlobalValuesManager::IsRotatingCW = false;
}

void ChangeFrontWheelForcePoint::OnDisable() {
  if (inside_.inside() > 0) GlobalValuesManager::IsRotatingCW = false;
  inside_ = PlayerZone();
}
