/*
 * Renders the sounds that recipes are built from, along two main routes: noise or a sine shaped by
 * an envelope, and an excitation that rings a set of resonators. RenderEngine joins both, laying
 * out firing pulses and noise bursts and then colouring them. Modal, ShapedNoise, SweptNoise and
 * RenderEngine scale their result to a peak of 1 as the last step, because filter gain varies with
 * the settings. Random draws come from the caller's generator, so their order affects the result.
 */
#include "tools/soundgen/kit.h"

#include <algorithm>
#include <cmath>

namespace soundgen {

namespace {

// Two-pole resonator whose impulse response is a unit-amplitude damped sine.
class Resonator {
 public:
  Resonator(double hz, double tau, double gain) {
    // The clamp keeps the pitch below half the sample rate, above which it would fold back to a
    // wrong frequency.
    const double w = kTwoPi * std::clamp(hz, 10.0, kRate * 0.45) / kRate;
    // r is the loss per sample, reaching 1/e after tau seconds. The floor on tau avoids a division
    // by zero, and r stays below 1, so the ringing dies out.
    const double r = std::exp(-1.0 / (std::max(tau, 1e-4) * kRate));
    a1_ = 2.0 * r * std::cos(w);
    a2_ = -r * r;
    // The recursion alone would ring with amplitude 1 / sin(w); this factor cancels that, so gain
    // means the same at any pitch.
    b0_ = gain * std::sin(w);
  }
  float Process(float x) {
    const double y = b0_ * x + a1_ * y1_ + a2_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return static_cast<float>(y);
  }

 private:
  double a1_, a2_, b0_;
  double y1_ = 0.0, y2_ = 0.0;
};

Signal RingModes(const std::vector<Mode>& modes, const Signal& in, bool circular) {
  Signal out(in.size(), 0.0f);
  for (const Mode& m : modes) {
    Resonator r(m.hz, m.tau, m.gain);
    if (circular && !in.empty()) {
      // After 12 time constants the start-up error is about e^-12, or 6 millionths.
      const std::size_t warm = Samples(m.tau * 12.0);
      // The warm-up ends exactly on the last sample, so the real pass follows on from it. With 100
      // samples and warm = 250 it starts at 50, goes round, and finishes at 99.
      for (std::size_t i = 0; i < warm; ++i) r.Process(in[(in.size() - warm % in.size() + i) % in.size()]);
    }
    for (std::size_t i = 0; i < in.size(); ++i) out[i] += r.Process(in[i]);
  }
  return out;
}

}  // namespace

namespace {
void ToUnitPeak(Signal& s) {
  const float p = Peak(s);
  // Silence is left as it is, since there is no peak to divide by.
  if (p > 0.0f) Scale(s, 1.0f / p);
}
}  // namespace

Signal Modal(const std::vector<Mode>& modes, const Signal& excitation, double seconds) {
  // An excitation longer than `seconds` lengthens the result, so the copy below always fits.
  Signal in(std::max(Samples(seconds), excitation.size()), 0.0f);
  std::copy(excitation.begin(), excitation.end(), in.begin());
  Signal out = RingModes(modes, in, false);
  FadeOut(out, std::min(0.01, seconds / 4));
  ToUnitPeak(out);
  return out;
}

Signal Strike(double seconds, double brightnessHz, Rng& rng) {
  // With a single sample the window would be sin(0) = 0 and the strike silent.
  Signal out(std::max<std::size_t>(2, Samples(seconds)));
  OnePole lp(brightnessHz);
  const double n = static_cast<double>(out.size());
  for (std::size_t i = 0; i < out.size(); ++i) {
    // A half-sine contact: the object is pressed and released.
    const double w = std::sin(kPi * static_cast<double>(i) / n);
    out[i] = lp.Process(rng.White()) * static_cast<float>(w);
  }
  return out;
}

Signal Thump(double seconds, double startHz, double endHz, double pitchTau, double ampTau) {
  Signal out(Samples(seconds));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double f = endHz + (startHz - endHz) * Decay(t, pitchTau);
    phase += f / kRate;
    out[i] = static_cast<float>(std::sin(kTwoPi * phase) * Percussive(t, 0.0015, ampTau));
  }
  FadeOut(out, std::min(0.02, seconds / 4));
  return out;
}

Signal ShapedNoise(double seconds, Biquad filter, const std::function<double(double)>& envelope, Rng& rng) {
  Signal out(Samples(seconds));
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] = filter.Process(rng.White()) * static_cast<float>(envelope(TimeOf(i)));
  }
  ToUnitPeak(out);
  return out;
}

Signal SweptNoise(double seconds, const std::function<double(double)>& centreHz, double q,
                  const std::function<double(double)>& envelope, Rng& rng, bool pink) {
  Signal out(Samples(seconds));
  Biquad bp;
  PinkNoise pn;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    // Changing only the coefficients keeps the filter's memory, so the sweep runs on smoothly
    // between updates.
    if (i % 16 == 0) bp.Set(Biquad::Type::BandPass, centreHz(t), q);
    const float src = pink ? pn.Next(rng) * 3.0f : rng.White();
    out[i] = bp.Process(src) * static_cast<float>(envelope(t));
  }
  ToUnitPeak(out);
  return out;
}

void AddGrains(Signal& dst, int count, double start, double spread, double skew, double endLevel,
               const std::function<Signal(Rng&, int)>& grain, Rng& rng) {
  for (int k = 0; k < count; ++k) {
    // With skew 2, a draw of 0.5 gives u = 0.25; start 0.1 and spread 0.4 place the grain at 0.2
    // s, and an endLevel of 0.2 makes its level 0.8. Grains are not made in time order, so k says
    // nothing about position.
    const double u = std::pow(rng.Uniform(), skew);
    const double at = start + spread * u;
    const double level = 1.0 + (endLevel - 1.0) * u;
    Signal g = grain(rng, k);
    AddAt(dst, g, static_cast<long>(Samples(at)), static_cast<float>(level));
  }
}

Signal Tick(double hz, double tau, Rng& rng) {
  // Six time constants leave about 0.25% of the level, and the 2 extra samples keep a tiny tau
  // from giving an empty buffer.
  Signal out(Samples(tau * 6.0) + 2);
  const double phase = rng.Uniform();
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    out[i] = static_cast<float>(std::sin(kTwoPi * (hz * t + phase)) * Percussive(t, 0.0002, tau));
  }
  FadeOut(out, std::min(0.002, tau));
  return out;
}

Signal Bubble(double hz, double tau) {
  Signal out(Samples(tau * 6.0));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    // The pitch climbs steadily, from hz to 1.9 times hz after two time constants.
    phase += hz * (1.0 + 0.9 * t / (tau * 2.0)) / kRate;
    out[i] = static_cast<float>(std::sin(kTwoPi * phase) * Percussive(t, 0.0008, tau));
  }
  FadeOut(out, std::min(0.003, tau));
  return out;
}

Signal RenderEngine(const EngineModel& model, double seconds, bool loop, Rng& rng) {
  const std::size_t n = Samples(seconds);
  Signal pulses(n, 0.0f), noise(n, 0.0f);
  // One firing: a fast-rising, slower-falling pressure bump.
  const std::size_t pulseLen = Samples(model.pulseTau * 7.0);
  Signal pulse(pulseLen);
  for (std::size_t i = 0; i < pulseLen; ++i) {
    const double t = TimeOf(i);
    // The difference of two decays starts at 0 and peaks after about 0.36 pulseTau, 1.4 ms for 4
    // ms, so a pulse begins without a click.
    pulse[i] = static_cast<float>(Decay(t, model.pulseTau) - Decay(t, model.pulseTau / 6.0));
  }
  FadeOut(pulse, model.pulseTau);
  const std::size_t burstLen = Samples(0.012);

  double phase = 0.0;  // cycles
  std::size_t nextFiring = 0;
  const auto firingsPerCycle = model.pattern.size();
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    const double inc = model.rate(t) / kRate;
    // The pattern needs at least one entry. With {0, 0.5}, once the firing at 0.5 is done the next
    // target is 0, already behind the phase, so the line below moves it to 1.0.
    double target = std::floor(phase) + model.pattern[nextFiring];
    if (target < phase) target += 1.0;
    if (phase + inc > target) {
      const double period = kRate / std::max(model.rate(t), 1.0);
      // Jitter moves only where the pulse lands, not the phase, so timing errors never add up. The
      // clamp limits it to 2.5 times timingJitter, 2.5% of a period by default.
      const double jitter = std::clamp(rng.Gauss(), -2.5, 2.5) * model.timingJitter * period;
      const long at = static_cast<long>(i) + std::lround(jitter);
      const double level = model.level(t) * std::max(0.2, 1.0 + model.levelJitter * rng.Gauss());
      // In a multi-cylinder cycle the cylinders differ a little, which gives the cycle its lope.
      const double lumpy = (nextFiring % 2 == 0) ? 1.0 : 0.85;
      // In a loop, a pulse that runs past the end continues at the start, which keeps the seam
      // intact.
      if (loop) AddWrapped(pulses, pulse, at, static_cast<float>(level * lumpy));
      else AddAt(pulses, pulse, at, static_cast<float>(level * lumpy));
      Signal burst(burstLen);
      for (std::size_t k = 0; k < burstLen; ++k) burst[k] = rng.White() * static_cast<float>(Decay(TimeOf(k), 0.003));
      const auto g = static_cast<float>(level * model.noiseAmount);
      if (loop) AddWrapped(noise, burst, at, g);
      else AddAt(noise, burst, at, g);
      nextFiring = (nextFiring + 1) % firingsPerCycle;
    }
    phase += inc;
  }

  Signal body = RingModes(model.exhaust, pulses, loop);
  Biquad noiseBand = Biquad::BandPass(1800.0, 0.7);
  loop ? ApplyCircular(noise, noiseBand) : Apply(noise, noiseBand);
  Signal out(n);
  // Matches the peak of the resonances to that of the pulses, so pulseAmount and bodyAmount
  // compare directly however strongly the modes ring. The floor avoids dividing by zero when
  // nothing rings.
  const float bodyGain = static_cast<float>(Peak(pulses) / std::max(1e-6f, Peak(body)));
  for (std::size_t i = 0; i < n; ++i) out[i] = model.pulseAmount * pulses[i] + model.bodyAmount * bodyGain * body[i] + noise[i];
  Biquad hp = Biquad::HighPass(model.highPassHz);
  loop ? ApplyCircular(out, hp) : Apply(out, hp);
  // Two passes double the slope from 12 to 24 dB per octave.
  for (int k = 0; k < 2; ++k) {
    Biquad lp = Biquad::LowPass(model.brightnessHz, 0.6);
    loop ? ApplyCircular(out, lp) : Apply(out, lp);
  }
  ToUnitPeak(out);
  return out;
}

}  // namespace soundgen
