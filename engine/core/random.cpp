#include "engine/core/random.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <random>

namespace engine {
namespace {

std::mt19937& Generator() {
  static std::mt19937 generator(static_cast<std::uint32_t>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  return generator;
}

}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  // The span can exceed INT_MAX (e.g. INT_MIN..INT_MAX), so work in unsigned 32 bits.
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // Multiply-and-shift with rejection: unbiased, and usually a single draw.
  std::uint64_t product = static_cast<std::uint64_t>(Generator()()) * span;
  auto low = static_cast<std::uint32_t>(product);
  if (low < span) {
    const std::uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      product = static_cast<std::uint64_t>(Generator()()) * span;
      low = static_cast<std::uint32_t>(product);
    }
  }
  return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(product >> 32));
}

float Random::Range(float min, float max) {
  if (!std::isfinite(min) || !std::isfinite(max)) return min;
  const float t = Value();
  // Done in double so that wide ranges such as -FLT_MAX..FLT_MAX cannot overflow; the
  // clamp absorbs the last rounding step so neither end is ever overshot.
  const double value = static_cast<double>(min) + (static_cast<double>(max) - min) * t;
  return std::clamp(static_cast<float>(value), std::min(min, max), std::max(min, max));
}

float Random::Value() {
  // 24 bits is every step a float can hold near 1; dividing by 2^24 - 1 lets 1 itself occur.
  return static_cast<float>(Generator()() >> 8) / 16777215.0f;
}

}  // namespace engine
