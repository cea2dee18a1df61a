/*
 * Paints simple shapes into bitmaps from formulas instead of image files. Shade walks the pixels
 * and asks a function for the alpha at each pixel centre, measured from the middle of the bitmap;
 * the shapes supply that function, mostly as a distance to their outline that fades across one
 * pixel.
 */
#include "engine/render/procedural_art.h"

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace engine::art {
namespace {

// Signed distance to the outline: negative inside, zero on the edge. With half 10 and r 3, the
// centre gives q = -7 and so -7 - 3 = -10.
float RoundedBoxDistance(glm::vec2 p, glm::vec2 half, float r) {
  const glm::vec2 q = glm::abs(p) - half + glm::vec2(r);
  return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

template <class Fn>
Bitmap Shade(int w, int h, Fn alphaAt) {
  Bitmap b(std::max(w, 1), std::max(h, 1));
  for (int y = 0; y < b.height; ++y) {
    for (int x = 0; x < b.width; ++x) {
      const glm::vec2 p(static_cast<float>(x) + 0.5f - static_cast<float>(b.width) * 0.5f,
                        static_cast<float>(y) + 0.5f - static_cast<float>(b.height) * 0.5f);
      b.SetPixel(x, y, glm::vec4(1.0f, 1.0f, 1.0f, std::clamp(alphaAt(p), 0.0f, 1.0f)));
    }
  }
  return b;
}

}  // namespace

Bitmap RoundedRect(int size, float radius) {
  const float half = static_cast<float>(size) * 0.5f;
  return Shade(size, size, [&](glm::vec2 p) { return 0.5f - RoundedBoxDistance(p, glm::vec2(half - 0.5f), radius); });
}

Bitmap SoftShadow(int size, float radius, float blur) {
  const int full = size + static_cast<int>(std::ceil(blur)) * 2;
  const float half = static_cast<float>(size) * 0.5f;
  // Raised only after the padding is computed, so blur 0 adds no margin yet the division below
  // stays finite.
  blur = std::max(blur, 1.0f);
  return Shade(full, full, [&](glm::vec2 p) {
    const float d = RoundedBoxDistance(p, glm::vec2(half), radius);
    const float t = std::clamp(0.5f - d / (2.0f * blur), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
  });
}

Bitmap Disc(int size) {
  const float r = static_cast<float>(size) * 0.5f - 0.5f;
  return Shade(size, size, [&](glm::vec2 p) { return r - glm::length(p) + 0.5f; });
}

Bitmap RoundedFrame(int size, float radius, float thickness) {
  const float half = static_cast<float>(size) * 0.5f;
  return Shade(size, size, [&](glm::vec2 p) {
    // Inside the outer edge and outside the inner one, each anti-aliased over a pixel.
    const float d = RoundedBoxDistance(p, glm::vec2(half - 0.5f), radius);
    return std::clamp(0.5f - d, 0.0f, 1.0f) * std::clamp(d + thickness + 0.5f, 0.0f, 1.0f);
  });
}

Bitmap Ring(int size, float thickness) {
  // Radius of the middle of the band: size 32 and thickness 4 give 13.5, so the band runs from
  // 11.5 to 15.5.
  const float r = static_cast<float>(size) * 0.5f - 0.5f - thickness * 0.5f;
  return Shade(size, size, [&](glm::vec2 p) { return thickness * 0.5f - std::fabs(glm::length(p) - r) + 0.5f; });
}

Bitmap VerticalRamp(int height, float top, float bottom) {
  Bitmap b(1, std::max(height, 1));
  for (int y = 0; y < b.height; ++y) {
    // A single row takes the top value, which avoids dividing by zero.
    const float t = b.height > 1 ? static_cast<float>(y) / static_cast<float>(b.height - 1) : 0.0f;
    const float v = top + (bottom - top) * t;
    b.SetPixel(0, y, glm::vec4(v, v, v, 1.0f));
  }
  return b;
}

}  // namespace engine::art
