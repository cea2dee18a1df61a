#pragma once

#include "engine/core/component.h"

// An AI rider's throttle control, on each AI root. It starts switched off in a race; the
// race countdown switches the four on one after another once "GO" shows.
//
// Only the face the race start needs lives here; the riding itself belongs to the AI.
class EnemyControl : public engine::Component {};
