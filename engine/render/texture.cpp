/*
 * Tracks CPU pixel changes by version and by one bounding rectangle, so an uploader can ask what
 * to resend. Destroyed textures queue their GPU names until TakeReleased hands the list over and
 * empties it.
 */
#include "engine/render/texture.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::pair<std::uint64_t, unsigned int>>& Released() {
  // Never destroyed: textures held by other statics die after any local static would.
  static auto* released = new std::vector<std::pair<std::uint64_t, unsigned int>>();
  return *released;
}
}  // namespace

Texture::Texture(Bitmap pixels, FilterMode filter) : filterMode(filter), pixels_(std::move(pixels)) {}

Texture::~Texture() {
  if (gpu_.id != 0) Released().emplace_back(gpu_.context, gpu_.id);
}

void Texture::SetPixels(Bitmap pixels) {
  pixels_ = std::move(pixels);
  ++version_;
  // Moving the base up makes ChangedSince report a full upload for any older version.
  dirtyBase_ = version_;
  dirty_ = glm::ivec4(0);
}

void Texture::WriteRegion(int x, int y, const Bitmap& src) {
  const int x0 = std::max(x, 0), y0 = std::max(y, 0);
  const int x1 = std::min(x + src.width, pixels_.width), y1 = std::min(y + src.height, pixels_.height);
  if (x1 <= x0 || y1 <= y0) return;
  for (int row = y0; row < y1; ++row) {
    // Skips the source columns and rows cut off at the left and top; each pixel is four elements.
    std::copy_n(src.Pixel(x0 - x, row - y), static_cast<size_t>(x1 - x0) * 4, pixels_.Pixel(x0, row));
  }
  if (dirty_.z == 0) {
    dirty_ = {x0, y0, x1 - x0, y1 - y0};
  } else {
    // Grows the rectangle to cover both writes: (0,0,4,4) and (8,0,4,4) become (0,0,12,4), gap
    // included.
    const int dx1 = std::max(dirty_.x + dirty_.z, x1), dy1 = std::max(dirty_.y + dirty_.w, y1);
    dirty_.x = std::min(dirty_.x, x0);
    dirty_.y = std::min(dirty_.y, y0);
    dirty_.z = dx1 - dirty_.x;
    dirty_.w = dy1 - dirty_.y;
  }
  ++version_;
}

std::optional<glm::ivec4> Texture::ChangedSince(std::uint32_t since) const {
  if (since < dirtyBase_ || since > version_) return std::nullopt;
  return dirty_;
}

std::vector<std::pair<std::uint64_t, unsigned int>> Texture::TakeReleased() {
  auto out = std::move(Released());
  Released().clear();
  return out;
}

}  // namespace engine
