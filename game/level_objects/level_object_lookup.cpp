/*
 * Finds the player's bike and rider by name from the scene on every call and gives level objects
 * shared layer tests and a brief rotation lock. Nothing is cached here: a caller keeps the
 * looked-up body in its own Ref and hands it back to the lock and unlock functions. The lock is
 * lifted by a method called by name on the owner, so the owner must have registered kMeltBieBody
 * before it pushes.
 */
#include "game/level_objects/level_object_lookup.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/rigidbody2d.h"
#include "game/riding/bike.h"

namespace level_objects {
namespace {

engine::GameObject* ChildOfRoot(const char* name) {
  engine::GameObject* root = FindPlayerRoot();
  engine::Transform* child = root ? root->transform().Find(name) : nullptr;
  return child ? &child->gameObject() : nullptr;
}

template <class T>
Lookup LookUpOnBike(engine::Ref<T>& out) {
  // Testing the root first tells "no rider at all" from "part not there yet". On NoRider `out`
  // keeps its old value; on NotYet it is set to null.
  if (!FindPlayerRoot()) return Lookup::NoRider;
  engine::GameObject* bike = FindPlayerBikeObject();
  T* found = bike ? bike->GetComponent<T>() : nullptr;
  out = found;
  return found ? Lookup::Found : Lookup::NotYet;
}

}  // namespace

engine::GameObject* FindPlayerRoot() { return engine::GameObject::Find(kPlayerRootName); }
engine::GameObject* FindPlayerBikeObject() { return ChildOfRoot(kBikeName); }
engine::GameObject* FindPlayerCharacterObject() { return ChildOfRoot(kCharacterName); }

Lookup LookUpPlayerBikeBody(engine::Ref<engine::Rigidbody2D>& out) { return LookUpOnBike(out); }
Lookup LookUpPlayerBike(engine::Ref<Bike>& out) { return LookUpOnBike(out); }

void LockRotationBriefly(engine::Component& owner, engine::Rigidbody2D* body) {
  if (!body) return;
  body->SetFreezeRotation(true);
  owner.Invoke(kMeltBieBody, kRotationLockSeconds);
}

void UnlockRotation(engine::Rigidbody2D* body) {
  if (body) body->SetFreezeRotation(false);
}

bool OnPlayerLayer(const engine::GameObject& go) { return go.layer() == engine::Layers::Player; }
bool OnAiLayer(const engine::GameObject& go) { return go.layer() == engine::Layers::Enemy; }

engine::GameObject& ContactObject(const engine::Collider2D& collider) {
  // Callers that compare or look up components need the body's object, since several colliders can
  // hang on one body.
  if (engine::Rigidbody2D* body = collider.attachedRigidbody()) return body->gameObject();
  return collider.gameObject();
}

}  // namespace level_objects
