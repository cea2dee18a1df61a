#pragma once

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <vector>

namespace engine {

/// Draws a mesh with a material at its object's transform. The world-space copy is only
/// rebuilt when the transform or the mesh changes, so still scenery costs one copy into
/// its material's batch per frame.
class MeshRenderer final : public Renderer {
 public:
  std::shared_ptr<Mesh> mesh;

  void CollectGeometry(RenderCollector& out) override;
  /// World-space bounds of the last collected geometry.
  Bounds bounds() const { return bounds_; }

 private:
  std::vector<RenderVertex> world_;
  glm::mat4 cachedMatrix_{0.0f};
  const Mesh* cachedMesh_ = nullptr;
  std::uint32_t cachedVersion_ = 0;
  bool warned_ = false;
  bool valid_ = false;  ///< the cached mesh passed Validate
  Bounds bounds_;
};

}  // namespace engine
