/*
 * Filters signals sample by sample and adds a Freeverb-style reverb. Filter coefficients are
 * computed once, and the state then carries from each sample to the next. Apply and ApplyCircular
 * take their filter by value, so the caller's copy keeps its state. For loops, the circular
 * variants first run the whole loop through the filters without storing the output, so that the
 * start already sounds as if the loop had been playing.
 */
#include "tools/soundgen/filters.h"

#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace soundgen {

// Computes the coefficients but leaves the delay state alone, so a filter can be retuned in the
// middle of a signal. The clamps keep the frequency below Nyquist and q away from zero, by which
// alpha is divided.
void Biquad::Set(Type type, double hz, double q, double gainDb) {
  hz = std::clamp(hz, 5.0, kRate * 0.49);
  q = std::max(q, 0.05);
  const double w = kTwoPi * hz / kRate;
  const double cw = std::cos(w);
  const double sw = std::sin(w);
  const double alpha = sw / (2.0 * q);
  // This is the square root of the linear gain, as it enters the peak and shelf formulas twice:
  // +12 dB gives about 2, and 2 × 2 is the fourfold gain wanted.
  const double a = std::pow(10.0, gainDb / 40.0);
  double b0 = 1, b1 = 0, b2 = 0, a0 = 1, a1 = 0, a2 = 0;
  switch (type) {
    case Type::LowPass:
      b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Type::HighPass:
      b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Type::BandPass:
      b0 = alpha, b1 = 0, b2 = -alpha;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Type::Notch:
      b0 = 1, b1 = -2 * cw, b2 = 1;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case Type::Peak:
      b0 = 1 + alpha * a, b1 = -2 * cw, b2 = 1 - alpha * a;
      a0 = 1 + alpha / a, a1 = -2 * cw, a2 = 1 - alpha / a;
      break;
    case Type::LowShelf: {
      const double s = 2 * std::sqrt(a) * alpha;
      b0 = a * ((a + 1) - (a - 1) * cw + s), b1 = 2 * a * ((a - 1) - (a + 1) * cw), b2 = a * ((a + 1) - (a - 1) * cw - s);
      a0 = (a + 1) + (a - 1) * cw + s, a1 = -2 * ((a - 1) + (a + 1) * cw), a2 = (a + 1) + (a - 1) * cw - s;
      break;
    }
    case Type::HighShelf: {
      const double s = 2 * std::sqrt(a) * alpha;
      b0 = a * ((a + 1) + (a - 1) * cw + s), b1 = -2 * a * ((a - 1) + (a + 1) * cw), b2 = a * ((a + 1) + (a - 1) * cw - s);
      a0 = (a + 1) - (a - 1) * cw + s, a1 = 2 * ((a - 1) - (a + 1) * cw), a2 = (a + 1) - (a - 1) * cw - s;
      break;
    }
    case Type::AllPass:
      b0 = 1 - alpha, b1 = -2 * cw, b2 = 1 + alpha;
      a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
  }
  // Dividing by a0 here makes that coefficient 1, which Process and Response take for granted.
  b0_ = b0 / a0, b1_ = b1 / a0, b2_ = b2 / a0, a1_ = a1 / a0, a2_ = a2 / a0;
}

float Biquad::Process(float x) {
  const double y = b0_ * x + z1_;
  // Must run before the next line, since it needs the old value of z2_.
  z1_ = b1_ * x - a1_ * y + z2_;
  z2_ = b2_ * x - a2_ * y;
  return static_cast<float>(y);
}

// Gives the linear gain at one frequency, not decibels, from the coefficients alone; the running
// state is not touched.
double Biquad::Response(double hz) const {
  const std::complex<double> z = std::polar(1.0, -kTwoPi * hz / kRate);
  const std::complex<double> num = b0_ + b1_ * z + b2_ * z * z;
  const std::complex<double> den = 1.0 + a1_ * z + a2_ * z * z;
  return std::abs(num / den);
}

void OnePole::SetCutoff(double hz) { a_ = 1.0 - std::exp(-kTwoPi * std::clamp(hz, 1.0, kRate * 0.49) / kRate); }

void Apply(Signal& s, Biquad filter) {
  for (float& x : s) x = filter.Process(x);
}

namespace {
// Passes over a loop needed before its filters settle: at least `seconds` of warm-up.
int WarmUpPasses(std::size_t length, double seconds) {
  if (length == 0) return 0;
  // Rounded up to whole passes so that the warm-up ends at the loop's end: 0.5 s over a 0.2 s loop
  // gives 3.
  return std::max(1, static_cast<int>(std::ceil(Samples(seconds) / static_cast<double>(length))));
}
}  // namespace

void ApplyCircular(Signal& s, Biquad filter) {
  const int warm = WarmUpPasses(s.size(), 0.5);
  for (int p = 0; p < warm; ++p) {
    // The output is dropped on purpose; storing it would filter the loop again on each pass.
    for (float x : s) filter.Process(x);
  }
  for (float& x : s) x = filter.Process(x);
}

namespace {

// A delay line that feeds back into itself. The low-pass in store_ dulls each repeat, more so as
// damp rises. The length must not be zero.
class Comb {
 public:
  explicit Comb(std::size_t length) : buffer_(length, 0.0f) {}
  float Process(float x, float feedback, float damp) {
    const float out = buffer_[pos_];
    store_ = out * (1.0f - damp) + store_ * damp;
    buffer_[pos_] = x + store_ * feedback;
    if (++pos_ == buffer_.size()) pos_ = 0;
    return out;
  }

 private:
  std::vector<float> buffer_;
  std::size_t pos_ = 0;
  float store_ = 0.0f;
};

class AllPassDelay {
 public:
  explicit AllPassDelay(std::size_t length) : buffer_(length, 0.0f) {}
  float Process(float x) {
    const float delayed = buffer_[pos_];
    const float out = delayed - x;
    buffer_[pos_] = x + delayed * 0.5f;
    if (++pos_ == buffer_.size()) pos_ = 0;
    return out;
  }

 private:
  std::vector<float> buffer_;
  std::size_t pos_ = 0;
};

// Freeverb's tunings (tuned for 44.1 kHz).
constexpr std::size_t kCombs[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr std::size_t kAllPasses[4] = {556, 441, 341, 225};
// Makes every right-hand delay longer, the first comb 1139 samples instead of 1116, so the two
// channels differ and the reverb sounds wide.
constexpr std::size_t kSpread = 23;

// The combs run side by side on the same input and are summed; the all-passes then follow one
// after another to smear the echoes.
class ReverbChannel {
 public:
  explicit ReverbChannel(std::size_t spread) {
    for (std::size_t c : kCombs) combs_.emplace_back(c + spread);
    for (std::size_t a : kAllPasses) allPasses_.emplace_back(a + spread);
  }
  float Process(float x, float feedback, float damp) {
    float sum = 0.0f;
    for (auto& c : combs_) sum += c.Process(x, feedback, damp);
    for (auto& a : allPasses_) sum = a.Process(sum);
    return sum;
  }

 private:
  std::vector<Comb> combs_;
  std::vector<AllPassDelay> allPasses_;
};

}  // namespace

// Adds only the wet sound, on top of what left and right already hold. Both need at least as many
// samples as the input, and a tail beyond its end is not written.
void AddReverb(const Signal& in, Signal& left, Signal& right, const ReverbSettings& settings, bool circular) {
  ReverbChannel l(0), r(kSpread);
  // Keeps the feedback between 0.7 and 0.98, below the 1 at which the combs would never die away;
  // room 0.5 gives 0.84.
  const auto feedback = static_cast<float>(0.7 + 0.28 * std::clamp(settings.room, 0.0, 1.0));
  const auto damp = static_cast<float>(std::clamp(settings.damping, 0.0, 1.0) * 0.4);
  // Freeverb scales its input down by 0.015 and its wet output up by 3.
  const float inGain = 0.015f;
  const auto wet = static_cast<float>(settings.wet * 3.0);
  if (circular) {
    // Far longer than the filters' half second, because feedback near 0.98 decays slowly.
    const int warm = WarmUpPasses(in.size(), 6.0);
    for (int p = 0; p < warm; ++p) {
      for (float x : in) {
        l.Process(x * inGain, feedback, damp);
        r.Process(x * inGain, feedback, damp);
      }
    }
  }
  for (std::size_t i = 0; i < in.size(); ++i) {
    const float x = in[i] * inGain;
    left[i] += wet * l.Process(x, feedback, damp);
    right[i] += wet * r.Process(x, feedback, damp);
  }
}

}  // namespace soundgen
