/*
 * Carries the player's bike and rider in two ways. SyncRigidbodies makes them children of the
 * platform during contact and hands them back through GiveBack, whichever way the contact ends.
 * MoveToFinishTruck leaves the parents alone: it freezes the bodies and moves the rider's root and
 * itself by equal steps in FixedUpdate. Both look the player up once in Start and check before
 * each use that what they found still exists.
 */
#include "game/level_objects/carriers.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "game/audio/music_manager.h"
#include "game/level_objects/level_object_lookup.h"
#include "game/level_objects/shuttles.h"
#include "game/riding/bike.h"
#include "game/state/global_values_manager.h"

// --- SyncRigidbodies ----------------------------------------------------------------------

void SyncRigidbodies::Start() {
  // The player's, not any bike of the scene: in a race the first one found may be an AI's.
  engine::GameObject* bike = level_objects::FindPlayerBikeObject();
  engine::GameObject* rider = level_objects::FindPlayerCharacterObject();
  target = bike ? &bike->transform() : nullptr;
  target2 = rider ? &rider->transform() : nullptr;
  // The bike's parent at this moment is the one both bike and rider are given back to.
  preParent = target ? target->parent() : nullptr;
  targetObj_ = bike;
  target2Obj_ = rider;
  preParentObj_ = preParent ? &preParent->gameObject() : nullptr;
}

// A missing rider is allowed, but one that was found and has since been destroyed makes this
// false. A bike without a parent also makes it false, so such a bike is never taken.
bool SyncRigidbodies::Alive() const {
  return target && targetObj_ && (!target2 || target2Obj_) && preParent && preParentObj_;
}

bool SyncRigidbodies::carrying() const { return Alive() && target->parent() == &transform(); }

void SyncRigidbodies::Take() {
  if (!Alive()) return;
  // The parent test makes the call cheap to repeat: contact is reported step after step, and only
  // the first one changes anything.
  if (target && target->parent() != &transform()) target->SetParent(&transform(), true);
  if (target2 && target2->parent() != &transform()) target2->SetParent(&transform(), true);
}

void SyncRigidbodies::GiveBack() {
  if (!Alive()) return;
  // Only what is still a child of this platform is moved, so calling this twice, or after
  // something else has taken the bike, changes nothing.
  if (target && target->parent() == &transform()) target->SetParent(preParent, true);
  if (target2 && target2->parent() == &transform()) target2->SetParent(preParent, true);
}

void SyncRigidbodies::OnCollisionStay2D(const engine::Collision2D&) {
  if (!Alive()) return;
  Take();
  // Once the run is over, a step that takes the bike also gives it back, so no call ends with the
  // bike still attached.
  if (GlobalValuesManager::isGameOver) GiveBack();
}

void SyncRigidbodies::OnCollisionExit2D(const engine::Collision2D&) { GiveBack(); }

// The rider must not go down with a platform that is switched off or destroyed under it:
// the way out starts with OnDisable, before the platform's children are torn down.
void SyncRigidbodies::OnDisable() { GiveBack(); }
void SyncRigidbodies::OnDestroy() { GiveBack(); }

// --- MoveToFinishTruck --------------------------------------------------------------------

void MoveToFinishTruck::Start() {
  engine::GameObject* root = level_objects::FindPlayerRoot();
  bikeAndCharacter = root;
  Bike = level_objects::FindPlayerBikeObject();
  Character = level_objects::FindPlayerCharacterObject();
  if (engine::GameObject* bike = Bike.Get()) {
    bikeBodyRd = bike->GetComponent<engine::Rigidbody2D>();
    // The member `Bike` hides the class of that name inside this type, hence the leading colons.
    bikeScript = bike->GetComponent<::Bike>();
    if (engine::Transform* front = bike->transform().Find("FrontWheel"))
      frontWheelRd = front->gameObject().GetComponent<engine::Rigidbody2D>();
    if (engine::Transform* back = bike->transform().Find("BackWheel"))
      backWheelRd = back->gameObject().GetComponent<engine::Rigidbody2D>();
  }
  characterRdList.clear();
  if (engine::GameObject* rider = Character.Get()) {
    for (engine::Rigidbody2D* body : rider->GetComponentsInChildren<engine::Rigidbody2D>(true)) characterRdList.emplace_back(body);
  }
  // A collider assigned by the level is kept; the object's own box is only the fallback.
  if (!selfBoxCollider) selfBoxCollider = GetComponent<engine::BoxCollider2D>();
  if (!root) engine::Log::Warningf("MoveToFinishTruck \"{}\": no rider to carry", gameObject().Path());
}

// Gathers the bike, its two wheels and the rider's bodies afresh on each call, leaving out any
// that were not found or no longer exist.
std::vector<engine::Rigidbody2D*> MoveToFinishTruck::Bodies() const {
  std::vector<engine::Rigidbody2D*> out;
  for (const auto* ref : {&bikeBodyRd, &frontWheelRd, &backWheelRd}) {
    if (engine::Rigidbody2D* b = ref->Get()) out.push_back(b);
  }
  for (const auto& ref : characterRdList) {
    if (engine::Rigidbody2D* b = ref.Get()) out.push_back(b);
  }
  return out;
}

void MoveToFinishTruck::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().layer() != engine::Layers::Player || GlobalValuesManager::isGameOver) return;
  // Every shape of the bike rolls in; the truck takes the bike once and sounds its horn once.
  if (startMove || hasPlay) return;
  LockBike();
  // Stays set after arrival, when startMove is false again, so a later entry does not start a
  // second drive.
  hasPlay = true;
  if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound(kClip);
}

void MoveToFinishTruck::LockBike() {
  if (::Bike* bike = bikeScript.Get()) bike->SetEnabled(false);
  for (engine::Rigidbody2D* body : Bodies()) body->SetConstraints(engine::RigidbodyConstraints2D::FreezeAll);
  startMove = true;
  engine::Trace::Event("truck", {{"state", "carrying"}});
}

// Undoes LockBike and switches the trigger box off. The earlier constraints were not saved, so
// each body ends with None. startMove is not touched here: a drive under way goes on until
// Xdistance.
void MoveToFinishTruck::RecoverBike() {
  if (engine::BoxCollider2D* box = selfBoxCollider.Get()) box->SetEnabled(false);
  if (::Bike* bike = bikeScript.Get()) bike->SetEnabled(true);
  for (engine::Rigidbody2D* body : Bodies()) body->SetConstraints(engine::RigidbodyConstraints2D::None);
  engine::Trace::Event("truck", {{"state", "recovered"}});
}

void MoveToFinishTruck::FixedUpdate() {
  if (!startMove) return;
  for (const auto& tyre : tyreRotateList) {
    if (::Rotate* r = tyre.Get(); r && !r->enabled()) r->SetEnabled(true);
  }
  // Root and truck each step along their own x axis, so they stay together as long as both axes
  // point the same way. Without a root the truck drives alone.
  if (engine::GameObject* root = bikeAndCharacter.Get()) root->transform().Translate({kStep, 0.0f, 0.0f}, engine::Space::Self);
  transform().Translate({kStep, 0.0f, 0.0f}, engine::Space::Self);
  // Tested after the step, so the truck can pass the mark by up to one step: from x = 0 with
  // Xdistance 1 and no rotation it goes 0.3, 0.6, 0.9, 1.2 and stops there.
  if (transform().position().x < Xdistance) return;
  for (const auto& tyre : tyreRotateList) {
    if (::Rotate* r = tyre.Get()) r->SetEnabled(false);
  }
  startMove = false;
  engine::Trace::Event("truck", {{"state", "arrived"}, {"x", transform().position().x}});
}

void RegisterCarrierComponents(engine::ComponentRegistry& registry) {
  registry.Register<SyncRigidbodies>("SyncRigidbodies");
  registry.Register<MoveToFinishTruck>("MoveToFinishTruck")
      .Field("Xdistance", &MoveToFinishTruck::Xdistance, 0.0f)
      .Field("selfBoxCollider", &MoveToFinishTruck::selfBoxCollider)
      .Field("tyreRotateList", &MoveToFinishTruck::tyreRotateList);
}
