#pragma once

#include <glm/vec4.hpp>

#include <cstdint>

namespace engine {

/// Colours are straight-alpha RGBA floats in 0..1, as glm::vec4.
using Color = glm::vec4;

/// 0xRRGGBB with a separate alpha in 0..1.
constexpr Color ColorFromHex(std::uint32_t rgb, float alpha = 1.0f) {
  return Color(static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
               static_cast<float>(rgb & 0xFF) / 255.0f, alpha);
}

/// Same colour, other alpha.
constexpr Color WithAlpha(const Color& c, float alpha) { return Color(c.r, c.g, c.b, alpha); }

}  // namespace engine
