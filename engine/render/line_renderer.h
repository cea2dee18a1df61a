#pragma once

#include "engine/render/renderer.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <vector>

namespace engine {

/// A stroke through points in the xy plane, its width and colour blended from start to
/// end. Points are world positions unless `useWorldSpace` is off.
class LineRenderer final : public Renderer {
 public:
  float startWidth = 0.1f;  ///< world units
  float endWidth = 0.1f;
  glm::vec4 startColor{1.0f};
  glm::vec4 endColor{1.0f};
  bool loop = false;
  bool useWorldSpace = true;

  void SetPositions(std::vector<glm::vec3> points);
  void SetPosition(int index, const glm::vec3& p);
  glm::vec3 GetPosition(int index) const;
  int positionCount() const { return static_cast<int>(points_.size()); }
  void SetPositionCount(int count);

  void CollectGeometry(RenderCollector& out) override;

 protected:
  void Awake() override;

 private:
  std::vector<glm::vec3> points_;
  std::vector<RenderVertex> vertices_;
  std::vector<std::uint32_t> indices_;
};

}  // namespace engine
