#pragma once

// Filters and effects. Each can run once over a buffer (a one-shot) or "circularly": the
// buffer is treated as one period of an endless loop, so the filter's memory at the start
// is what the end of the loop leaves behind and the seam stays continuous.

#include <cstddef>
#include <vector>

namespace soundgen {

using Signal = std::vector<float>;

/// RBJ-cookbook biquad in transposed direct form II. Coefficients may be changed between
/// samples (sweeps) without resetting the state.
class Biquad {
 public:
  enum class Type { LowPass, HighPass, BandPass, Notch, Peak, LowShelf, HighShelf, AllPass };

  Biquad() = default;
  Biquad(Type type, double hz, double q = 0.7071, double gainDb = 0.0) { Set(type, hz, q, gainDb); }
  static Biquad LowPass(double hz, double q = 0.7071) { return {Type::LowPass, hz, q}; }
  static Biquad HighPass(double hz, double q = 0.7071) { return {Type::HighPass, hz, q}; }
  /// Peak gain 1 at `hz`.
  static Biquad BandPass(double hz, double q) { return {Type::BandPass, hz, q}; }
  static Biquad Peak(double hz, double q, double gainDb) { return {Type::Peak, hz, q, gainDb}; }

  void Set(Type type, double hz, double q = 0.7071, double gainDb = 0.0);
  float Process(float x);
  void Reset() { z1_ = z2_ = 0.0; }
  /// Magnitude of the response at `hz` (for checks).
  double Response(double hz) const;

 private:
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double z1_ = 0, z2_ = 0;
};

/// One-pole low-pass (6 dB/octave), cheap smoothing.
class OnePole {
 public:
  explicit OnePole(double hz = 1000.0) { SetCutoff(hz); }
  void SetCutoff(double hz);
  float Process(float x) {
    y_ += a_ * (x - y_);
    return static_cast<float>(y_);
  }

 private:
  double a_ = 1.0;
  double y_ = 0.0;
};

/// Runs `filter` over the buffer in place.
void Apply(Signal& s, Biquad filter);
/// Runs `filter` over the buffer as one period of a loop (a warm-up pass, then the real one).
void ApplyCircular(Signal& s, Biquad filter);

/// Schroeder/Moorer reverb (eight combs, four all-passes per channel; the right channel's
/// delays are spread so the tail is wide).
struct ReverbSettings {
  double room = 0.7;     ///< 0..1: tail length
  double damping = 0.4;  ///< 0..1: how fast highs die
  double wet = 0.25;     ///< level of the tail added to the dry signal
};

/// Adds a stereo reverb of `in` to `left` and `right` (same length as `in`).
void AddReverb(const Signal& in, Signal& left, Signal& right, const ReverbSettings& settings, bool circular);

}  // namespace soundgen
