#pragma once

// A tuning rig for the bike: a long flat strip, a 4 m kicker with a curved run-in, a flat
// landing and a wall at the far end, all level ground (layer 14, edges like a level's
// terrain). Tests, the ride benchmark and tuning sessions ride it. RegisterBikeSandbox()
// makes it loadable as the template "Sandbox/BikeRig" (the rig and a rider at its start).

#include "content/riders/bike_model.h"

#include <glm/vec2.hpp>

namespace engine {
class Collider2D;
class GameObject;
class Transform;
}  // namespace engine

class Bike;

namespace content::riders {

// World metres.
struct BikeRigLayout {
  float groundStart = -80.0f;
  float groundEnd = 1200.0f;
  // The foot of the kicker; the run-in curves up from here to the lip.
  float kickerStart = 200.0f;
  float kickerHeight = 4.0f;
  float kickerLipAngle = 30.0f;  // degrees at the lip
  float wallX = 1100.0f;
  float wallHeight = 10.0f;
};

// The x of the kicker's lip.
float KickerLipX(const BikeRigLayout& layout);
// The rig's ground height at x (0 except on the kicker).
float RigGroundHeight(const BikeRigLayout& layout, float x);

// Builds the rig as a root object "BikeRig" (or under `parent`).
engine::GameObject* BuildBikeRig(const BikeRigLayout& layout = {}, engine::Transform* parent = nullptr);

// A rider-and-bike for the rig when the real rider is not wanted: a root named
// "BikeAndCharacter" at the game's assembly scale, its "Bike" from BuildBikeSubtree (model
// `model` shown), a rigid rider stand-in of the rider's riding mass on the seat, and a driver
// that copies the HUD flags and the keyboard onto the bike as the rider's root does. Build it
// inside a construction scope, or let this open one.
struct RigRiderOptions {
  BikeBuildOptions bike;
  int model = 0;
  float riderMass = 21.0f;
  bool standIn = true;
};
engine::GameObject* BuildRigRider(glm::vec2 position, const RigRiderOptions& options = {});

// The stand-in's head: a trigger the size of the rider's helmet. Touching ground means a crash.
engine::Collider2D* RigRiderHead(engine::GameObject& root);

void RegisterBikeSandbox();

}  // namespace content::riders
