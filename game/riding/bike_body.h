#pragma once

#include "engine/core/component.h"

// Marks the object that carries a bike model's frame. No behaviour.
class BikeBody : public engine::Component {};
