/*
 * Mixes sample buffers into clips and finishes those clips for 16-bit output. The mixing, gain and
 * fade functions change their buffer in place, while Resample and ConvertRate return a new one. A
 * clip then goes through FinishOneShot or FinishLoop, both of which remove DC first and normalise
 * last. ToPcm16 comes after that, because it clamps whatever still exceeds full scale.
 */
#include "tools/soundgen/buffer.h"

#include "tools/soundgen/synth.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace soundgen {

Clip Clip::Mono(Signal s) {
  Clip c;
  c.channels.push_back(std::move(s));
  return c;
}

// Equal length is an invariant of Clip: Frames() reads only the first channel, and ToPcm16 indexes
// every channel up to that count.
Clip Clip::Stereo(Signal left, Signal right) {
  if (left.size() != right.size()) throw std::invalid_argument("stereo channels differ in length");
  Clip c;
  c.channels.push_back(std::move(left));
  c.channels.push_back(std::move(right));
  return c;
}

Clip Clip::Silent(int channelCount, std::size_t frames) {
  Clip c;
  for (int i = 0; i < channelCount; ++i) c.channels.emplace_back(frames, 0.0f);
  return c;
}

// The destination never grows. A negative offset drops the head of the source: with offset -3,
// src[3] lands on dst[0].
void AddAt(Signal& dst, const Signal& src, long offset, float gain) {
  const long n = static_cast<long>(dst.size());
  for (std::size_t i = 0; i < src.size(); ++i) {
    const long j = offset + static_cast<long>(i);
    if (j < 0) continue;
    if (j >= n) break;
    dst[static_cast<std::size_t>(j)] += src[i] * gain;
  }
}

void AddWrapped(Signal& dst, const Signal& src, long offset, float gain) {
  const long n = static_cast<long>(dst.size());
  if (n == 0) return;
  // The remainder takes the sign of the offset, so a negative one is lifted back into range: with
  // n = 100, offset -30 becomes 70. A source longer than the loop goes round again and sums onto
  // itself.
  long j = offset % n;
  if (j < 0) j += n;
  for (float x : src) {
    dst[static_cast<std::size_t>(j)] += x * gain;
    if (++j == n) j = 0;
  }
}

void AddPanned(Clip& dst, const Signal& src, long offset, float gain, float pan, bool wrap) {
  auto add = [&](Signal& d, float g) { wrap ? AddWrapped(d, src, offset, g) : AddAt(d, src, offset, g); };
  if (dst.ChannelCount() == 1) {
    add(dst.channels[0], gain);
    return;
  }
  // Maps pan -1…+1 to an angle of 0…90 degrees. Pan 0 gives a factor of 1 on both sides; pan -1
  // gives about 1.41 on the left and 0 on the right, so a hard-panned sound can peak above its own
  // gain.
  const double angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0) * kPi / 4.0;
  // Constant power, with the centre at unity in each channel rather than -3 dB.
  add(dst.channels[0], gain * static_cast<float>(std::cos(angle) * std::sqrt(2.0)));
  add(dst.channels[1], gain * static_cast<float>(std::sin(angle) * std::sqrt(2.0)));
}

void Scale(Signal& s, float gain) {
  for (float& x : s) x *= gain;
}

float Peak(const Signal& s) {
  float p = 0.0f;
  for (float x : s) p = std::max(p, std::abs(x));
  return p;
}

// One peak over both channels, so that Normalise can use a single gain and keep the stereo
// balance.
float Peak(const Clip& c) {
  float p = 0.0f;
  for (const auto& ch : c.channels) p = std::max(p, Peak(ch));
  return p;
}

double Mean(const Signal& s) {
  if (s.empty()) return 0.0;
  double sum = 0.0;
  for (float x : s) sum += x;
  return sum / static_cast<double>(s.size());
}

double Rms(const Signal& s) {
  if (s.empty()) return 0.0;
  double sum = 0.0;
  for (float x : s) sum += static_cast<double>(x) * x;
  return std::sqrt(sum / static_cast<double>(s.size()));
}

void FadeIn(Signal& s, double seconds) {
  const std::size_t n = std::min(s.size(), Samples(seconds));
  // The gain is exactly 0 at i = 0. A clip shorter than the fade is faded over its whole length.
  for (std::size_t i = 0; i < n; ++i) s[i] *= static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / n));
}

void FadeOut(Signal& s, double seconds) {
  const std::size_t n = std::min(s.size(), Samples(seconds));
  for (std::size_t i = 0; i < n; ++i) {
    // The last sample lands exactly on 0.
    const double x = static_cast<double>(i + 1) / n;
    // With n = 4 the gains are about 0.85, 0.5, 0.15 and 0.
    s[s.size() - n + i] *= static_cast<float>(0.5 + 0.5 * std::cos(kPi * x));
  }
}

namespace {
// Catmull-Rom interpolation between samples i and i + 1, using one more neighbour on each side. At
// a whole position t is 0 and the sample itself comes back; positions beyond the buffer read as 0.
float Cubic(const Signal& s, double pos) {
  const long n = static_cast<long>(s.size());
  const long i = static_cast<long>(std::floor(pos));
  const double t = pos - i;
  auto at = [&](long k) { return k < 0 || k >= n ? 0.0 : static_cast<double>(s[static_cast<std::size_t>(k)]); };
  const double y0 = at(i - 1), y1 = at(i), y2 = at(i + 1), y3 = at(i + 2);
  const double c1 = 0.5 * (y2 - y0);
  const double c2 = y0 - 2.5 * y1 + 2.0 * y2 - 0.5 * y3;
  const double c3 = 0.5 * (y3 - y0) + 1.5 * (y1 - y2);
  return static_cast<float>(((c3 * t + c2) * t + c1) * t + y1);
}
}  // namespace

Signal Resample(const Signal& s, double ratio) {
  if (ratio <= 0.0) throw std::invalid_argument("Resample ratio must be positive");
  Signal src = s;
  if (ratio > 1.0) {
    // Keep what would fold back above the new Nyquist out.
    const double cutoff = 0.45 * kRate / ratio;
    // Two passes make the slope steeper. At ratio 2 the cutoff is 0.225 of the sample rate, just
    // under the 0.25 where folding would begin.
    Apply(src, Biquad::LowPass(cutoff));
    Apply(src, Biquad::LowPass(cutoff));
  }
  // 1000 samples at ratio 2 give 500, and output i reads source position 2i.
  const auto n = static_cast<std::size_t>(std::floor(s.size() / ratio));
  Signal out(n);
  for (std::size_t i = 0; i < n; ++i) out[i] = Cubic(src, i * ratio);
  return out;
}

Signal ConvertRate(const Signal& s, int fromRate) {
  if (fromRate == kRate) return s;
  return Resample(s, static_cast<double>(fromRate) / kRate);
}

// The output stays within ±1/drive, so a drive of 4 limits it to 0.25. A drive of zero or less
// leaves the signal as it is, which also avoids dividing by zero.
void SoftClip(Signal& s, float drive) {
  if (drive <= 0.0f) return;
  for (float& x : s) x = std::tanh(x * drive) / drive;
}

void Rotate(Signal& s, std::size_t start) {
  if (s.empty()) return;
  std::rotate(s.begin(), s.begin() + static_cast<long>(start % s.size()), s.end());
}

namespace {
void Normalise(Clip& c, double peakDb) {
  const float peak = Peak(c);
  if (peak <= 0.0f) throw std::runtime_error("clip is silent");
  const auto gain = static_cast<float>(DbToGain(peakDb) / peak);
  for (auto& ch : c.channels) Scale(ch, gain);
}

void SubtractMean(Signal& s) {
  const auto m = static_cast<float>(Mean(s));
  for (float& x : s) x -= m;
}
}  // namespace

void FinishOneShot(Clip& c, const FinishOptions& options) {
  if (c.Frames() == 0) throw std::runtime_error("clip is empty");
  for (auto& ch : c.channels) Apply(ch, Biquad::HighPass(18.0));
  const float peak = Peak(c);
  if (peak <= 0.0f) throw std::runtime_error("clip is silent");
  // The threshold is relative to the peak after the high-pass, so DC does not count as sound.
  const auto floor = static_cast<float>(peak * DbToGain(options.trimBelowDb));
  std::size_t last = 0;
  for (const auto& ch : c.channels) {
    for (std::size_t i = ch.size(); i-- > 0;) {
      if (std::abs(ch[i]) > floor) {
        // The latest audible sample of either channel decides, so both are cut at the same frame.
        last = std::max(last, i);
        break;
      }
    }
  }
  // Keeps a fade's length after the last audible sample, where the clip has that much, so the fade
  // falls on the quiet tail and not on the sound.
  const std::size_t keep = std::min(c.Frames(), last + 1 + Samples(options.fadeOut));
  for (auto& ch : c.channels) {
    ch.resize(keep);
    // The mean is taken after the cut, which changes it, and before the fades, since subtracting
    // it later would lift the ends off zero.
    SubtractMean(ch);
    FadeIn(ch, options.fadeIn);
    FadeOut(ch, options.fadeOut);
  }
  Normalise(c, options.peakDb);
}

void FinishLoop(Clip& c, const FinishOptions& options) {
  if (c.Frames() < 2) throw std::runtime_error("loop is empty");
  for (auto& ch : c.channels) {
    ApplyCircular(ch, Biquad::HighPass(18.0));
    SubtractMean(ch);
  }
  // The quietest pair of neighbours in the first 30 ms becomes last-and-first.
  const std::size_t n = c.Frames();
  const std::size_t window = std::min(n, Samples(0.03));
  std::size_t best = 0;
  float bestCost = 1e30f;
  for (std::size_t i = 0; i < window; ++i) {
    float cost = 0.0f;
    for (const auto& ch : c.channels) {
      const float prev = ch[(i + n - 1) % n];
      // The cost is the loudest of the samples on both sides of the seam in any channel; for i = 0
      // the previous sample is the last of the loop.
      cost = std::max({cost, std::abs(ch[i]), std::abs(prev)});
    }
    if (cost < bestCost) {
      bestCost = cost;
      best = i;
    }
  }
  // Every channel turns by the same amount, which keeps them aligned. Loops get no fades, as those
  // would leave a dip at each repeat.
  for (auto& ch : c.channels) Rotate(ch, best);
  Normalise(c, options.peakDb);
}

std::vector<std::int16_t> ToPcm16(const Clip& c) {
  const std::size_t frames = c.Frames();
  const auto count = static_cast<std::size_t>(c.ChannelCount());
  std::vector<std::int16_t> out(frames * count);
  for (std::size_t i = 0; i < frames; ++i) {
    for (std::size_t ch = 0; ch < count; ++ch) {
      const double v = std::clamp(static_cast<double>(c.channels[ch][i]), -1.0, 1.0);
      // Scaling by 32767 keeps the range symmetric: -1.0 becomes -32767, and -32768 is never
      // produced.
      out[i * count + ch] = static_cast<std::int16_t>(std::lround(v * 32767.0));
    }
  }
  return out;
}

}  // namespace soundgen
