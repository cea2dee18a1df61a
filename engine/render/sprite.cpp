/*
 * Builds sprites from textures or bitmaps and answers where their rect lies in the texture. Create
 * corrects bad input once, so the later lookups can divide by the texture size and use the rect
 * without checking again. FromBitmap wraps the pixels in a new texture and goes through Create
 * too.
 */
#include "engine/render/sprite.h"

#include "engine/core/log.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const glm::vec4& rect, glm::vec2 pivot,
                                       float pixelsPerUnit, const glm::vec4& border) {
  if (!texture) {
    Log::Error("render: a sprite needs a texture");
    return nullptr;
  }
  auto s = std::make_shared<Sprite>();
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  glm::vec4 r = rect;
  if (r.x < 0 || r.y < 0 || r.z <= 0 || r.w <= 0 || r.x + r.z > w || r.y + r.w > h) {
    Log::Errorf("render: sprite rect {},{} {}x{} outside its {}x{} texture, using the whole texture", r.x, r.y, r.z,
                r.w, w, h);
    r = glm::vec4(0.0f, 0.0f, w, h);
  }
  if (pixelsPerUnit <= 0.0f) {
    Log::Errorf("render: sprite pixels per unit {} must be positive, using 100", pixelsPerUnit);
    pixelsPerUnit = 100.0f;
  }
  s->texture_ = std::move(texture);
  s->rect_ = r;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = pixelsPerUnit;
  s->border_ = glm::max(border, glm::vec4(0.0f));
  return s;
}

std::shared_ptr<Sprite> Sprite::FromBitmap(Bitmap pixels, float pixelsPerUnit, glm::vec2 pivot, const glm::vec4& border,
                                           FilterMode filter) {
  if (pixels.empty()) {
    Log::Error("render: a sprite needs pixels");
    return nullptr;
  }
  // The size is read here because the next statement moves the bitmap away.
  const glm::vec4 rect(0.0f, 0.0f, static_cast<float>(pixels.width), static_cast<float>(pixels.height));
  return Create(Texture::Create(std::move(pixels), filter), rect, pivot, pixelsPerUnit, border);
}

// For a rect at x 32, 32 wide, in a 128 pixel wide texture, u runs from 0.25 here to 0.5 in uvMax.
glm::vec2 Sprite::uvMin() const {
  return {rect_.x / static_cast<float>(texture_->width()), rect_.y / static_cast<float>(texture_->height())};
}

glm::vec2 Sprite::uvMax() const {
  return {(rect_.x + rect_.z) / static_cast<float>(texture_->width()),
          (rect_.y + rect_.w) / static_cast<float>(texture_->height())};
}

float Sprite::AlphaAt(glm::vec2 n) const {
  const Bitmap& px = texture_->pixels();
  // Without CPU pixels the sprite counts as opaque.
  if (px.empty()) return 1.0f;
  const int x = static_cast<int>(std::floor(rect_.x + std::clamp(n.x, 0.0f, 0.9999f) * rect_.z));
  // Rows run downwards while n.y runs up, hence the flip. The clamps keep the result inside the
  // rect: in a 64 pixel high one, n.y = 0 gives row 63 and n.y = 1 row 0.
  const int y = static_cast<int>(std::floor(rect_.y + (1.0f - std::clamp(n.y, 0.0001f, 1.0f)) * rect_.w));
  return px.GetPixel(x, y).a;
}

}  // namespace engine
