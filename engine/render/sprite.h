#pragma once

#include "engine/render/bitmap.h"
#include "engine/render/texture.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include <memory>
#include <string>

namespace engine {

/// A rectangle of a texture with a pivot and a scale. Texture coordinates run from the
/// top-left of the bitmap (v down), matching Bitmap rows.
class Sprite final {
 public:
  /// `rect` is x, y (from the top-left), width, height in texture pixels; `pivot` is
  /// normalised from the bottom-left; `border` is left, bottom, right, top in pixels for
  /// 9-slicing.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const glm::vec4& rect,
                                        glm::vec2 pivot = glm::vec2(0.5f), float pixelsPerUnit = 100.0f,
                                        const glm::vec4& border = glm::vec4(0.0f));
  /// The whole bitmap as one sprite.
  static std::shared_ptr<Sprite> FromBitmap(Bitmap pixels, float pixelsPerUnit = 100.0f,
                                            glm::vec2 pivot = glm::vec2(0.5f), const glm::vec4& border = glm::vec4(0.0f),
                                            FilterMode filter = FilterMode::Bilinear);

  std::string name;
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  const glm::vec4& rect() const { return rect_; }
  glm::vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  const glm::vec4& border() const { return border_; }
  /// Size in world units.
  glm::vec2 size() const { return glm::vec2(rect_.z, rect_.w) / pixelsPerUnit_; }
  /// Texture coordinates of the rect's top-left and bottom-right corners.
  glm::vec2 uvMin() const;
  glm::vec2 uvMax() const;
  /// Alpha (0..1) at a point of the rect given normalised from its bottom-left.
  float AlphaAt(glm::vec2 normalised) const;

 private:
  std::shared_ptr<Texture> texture_;
  glm::vec4 rect_{0.0f};
  glm::vec2 pivot_{0.5f};
  float pixelsPerUnit_ = 100.0f;
  glm::vec4 border_{0.0f};
};

}  // namespace engine
