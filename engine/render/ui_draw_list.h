#pragma once

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture;

/// A vertex of screen-space UI geometry: position in window pixels (origin top-left),
/// texture coordinate, straight (not premultiplied) colour.
struct UiVertex {
  glm::vec2 position;
  glm::vec2 uv;
  glm::vec4 color;
};

/// Named float / vector parameters of a custom UI material (e.g. a mask with a hole whose
/// centre and size are animated). `shader` names a shader the renderer knows.
struct UiMaterial {
  std::string shader;
  std::unordered_map<std::string, glm::vec4> params;  ///< floats are stored in .x
};

/// One draw of the UI pass: triangles sharing a texture, material and clip rectangle.
struct UiDrawCommand {
  std::shared_ptr<Texture> texture;          ///< null = plain colour
  std::shared_ptr<const UiMaterial> material;  ///< null = the default UI shader
  glm::vec4 clip{0.0f, 0.0f, 1e9f, 1e9f};    ///< x, y, width, height in window pixels
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

/// What the UI toolkit hands the renderer each frame, in back-to-front order. Consecutive
/// additions with the same texture, material and clip merge into one command.
class UiDrawList {
 public:
  void Clear();
  void AddTriangles(const UiVertex* vertices, size_t vertexCount, const std::uint32_t* indices, size_t indexCount,
                    const std::shared_ptr<Texture>& texture = nullptr,
                    const std::shared_ptr<const UiMaterial>& material = nullptr,
                    const glm::vec4& clip = glm::vec4(0.0f, 0.0f, 1e9f, 1e9f));
  /// Axis-aligned quad from `min` to `max` (window pixels) with uv 0..1 unless given.
  void AddQuad(const glm::vec2& min, const glm::vec2& max, const glm::vec4& color,
               const std::shared_ptr<Texture>& texture = nullptr, const glm::vec2& uvMin = glm::vec2(0.0f),
               const glm::vec2& uvMax = glm::vec2(1.0f));

  const std::vector<UiVertex>& vertices() const { return vertices_; }
  const std::vector<std::uint32_t>& indices() const { return indices_; }
  const std::vector<UiDrawCommand>& commands() const { return commands_; }

 private:
  std::vector<UiVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  std::vector<UiDrawCommand> commands_;
};

}  // namespace engine
