#pragma once

#include "engine/render/mesh.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace engine::shapes {

/// Triangle indices covering a simple polygon (convex or concave, either winding) by ear
/// clipping. Collinear and repeated points are tolerated; fewer than three distinct points
/// give no triangles.
std::vector<std::uint32_t> Triangulate(std::span<const glm::vec2> outline);

/// Signed area in square units; positive for counter-clockwise outlines (y up).
float SignedArea(std::span<const glm::vec2> outline);

// The builders below append flat geometry at depth `z` to `mesh` and mark it changed.
// Units are the mesh's local units (world units for scene meshes, pixels for bitmaps).

/// A filled simple polygon.
void AddPolygon(Mesh& mesh, std::span<const glm::vec2> outline, const glm::vec4& color, float z = 0.0f);
/// A filled polygon shaded from `bottom` at its lowest point to `top` at its highest.
void AddPolygonVerticalGradient(Mesh& mesh, std::span<const glm::vec2> outline, const glm::vec4& bottom,
                                const glm::vec4& top, float z = 0.0f);
/// A stroke `width` wide along `points`, mitred at the joints (mitres capped at 4× the
/// half width so sharp turns do not spike).
void AddPolyline(Mesh& mesh, std::span<const glm::vec2> points, float width, const glm::vec4& color, bool closed = false,
                 float z = 0.0f);
void AddCircle(Mesh& mesh, glm::vec2 center, float radius, const glm::vec4& color, int segments = 48, float z = 0.0f);
void AddRing(Mesh& mesh, glm::vec2 center, float innerRadius, float outerRadius, const glm::vec4& color,
             int segments = 48, float z = 0.0f);
/// Corner radius is clamped to half the shorter side.
void AddRoundedRect(Mesh& mesh, glm::vec2 min, glm::vec2 max, float radius, const glm::vec4& color,
                    int cornerSegments = 8, float z = 0.0f);

/// A quad a-b-c-d (counter-clockwise) of one colour at depth z.
void AddQuad(Mesh& mesh, glm::vec2 a, glm::vec2 b, glm::vec2 c, glm::vec2 d, const glm::vec4& color, float z = 0.0f);

enum class GradientDirection {
  Vertical,    ///< `from` at the bottom (min.y), `to` at the top
  Horizontal,  ///< `from` on the left (min.x), `to` on the right
};
void AddGradientRect(Mesh& mesh, glm::vec2 min, glm::vec2 max, const glm::vec4& from, const glm::vec4& to,
                     GradientDirection direction = GradientDirection::Vertical, float z = 0.0f);

/// Outline of a rounded rectangle, counter-clockwise from the bottom-right corner.
std::vector<glm::vec2> RoundedRectOutline(glm::vec2 min, glm::vec2 max, float radius, int cornerSegments = 8);

}  // namespace engine::shapes
