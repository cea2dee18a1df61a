/*
 * Finds the player's head sensor and turns the first lethal touch of a run into a death. A
 * LethalHazard looks the sensor up by object path at Start and repeats while the rider has none
 * yet; TouchedBy falls back on the rider that made the contact. The hazards share
 * GlobalValuesManager::isGameOver: the one that kills sets it, and while it is set no other
 * contact gets through.
 */
#include "game/level_objects/head_lookup.h"

#include <typeinfo>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/layer_mask.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "game/riding/bike_and_character.h"
#include "game/riding/character.h"
#include "game/riding/head_collison_even.h"
#include "game/state/global_values_manager.h"

// The result starts as NoPath, so the early returns only have to fill in `missing` with the path
// up to the first absent object. A rider without a "Character" child gives
// "BikeAndCharacter/Character".
HeadLookup FindPlayerHead() {
  HeadLookup out;
  engine::GameObject* rider = engine::GameObject::Find("BikeAndCharacter");
  if (!rider) {
    out.missing = "BikeAndCharacter";
    return out;
  }
  engine::Transform* character = rider->transform().Find("Character");
  if (!character) {
    out.missing = "BikeAndCharacter/Character";
    return out;
  }
  engine::Transform* head = character->Find("Head");
  if (!head) {
    out.missing = "BikeAndCharacter/Character/Head";
    return out;
  }
  out.head = head->gameObject().GetComponent<HeadCollisonEven>();
  out.result = out.head ? HeadLookup::Result::Found : HeadLookup::Result::NotYet;
  return out;
}

// Climbs from the touched part to its BikeAndCharacter, then prefers the Head that the Character
// refers to. If that reference is unset or carries no sensor, the whole rider is searched. Null
// means that the part has no such root or the rider has no sensor.
HeadCollisonEven* HeadOfRider(const engine::GameObject& part) {
  BikeAndCharacter* root = part.GetComponentInParent<BikeAndCharacter>(true);
  if (!root) return nullptr;
  if (Character* rider = root->Character.Get(); rider && rider->Head) {
    if (auto* head = rider->Head->GetComponent<HeadCollisonEven>()) return head;
  }
  return root->gameObject().GetComponentInChildren<HeadCollisonEven>(true);
}

LethalHazard::LethalHazard() {
  // Invoke finds the method by this name, so it must match the string used in FindHead.
  RegisterMethod("FindHead", [this] { FindHead(); });
}

void LethalHazard::Start() {
  if (!headCollisonEven) FindHead();
}

void LethalHazard::FindHead() {
  const HeadLookup found = FindPlayerHead();
  switch (found.result) {
    case HeadLookup::Result::Found:
      headCollisonEven = found.head;
      break;
    case HeadLookup::Result::NotYet:
      // Each attempt that ends in NotYet schedules just one more, so the chain stops by itself at
      // Found or NoPath.
      Invoke("FindHead", RetryDelay());
      break;
    case HeadLookup::Result::NoPath:
      if (ReportsMissingRider()) {
        engine::Log::Errorf("{} \"{}\": no \"{}\" in the scene; it kills through the rider that touches it",
                            engine::fields::Demangle(typeid(*this).name()), gameObject().Path(), found.missing);
      }
      break;
  }
}

bool LethalHazard::TouchedBy(const engine::GameObject& other) {
  if (other.layer() != engine::Layers::Player || GlobalValuesManager::isGameOver) return false;
  // Built before the rider (or the rider came back as a new object): the one that
  // touched is the one to kill, rather than a run that is over with nobody dead.
  if (!headCollisonEven) headCollisonEven = HeadOfRider(other);
  HeadCollisonEven* head = headCollisonEven.Get();
  if (!head) {
    // The warning is given once per hazard, since the flag is not reset here. The run is not
    // marked as over on this path, so a later touch by a rider with a sensor can still kill.
    if (warnedNoRider_) return false;
    warnedNoRider_ = true;
    engine::Log::Warningf("{} \"{}\": touched by \"{}\", which belongs to no rider with a head sensor",
                          engine::fields::Demangle(typeid(*this).name()), gameObject().Path(), other.Path());
    return false;
  }
  // Set before PlayerDie, so that a hazard contact arriving while the death is being handled
  // returns at the first test and does not kill twice.
  GlobalValuesManager::isGameOver = true;
  engine::Trace::Event(
      "hazard_kill",
      {{"hazard", gameObject().name}, {"type", engine::fields::Demangle(typeid(*this).name())}, {"part", other.name}});
  head->PlayerDie(false);
  return true;
}
