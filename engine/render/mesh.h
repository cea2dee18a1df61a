#pragma once

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// Axis-aligned box, world or local units.
struct Bounds {
  glm::vec3 min{0.0f};
  glm::vec3 max{0.0f};
  glm::vec3 center() const { return (min + max) * 0.5f; }
  glm::vec3 size() const { return max - min; }
};

/// Triangles with per-vertex colour and texture coordinates, in the owner's local units.
/// Arrays may be filled directly; call MarkChanged() afterwards so renderers that cache
/// transformed copies notice.
class Mesh final {
 public:
  std::string name;
  std::vector<glm::vec3> vertices;
  std::vector<glm::vec4> colors;  ///< one per vertex, or empty for white
  std::vector<glm::vec2> uv;      ///< one per vertex, or empty for (0, 0)
  std::vector<std::uint32_t> triangles;

  static std::shared_ptr<Mesh> Create(std::string meshName = {}) {
    auto m = std::make_shared<Mesh>();
    m->name = std::move(meshName);
    return m;
  }

  void Clear();
  void MarkChanged() { ++version_; }
  std::uint32_t version() const { return version_; }
  size_t vertexCount() const { return vertices.size(); }
  size_t triangleCount() const { return triangles.size() / 3; }
  Bounds bounds() const;
  /// False with a reason when indices point past the vertices, the index count is not a
  /// multiple of three, or the colour / uv arrays have the wrong length.
  bool Validate(std::string* why = nullptr) const;

 private:
  std::uint32_t version_ = 1;
};

}  // namespace engine
