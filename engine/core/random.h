#pragma once

#include <cstdint>

namespace engine {

/// The game's process-wide random numbers (one Mersenne Twister, seeded from the clock
/// at start-up). Main thread only. The mapping from generator output to ranges is
/// our own rather than std::uniform_*_distribution, so a seed replays the same
/// sequence whatever standard library the game was built with.
class Random final {
 public:
  Random() = delete;

  /// Restarts the sequence; the same seed always yields the same draws after it.
  static void InitState(std::uint32_t seed);

  /// Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);

  /// Uniform float between min and max, both ends included; either order of arguments.
  /// Returns min when either bound is not finite.
  static float Range(float min, float max);

  /// Uniform float in [0, 1], both ends included.
  static float Value();
};

}  // namespace engine
