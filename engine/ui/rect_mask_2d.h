#pragma once

#include "engine/core/component.h"

namespace engine {

/// Clips everything below its object to its rect (axis-aligned on screen), for drawing
/// and for pointer hits alike: scroll views use it on their viewport.
class RectMask2D final : public Component {};

}  // namespace engine
