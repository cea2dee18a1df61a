#pragma once

#include "engine/platform/component_registry.h"

// Makes the bike's components nameable in template documents: "Bike", "GroundTouchTrigger"
// and "BikeWheelParticles", with the fields the bike template sets. Layer masks are written
// as lists of layer names (["Default", "Ground"]).
void RegisterBikeComponents(engine::ComponentRegistry& registry);
