/*
 * Converts pixels between bytes and 0..1 floats and moves whole bitmaps to and from PNG files with
 * the stb libraries compiled in here. GetPixel and SetPixel check bounds before using Pixel, which
 * has no check, and Fill goes through SetPixel.
 */
#include "engine/render/bitmap.h"

#include "engine/core/log.h"

#include <algorithm>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
// Static so another library defining the stb implementations cannot collide with ours.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {

glm::vec4 Bitmap::GetPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return glm::vec4(0.0f);
  const std::uint8_t* p = Pixel(x, y);
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

void Bitmap::SetPixel(int x, int y, const glm::vec4& c) {
  if (x < 0 || y < 0 || x >= width || y >= height) return;
  std::uint8_t* p = Pixel(x, y);
  // Clamping keeps the result within a byte, and adding 0.5 rounds to nearest: 0.5 becomes 127.5,
  // then 128.
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(std::clamp(c[i], 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Bitmap::Fill(const glm::vec4& c) {
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) SetPixel(x, y, c);
  }
}

bool WritePng(const Bitmap& bitmap, const std::string& path) {
  if (bitmap.empty()) {
    Log::Errorf("png: nothing to write to {}", path);
    return false;
  }
  // The last argument is the row stride in bytes; rows are packed without padding.
  if (!stbi_write_png(path.c_str(), bitmap.width, bitmap.height, 4, bitmap.rgba.data(), bitmap.width * 4)) {
    Log::Errorf("png: cannot write {}", path);
    return false;
  }
  return true;
}

std::optional<Bitmap> ReadPng(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // Requesting 4 channels makes stb expand grey or RGB files to RGBA, while n receives the file's
  // own count.
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    Log::Errorf("png: cannot read {}", path);
    return std::nullopt;
  }
  Bitmap b(w, h);
  // The bitmap keeps its own copy, so stb's buffer can be freed right after.
  std::copy(data, data + static_cast<size_t>(w) * static_cast<size_t>(h) * 4, b.rgba.begin());
  stbi_image_free(data);
  return b;
}

}  // namespace engine
