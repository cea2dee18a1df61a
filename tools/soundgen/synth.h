#pragma once

// Sources of sound: a seeded random generator, oscillators, noise, envelopes and curves.
// Everything here is a pure function of its seed and arguments, so a clip comes out
// byte-identical on every run and every machine.

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <vector>

namespace soundgen {

inline constexpr int kRate = 44100;
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2.0 * kPi;

/// Whole samples in `seconds` (rounded).
std::size_t Samples(double seconds);
/// Seconds of sample `index`.
inline double TimeOf(std::size_t index) { return static_cast<double>(index) / kRate; }

/// 64-bit FNV-1a: stable seeds from clip names.
std::uint64_t HashName(std::string_view text);

/// xoshiro256** seeded through splitmix64. The standard library's distributions are not
/// used because their output differs between library versions.
class Rng {
 public:
  explicit Rng(std::uint64_t seed);
  std::uint64_t Next();
  /// [0, 1)
  double Uniform();
  /// [lo, hi)
  double Range(double lo, double hi);
  /// [lo, hi], both inclusive.
  int Int(int lo, int hi);
  /// Standard normal (Box-Muller; both halves used in turn).
  double Gauss();
  bool Chance(double probability);
  /// [-1, 1): one white-noise sample.
  float White() { return static_cast<float>(Uniform() * 2.0 - 1.0); }
  /// An independent stream for a sub-part, so adding a part never shifts another part's noise.
  Rng Fork(std::uint64_t salt) const;

 private:
  std::uint64_t s_[4];
  double spare_ = 0.0;
  bool hasSpare_ = false;
};

/// MIDI note number to Hz (A4 = 69 = 440 Hz).
double MidiToHz(double midi);
/// Decibels to a linear gain.
double DbToGain(double db);

enum class Wave { Sine, Triangle, Saw, Square };

/// Band-limited oscillator (polyBLEP edges) with its own phase; the frequency may change
/// every sample.
class Osc {
 public:
  explicit Osc(Wave wave, double phase = 0.0, double pulseWidth = 0.5)
      : wave_(wave), phase_(phase), width_(pulseWidth) {}
  float Next(double hz);
  void SetPulseWidth(double width) { width_ = width; }
  double phase() const { return phase_; }

 private:
  Wave wave_;
  double phase_;
  double width_;
};

/// Pink (-3 dB/octave) noise, Paul Kellett's filter.
class PinkNoise {
 public:
  float Next(Rng& rng);

 private:
  double b_[7] = {};
};

/// Brown (-6 dB/octave) noise with a leak so it never drifts.
class BrownNoise {
 public:
  float Next(Rng& rng);

 private:
  double y_ = 0.0;
};

/// Attack, decay, sustain level, release; the gate is how long the note is held.
struct Adsr {
  double attack = 0.005;
  double decay = 0.1;
  double sustain = 0.7;
  double release = 0.1;
  /// Level at time `t` of a note held for `gate` seconds.
  double At(double t, double gate) const;
  double Length(double gate) const { return gate + release; }
};

/// exp(-t / tau), 0 before t = 0.
double Decay(double t, double tau);
/// Percussive envelope: linear rise over `attack`, then exponential decay.
double Percussive(double t, double attack, double tau);

/// Piecewise curve through (time, value) points; linear or geometric between points,
/// held flat outside them. Geometric suits frequencies and cut-offs.
class Curve {
 public:
  enum class Shape { Linear, Exponential };
  Curve(std::initializer_list<std::pair<double, double>> points, Shape shape = Shape::Linear);
  explicit Curve(std::vector<std::pair<double, double>> points, Shape shape = Shape::Linear);
  double At(double t) const;
  double End() const { return points_.back().first; }

 private:
  std::vector<std::pair<double, double>> points_;
  Shape shape_;
};

/// A smooth random curve in [-1, 1] that repeats exactly every `length` samples: `points`
/// random values joined by cosine interpolation, wrapping around. Drives flutter and wobble
/// in loops without breaking the seam.
std::vector<float> PeriodicWobble(std::size_t length, int points, Rng& rng);

}  // namespace soundgen
