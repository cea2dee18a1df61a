#pragma once

namespace engine {
class ComponentRegistry;
}

// Describes the objects that push, lift, launch or steer the bike for level documents
// (SpeedUp, SpringCar, SpringCar1, ForwardBomb, Lift, Pedal, LiftUpOrDown, ObjectUP,
// RoadRing, AddForce2Body, Stone, TestBridge, ChangeBikeRotation,
// ChangeFrontWheelForcePoint, FireRing, AddForceTest), and registers the checks of the
// settings they cannot work without.
void RegisterForceObjectComponents(engine::ComponentRegistry& registry);
