/*
 * Empties, measures and checks a triangle mesh, working from the current arrays on every call and
 * caching nothing.
 */
#include "engine/render/mesh.h"

#include <fmt/format.h>
#include <glm/common.hpp>

namespace engine {

void Mesh::Clear() {
  vertices.clear();
  colors.clear();
  uv.clear();
  triangles.clear();
  MarkChanged();
}

Bounds Mesh::bounds() const {
  Bounds b;
  if (vertices.empty()) return b;
  // Starting from a real vertex keeps the origin out of boxes that do not reach it; an empty mesh
  // returns the zero box.
  b.min = b.max = vertices.front();
  for (const glm::vec3& v : vertices) {
    b.min = glm::min(b.min, v);
    b.max = glm::max(b.max, v);
  }
  return b;
}

bool Mesh::Validate(std::string* why) const {
  auto fail = [&](std::string text) {
    if (why) *why = std::move(text);
    return false;
  };
  if (triangles.size() % 3 != 0) return fail(fmt::format("{} indices is not whole triangles", triangles.size()));
  if (!colors.empty() && colors.size() != vertices.size()) {
    return fail(fmt::format("{} colours for {} vertices", colors.size(), vertices.size()));
  }
  if (!uv.empty() && uv.size() != vertices.size()) {
    return fail(fmt::format("{} uvs for {} vertices", uv.size(), vertices.size()));
  }
  // Stops at the first bad index. Without vertices, any index is bad.
  for (std::uint32_t i : triangles) {
    if (i >= vertices.size()) return fail(fmt::format("index {} past {} vertices", i, vertices.size()));
  }
  return true;
}

}  // namespace engine
