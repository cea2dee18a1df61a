/*
 * Supplies the deterministic building blocks of a clip: random numbers, oscillators, coloured
 * noise, envelopes and curves. A seed is spread into the generator's state, every random draw goes
 * through Rng::Next, and Fork derives separate streams from that state. The oscillators and noise
 * filters carry state from sample to sample, so they must be called once per sample in order.
 * Envelopes and curves depend only on the time they are given and can be read at any point.
 */
#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace soundgen {

std::size_t Samples(double seconds) {
  return seconds <= 0.0 ? 0 : static_cast<std::size_t>(std::llround(seconds * kRate));
}

std::uint64_t HashName(std::string_view text) {
  std::uint64_t h = 14695981039346656037ull;
  for (char c : text) {
    // The cast matters because char is signed on some platforms: a byte above 127 would
    // sign-extend and change the hash there.
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  return h;
}

namespace {
// Advances x in place, so repeated calls on one variable give successive values.
std::uint64_t SplitMix(std::uint64_t& x) {
  std::uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// k must be 1 to 63, since 0 would shift by 64 bits, which is undefined.
std::uint64_t Rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
}  // namespace

Rng::Rng(std::uint64_t seed) {
  // seed is a local copy that moves on with each call, giving four different words. That also
  // rules out the all-zero state, from which this generator can't escape.
  for (auto& s : s_) s = SplitMix(seed);
}

std::uint64_t Rng::Next() {
  // Taken from the state before it is updated. The updates below build on each other, so their
  // order is part of the sequence and changing it changes each clip that uses noise.
  const std::uint64_t result = Rotl(s_[1] * 5, 7) * 9;
  const std::uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = Rotl(s_[3], 45);
  return result;
}

// Keeps the top 53 bits, as many as a double holds exactly, so the largest result is 1 - 2^-53 and
// 1.0 can't occur.
double Rng::Uniform() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }

double Rng::Range(double lo, double hi) { return lo + (hi - lo) * Uniform(); }

int Rng::Int(int lo, int hi) {
  if (hi < lo) throw std::invalid_argument("Rng::Int: empty range");
  // Both ends count: Int(0, 3) has a span of 4 and remainders 0 to 3. The difference hi - lo must
  // fit in an int.
  const std::uint64_t span = static_cast<std::uint64_t>(hi - lo) + 1;
  return lo + static_cast<int>(Next() % span);
}

double Rng::Gauss() {
  // The spare comes from the previous pair, so every second call takes nothing from Next.
  if (hasSpare_) {
    hasSpare_ = false;
    return spare_;
  }
  // Uniform can return 0, whose logarithm is infinite, so such values are drawn again.
  double u = Uniform();
  while (u <= 1e-300) u = Uniform();
  const double v = Uniform();
  const double r = std::sqrt(-2.0 * std::log(u));
  spare_ = r * std::sin(kTwoPi * v);
  hasSpare_ = true;
  return r * std::cos(kTwoPi * v);
}

bool Rng::Chance(double probability) { return Uniform() < probability; }

Rng Rng::Fork(std::uint64_t salt) const {
  // Reads the state without advancing it. The same salt therefore gives the same stream until the
  // parent is next drawn from.
  std::uint64_t mix = s_[0] ^ Rotl(s_[2], 13) ^ (salt * 0xD6E8FEB86659FD93ull);
  return Rng(SplitMix(mix));
}

double MidiToHz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

double DbToGain(double db) { return std::pow(10.0, db / 20.0); }

namespace {
// Smooths the step of a naive wave at phase t (in cycles) where dt is the phase increment.
double PolyBlep(double t, double dt) {
  // Covers the sample just after the jump, and the branch below the one just before it. At t = 0
  // the result is -1, which lifts a saw from -1 to 0, the middle of its jump.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}
}  // namespace

float Osc::Next(double hz) {
  // The upper limit is half the sample rate. It also means one subtraction is enough to wrap the
  // phase, and at 0 Hz PolyBlep never reaches its divisions.
  const double dt = std::clamp(hz / kRate, 0.0, 0.5);
  const double t = phase_;
  double out = 0.0;
  switch (wave_) {
    case Wave::Sine:
      out = std::sin(kTwoPi * t);
      break;
    case Wave::Triangle:
      // Harmonics fall as 1/n^2, so the naive shape aliases too little to matter.
      out = 1.0 - 4.0 * std::abs(t - 0.5);
      break;
    case Wave::Saw:
      out = 2.0 * t - 1.0 - PolyBlep(t, dt);
      break;
    case Wave::Square: {
      out = t < width_ ? 1.0 : -1.0;
      out += PolyBlep(t, dt);
      // Shifts the phase so that the falling edge at width_ lands on 0, where PolyBlep expects a
      // jump. It is subtracted because this edge goes down.
      out -= PolyBlep(std::fmod(t + 1.0 - width_, 1.0), dt);
      // A pulse of width w carries a DC of 2w - 1; keep it centred.
      out -= 2.0 * width_ - 1.0;
      break;
    }
  }
  phase_ += dt;
  if (phase_ >= 1.0) phase_ -= 1.0;
  return static_cast<float>(out);
}

float PinkNoise::Next(Rng& rng) {
  const double w = rng.White();
  b_[0] = 0.99886 * b_[0] + w * 0.0555179;
  b_[1] = 0.99332 * b_[1] + w * 0.0750759;
  b_[2] = 0.96900 * b_[2] + w * 0.1538520;
  b_[3] = 0.86650 * b_[3] + w * 0.3104856;
  b_[4] = 0.55000 * b_[4] + w * 0.5329522;
  b_[5] = -0.7616 * b_[5] - w * 0.0168980;
  const double out = b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + w * 0.5362;
  // Stored after the sum, so b_[6] contributes the previous sample's noise.
  b_[6] = w * 0.115926;
  return static_cast<float>(out * 0.11);
}

float BrownNoise::Next(Rng& rng) {
  y_ = y_ * 0.996 + rng.White() * 0.06;
  return static_cast<float>(y_ * 1.5);
}

double Adsr::At(double t, double gate) const {
  if (t < 0.0) return 0.0;
  auto held = [&](double x) {
    if (x < attack) return attack > 0.0 ? x / attack : 1.0;
    x -= attack;
    if (x < decay) return 1.0 + (sustain - 1.0) * (decay > 0.0 ? x / decay : 1.0);
    return sustain;
  };
  if (t < gate) return held(t);
  if (release <= 0.0) return 0.0;
  const double x = (t - gate) / release;
  if (x >= 1.0) return 0.0;
  // Release from wherever the note was, shaped like a capacitor discharge that lands on 0.
  const double level = held(gate);
  return level * (1.0 - x) * std::exp(-3.0 * x);
}

double Decay(double t, double tau) { return t < 0.0 ? 0.0 : std::exp(-t / tau); }

double Percussive(double t, double attack, double tau) {
  if (t < 0.0) return 0.0;
  // With an attack of 0 this branch is never taken, so there is no division by zero.
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / tau);
}

Curve::Curve(std::initializer_list<std::pair<double, double>> points, Shape shape)
    : Curve(std::vector<std::pair<double, double>>(points), shape) {}

Curve::Curve(std::vector<std::pair<double, double>> points, Shape shape) : points_(std::move(points)), shape_(shape) {
  if (points_.empty()) throw std::invalid_argument("Curve needs at least one point");
  for (std::size_t i = 1; i < points_.size(); ++i) {
    // Equal times are allowed and make a sudden step, where the later point's value applies from
    // that time on.
    if (points_[i].first < points_[i - 1].first) throw std::invalid_argument("Curve points must be in time order");
  }
  if (shape_ == Shape::Exponential) {
    for (const auto& p : points_) {
      if (p.second <= 0.0) throw std::invalid_argument("an exponential Curve needs positive values");
    }
  }
}

double Curve::At(double t) const {
  // Handling both ends first guarantees that the search below finds a point on either side of t.
  if (t <= points_.front().first) return points_.front().second;
  if (t >= points_.back().first) return points_.back().second;
  auto it = std::upper_bound(points_.begin(), points_.end(), t,
                             [](double v, const std::pair<double, double>& p) { return v < p.first; });
  const auto& b = *it;
  const auto& a = *(it - 1);
  const double span = b.first - a.first;
  const double x = span > 0.0 ? (t - a.first) / span : 1.0;
  // Equal steps in x are equal ratios: halfway from 100 to 400 is 200, where the linear shape
  // gives 250.
  if (shape_ == Shape::Exponential) return a.second * std::pow(b.second / a.second, x);
  return a.second + (b.second - a.second) * x;
}

std::vector<float> PeriodicWobble(std::size_t length, int points, Rng& rng) {
  if (points < 1) throw std::invalid_argument("PeriodicWobble needs at least one point");
  std::vector<double> knots(static_cast<std::size_t>(points));
  for (auto& k : knots) k = rng.Range(-1.0, 1.0);
  std::vector<float> out(length);
  for (std::size_t i = 0; i < length; ++i) {
    const double pos = static_cast<double>(i) * points / static_cast<double>(length);
    const auto k0 = static_cast<std::size_t>(pos) % knots.size();
    // The last knot leads back to the first, which closes the loop. With 4 points over 1000
    // samples, sample 875 sits at 3.5, midway between knots 3 and 0.
    const auto k1 = (k0 + 1) % knots.size();
    const double x = pos - std::floor(pos);
    const double w = 0.5 - 0.5 * std::cos(kPi * x);
    out[i] = static_cast<float>(knots[k0] * (1.0 - w) + knots[k1] * w);
  }
  return out;
}

}  // namespace soundgen
