#pragma once

// Measurements for judging generated sound without hearing it: levels, edges, loop seams,
// spectra, spectral flatness and periodicity.

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <vector>

namespace soundgen_test {

using Samples = std::vector<double>;

inline double PeakOf(const Samples& s) {
  double p = 0.0;
  for (double x : s) p = std::max(p, std::abs(x));
  return p;
}

inline double Dbfs(double linear) { return linear > 0.0 ? 20.0 * std::log10(linear) : -400.0; }

inline double MeanOf(const Samples& s) {
  double sum = 0.0;
  for (double x : s) sum += x;
  return s.empty() ? 0.0 : sum / static_cast<double>(s.size());
}

inline double RmsOf(const Samples& s) {
  double sum = 0.0;
  for (double x : s) sum += x * x;
  return s.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(s.size()));
}

/// The q-quantile (0..1) of |values|.
inline double Quantile(std::vector<double> values, double q) {
  if (values.empty()) return 0.0;
  for (double& v : values) v = std::abs(v);
  const auto k = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(k), values.end());
  return values[k];
}

/// How a loop's seam compares with the rest of it: the step from the last sample to the
/// first, and the change of slope across the seam, each divided by the 99.9th percentile
/// of the same quantity inside the loop. Values near or below 1 are inaudible.
struct Seam {
  double step = 0.0;
  double bend = 0.0;
};
inline Seam SeamOf(const Samples& s) {
  const std::size_t n = s.size();
  std::vector<double> d1(n - 1), d2(n - 2);
  for (std::size_t i = 0; i + 1 < n; ++i) d1[i] = s[i + 1] - s[i];
  for (std::size_t i = 0; i + 2 < n; ++i) d2[i] = s[i + 2] - 2 * s[i + 1] + s[i];
  const double step = s[0] - s[n - 1];
  // Two second differences straddle the seam.
  const double bendA = s[0] - 2 * s[n - 1] + s[n - 2];
  const double bendB = s[1] - 2 * s[0] + s[n - 1];
  const double refStep = std::max(Quantile(d1, 0.999), 1e-9);
  const double refBend = std::max(Quantile(d2, 0.999), 1e-9);
  return {std::abs(step) / refStep, std::max(std::abs(bendA), std::abs(bendB)) / refBend};
}

/// In-place radix-2 FFT; the size must be a power of two.
inline void Fft(std::vector<std::complex<double>>& a) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double ang = -2.0 * 3.14159265358979323846 / static_cast<double>(len);
    const std::complex<double> wl(std::cos(ang), std::sin(ang));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> w(1.0);
      for (std::size_t j = 0; j < len / 2; ++j) {
        const auto u = a[i + j];
        const auto v = a[i + j + len / 2] * w;
        a[i + j] = u + v;
        a[i + j + len / 2] = u - v;
        w *= wl;
      }
    }
  }
}

/// Power spectrum of a Hann-windowed frame of `size` (a power of two) starting at `start`.
inline std::vector<double> PowerSpectrum(const Samples& s, std::size_t start, std::size_t size) {
  std::vector<std::complex<double>> a(size);
  for (std::size_t i = 0; i < size; ++i) {
    const double w = 0.5 - 0.5 * std::cos(2.0 * 3.14159265358979323846 * static_cast<double>(i) / static_cast<double>(size));
    a[i] = start + i < s.size() ? s[start + i] * w : 0.0;
  }
  Fft(a);
  std::vector<double> p(size / 2);
  for (std::size_t k = 0; k < p.size(); ++k) p[k] = std::norm(a[k]);
  return p;
}

/// Mean spectral flatness (geometric over arithmetic mean of power) between `lowHz` and
/// `highHz`, over frames of 4096 that carry sound: about 0.5 for white noise, near 0 for
/// tones. Frames quieter than 1/100 of the loudest frame are skipped.
inline double SpectralFlatness(const Samples& s, int rate, double lowHz, double highHz) {
  const std::size_t size = 4096;
  std::vector<double> flatness, energy;
  for (std::size_t start = 0; start + size <= s.size(); start += size / 2) {
    const auto p = PowerSpectrum(s, start, size);
    const auto lo = static_cast<std::size_t>(lowHz * size / rate);
    const auto hi = std::min(p.size() - 1, static_cast<std::size_t>(highHz * size / rate));
    double logSum = 0.0, sum = 0.0;
    for (std::size_t k = lo; k <= hi; ++k) {
      logSum += std::log(p[k] + 1e-20);
      sum += p[k];
    }
    const double count = static_cast<double>(hi - lo + 1);
    flatness.push_back(std::exp(logSum / count) / (sum / count + 1e-30));
    energy.push_back(sum);
  }
  if (flatness.empty()) return 1.0;
  const double loudest = *std::max_element(energy.begin(), energy.end());
  double total = 0.0;
  int frames = 0;
  for (std::size_t i = 0; i < flatness.size(); ++i) {
    if (energy[i] >= loudest * 0.01) {
      total += flatness[i];
      ++frames;
    }
  }
  return frames ? total / frames : 1.0;
}

/// Normalised autocorrelation of `s` at `lag` (1 = identical after the shift).
inline double Autocorrelation(const Samples& s, std::size_t lag) {
  double num = 0.0, a = 0.0, b = 0.0;
  for (std::size_t i = 0; i + lag < s.size(); ++i) {
    num += s[i] * s[i + lag];
    a += s[i] * s[i];
    b += s[i + lag] * s[i + lag];
  }
  return num / std::sqrt(a * b + 1e-30);
}

/// The lag in [minLag, maxLag] with the highest autocorrelation, and that value.
struct Period {
  std::size_t lag = 0;
  double correlation = -1.0;
};
inline Period StrongestPeriod(const Samples& s, std::size_t minLag, std::size_t maxLag) {
  Period best;
  for (std::size_t lag = minLag; lag <= maxLag; ++lag) {
    const double r = Autocorrelation(s, lag);
    if (r > best.correlation) best = {lag, r};
  }
  return best;
}

/// The strongest repeat in [minLag, maxLag], or a whole fraction of it when that repeats
/// about as well: whatever repeats every period also repeats every two.
inline Period FundamentalPeriod(const Samples& s, std::size_t minLag, std::size_t maxLag) {
  const Period p = StrongestPeriod(s, minLag, maxLag);
  for (std::size_t d : {3u, 2u}) {
    if (p.lag / d < minLag + 3) continue;
    const Period part = StrongestPeriod(s, p.lag / d - 3, p.lag / d + 3);
    if (part.correlation > p.correlation - 0.1) return part;
  }
  return p;
}

/// The fundamental of the most clearly voiced 40 ms of a voice (among its louder parts),
/// by autocorrelation over 70-700 Hz.
inline Period VoicedPeriod(const Samples& s, int rate) {
  const std::size_t win = static_cast<std::size_t>(rate) * 4 / 100;
  const double loud = RmsOf(s) * 0.5;
  const auto minLag = static_cast<std::size_t>(rate / 700), maxLag = static_cast<std::size_t>(rate / 70);
  Period best;
  for (std::size_t i = 0; i + win <= s.size(); i += win / 2) {
    const Samples w(s.begin() + static_cast<long>(i), s.begin() + static_cast<long>(i + win));
    if (RmsOf(w) < loud) continue;
    const Period p = FundamentalPeriod(w, minLag, maxLag);
    if (p.correlation > best.correlation) best = p;
  }
  return best;
}

/// Share of the energy between `lowHz` and `highHz`, over the whole signal.
inline double BandShare(const Samples& s, int rate, double lowHz, double highHz) {
  const std::size_t size = 4096;
  double band = 0.0, total = 0.0;
  for (std::size_t start = 0; start < s.size(); start += size) {
    const auto p = PowerSpectrum(s, start, size);
    for (std::size_t k = 1; k < p.size(); ++k) {
      const double hz = static_cast<double>(k) * rate / size;
      total += p[k];
      if (hz >= lowHz && hz < highHz) band += p[k];
    }
  }
  return total > 0.0 ? band / total : 0.0;
}

}  // namespace soundgen_test
