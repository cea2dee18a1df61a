#pragma once

#include "engine/render/renderer.h"
#include "engine/render/sprite.h"

#include <glm/mat4x4.hpp>

#include <array>
#include <memory>

namespace engine {

/// Draws a sprite as a quad in its object's xy plane, alpha-blended. Sprites of one texture
/// share the runtime's sprite material and so batch together.
class SpriteRenderer final : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  glm::vec4 color{1.0f};
  bool flipX = false;
  bool flipY = false;

  void CollectGeometry(RenderCollector& out) override;

 protected:
  void Awake() override;

 private:
  std::array<RenderVertex, 4> quad_{};
  static constexpr std::array<std::uint32_t, 6> kIndices{0, 1, 2, 0, 2, 3};
};

}  // namespace engine
