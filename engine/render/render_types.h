#pragma once

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Material;
class Texture;

/// A world-space vertex as the scene pass uploads it.
struct RenderVertex {
  glm::vec3 position;
  glm::vec4 color;
  glm::vec2 uv;
};

/// One renderer's geometry for one frame, already in world space. The spans point into
/// buffers the renderer keeps until the frame is drawn.
struct DrawItem {
  const Material* material = nullptr;
  const Texture* texture = nullptr;  ///< overrides the material's texture (sprites); null = material's
  std::span<const RenderVertex> vertices;
  std::span<const std::uint32_t> indices;  ///< into `vertices`
  glm::vec3 sortPoint{0.0f};               ///< world point whose camera distance orders transparent items
  int sortingOrder = 0;                    ///< transparent items: lower first, before distance
  int layer = 0;                           ///< the owner's layer, tested against the camera's culling mask
};

/// Where renderers put their geometry during the Render phase.
class RenderCollector {
 public:
  void Add(const DrawItem& item) {
    if (item.material && !item.vertices.empty() && !item.indices.empty()) items_.push_back(item);
  }
  void Clear() { items_.clear(); }
  const std::vector<DrawItem>& items() const { return items_; }
  /// Layer of the renderer being collected, stamped on its items.
  int currentLayer = 0;

 private:
  std::vector<DrawItem> items_;
};

/// Consecutive indices drawn with one material and texture: one draw call.
struct SceneBatch {
  const Material* material = nullptr;
  const Texture* texture = nullptr;
  std::uint32_t firstIndex = 0;
  std::uint32_t indexCount = 0;
};

enum class CameraClearFlags { SolidColor, Depth, Nothing };

/// Everything one camera draws in a frame, merged into batches.
struct CameraPass {
  glm::mat4 viewProjection{1.0f};
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  glm::vec4 clearColor{0.0f, 0.0f, 0.0f, 1.0f};
  std::vector<RenderVertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<SceneBatch> batches;
};

/// What the last frame cost.
struct RenderStats {
  int drawCalls = 0;      ///< scene batches plus UI commands
  int sceneBatches = 0;
  int uiCommands = 0;
  int triangles = 0;
  int vertices = 0;       ///< scene passes plus UI
  int cameras = 0;
  int renderers = 0;      ///< renderers that gave geometry
};

}  // namespace engine
