#pragma once

// Internal to the physics layer: Box2D only takes small convex polygons.

#include <glm/glm.hpp>
#include <vector>

namespace engine {

/// Splits a simple outline (either winding, no self-crossing) into convex parts of at most
/// `maxVertices` points each, counter-clockwise. A crossing outline gets its convex hull as
/// the one part and false; a degenerate one (no area) gets no parts and false.
bool DecomposeConvex(const std::vector<glm::vec2>& outline, int maxVertices,
                     std::vector<std::vector<glm::vec2>>& parts);

}  // namespace engine
