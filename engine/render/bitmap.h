#pragma once

#include <glm/vec4.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// CPU-side RGBA8 pixels, row 0 at the top, straight alpha. Procedural art, rasterised text
/// and screenshots all pass through it. (Named Bitmap so the UI's Image widget keeps the
/// name game code expects.)
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;  ///< width * height * 4 bytes

  Bitmap() = default;
  Bitmap(int w, int h) : width(w), height(h), rgba(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0) {}
  bool empty() const { return width <= 0 || height <= 0; }
  std::uint8_t* Pixel(int x, int y) { return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4]; }
  const std::uint8_t* Pixel(int x, int y) const {
    return &rgba[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  }
  /// Colour at a pixel as 0..1 floats; transparent black outside the bitmap.
  glm::vec4 GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const glm::vec4& color);
  void Fill(const glm::vec4& color);
};

/// Writes a PNG; false (and an error log) when the file cannot be written.
bool WritePng(const Bitmap& bitmap, const std::string& path);
/// Reads a PNG as RGBA; nullopt (and an error log) when it cannot be read.
std::optional<Bitmap> ReadPng(const std::string& path);

}  // namespace engine
