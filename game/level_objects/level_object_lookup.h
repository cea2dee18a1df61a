#pragma once

#include "engine/core/object.h"

namespace engine {
class Collider2D;
class Component;
class GameObject;
class Rigidbody2D;
}  // namespace engine

class Bike;

// What the level objects share: finding the player's bike, telling whose contact it is,
// and the short rotation lock after a push.
namespace level_objects {

/// The player's rider root; its children "Bike" (frame body and `Bike`) and "Character".
inline constexpr const char* kPlayerRootName = "BikeAndCharacter";
inline constexpr const char* kBikeName = "Bike";
inline constexpr const char* kCharacterName = "Character";
/// Seconds between tries of a retrying bike lookup.
inline constexpr float kLookupRetrySeconds = 0.1f;
/// Seconds a push keeps the bike body's rotation locked.
inline constexpr float kRotationLockSeconds = 0.1f;
/// The method every pushing object registers to lift its rotation lock.
inline constexpr const char* kMeltBieBody = "MeltBieBody";

/// How a bike lookup went: found; the rider root is there but not the part asked for yet
/// (a retrying lookup tries again); or there is no rider root at all (no retry).
enum class Lookup { Found, NotYet, NoRider };

engine::GameObject* FindPlayerRoot();
/// "BikeAndCharacter/Bike" and "BikeAndCharacter/Character", or null.
engine::GameObject* FindPlayerBikeObject();
engine::GameObject* FindPlayerCharacterObject();

/// The player's bike body (the frame's rigid body on "Bike").
Lookup LookUpPlayerBikeBody(engine::Ref<engine::Rigidbody2D>& out);
/// The `Bike` component on the player's "Bike".
Lookup LookUpPlayerBike(engine::Ref<Bike>& out);

/// Locks `body`'s rotation and has `owner` call its "MeltBieBody" 0.1 s of game time later.
/// A null body does nothing.
void LockRotationBriefly(engine::Component& owner, engine::Rigidbody2D* body);
/// What "MeltBieBody" does: the rotation lock off. A null body does nothing.
void UnlockRotation(engine::Rigidbody2D* body);

/// Layer 9, every object of the player's bike and rider.
bool OnPlayerLayer(const engine::GameObject& go);
/// Layer 8, the AI riders'.
bool OnAiLayer(const engine::GameObject& go);

/// The object a contact stands for: the one carrying the body the collider hangs on (the
/// bike's frame shapes sit on child objects of "Bike"), else the collider's own object.
engine::GameObject& ContactObject(const engine::Collider2D& collider);

}  // namespace level_objects
