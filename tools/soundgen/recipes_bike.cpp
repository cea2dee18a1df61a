// The bike: drive and idle loops, the ignition, brake and boost.
//
// The drive loop is played with its pitch between 1 and 2 as the motor speeds up, so it is
// recorded low (a 45 Hz firing rate, about 5400 rpm on a single) and kept free of content
// above ~5 kHz that would turn shrill an octave up.

#include "tools/soundgen/kit.h"
#include "tools/soundgen/recipes.h"

#include <cmath>

namespace soundgen {

namespace {

constexpr double kEngineLoopSeconds = 2.0;  // 88200 samples

EngineModel DriveModel(int variant) {
  EngineModel m;
  if (variant == 0) {
    // Single cylinder: 980 samples a firing, 90 firings in the loop.
    m.rate = [](double) { return 45.0; };
    m.pattern = {0.0};
    m.exhaust = {{250.0, 0.015, 0.4}, {520.0, 0.012, 1.0}, {1300.0, 0.006, 0.9}, {2400.0, 0.003, 0.5}};
    m.brightnessHz = 4000.0;
  } else {
    // V-twin: two firings close together, then a gap, 36 cycles a second (72 in the loop).
    m.rate = [](double) { return 36.0; };
    m.pattern = {0.0, 0.4};
    m.exhaust = {{210.0, 0.02, 0.5}, {430.0, 0.014, 1.0}, {1050.0, 0.007, 0.8}, {2100.0, 0.003, 0.4}};
    m.brightnessHz = 3400.0;
  }
  m.level = [](double) { return 1.0; };
  m.pulseTau = 0.0006;
  m.highPassHz = 90.0;
  m.noiseAmount = 0.8;
  m.levelJitter = 0.14;
  m.timingJitter = 0.006;
  return m;
}

}  // namespace

Clip EngineDrive(RecipeContext& ctx) {
  Signal s = RenderEngine(DriveModel(ctx.variant), kEngineLoopSeconds, true, ctx.rng);
  // Intake roar under the pulses: band-limited noise pumped by the same firing rate.
  Rng noiseRng = ctx.rng.Fork(7);
  const double rate = ctx.variant == 0 ? 45.0 : 36.0;
  Signal roar(s.size());
  for (std::size_t i = 0; i < roar.size(); ++i) {
    const double pump = 0.6 + 0.4 * std::sin(kTwoPi * rate * TimeOf(i));
    roar[i] = noiseRng.White() * static_cast<float>(pump);
  }
  ApplyCircular(roar, Biquad::BandPass(700.0, 0.9));
  AddAt(s, roar, 0, 0.12f);
  SoftClip(s, 1.0f / (Peak(s) * 0.7f));
  return Clip::Mono(std::move(s));
}

Clip EngineIdle(RecipeContext& ctx) {
  EngineModel m = DriveModel(ctx.variant);
  // Idle: 25 Hz (1764 samples, 50 firings in the loop), looser and softer.
  const double rate = ctx.variant == 0 ? 25.0 : 20.0;
  m.rate = [rate](double) { return rate; };
  m.pulseTau = 0.0015;
  m.levelJitter = 0.15;
  m.timingJitter = 0.004;
  m.noiseAmount = 0.4;
  m.brightnessHz = 2500.0;
  m.highPassHz = 70.0;
  Signal s = RenderEngine(m, kEngineLoopSeconds, true, ctx.rng);
  return Clip::Mono(std::move(s));
}

Clip EngineIgnition(RecipeContext& ctx) {
  const double seconds = 2.3;
  const bool doubleBlip = ctx.variant == 1;
  const double catchAt = doubleBlip ? 0.55 : 0.7;
  Signal out(Samples(seconds), 0.0f);

  // Key turned: the starter solenoid clacks.
  Rng r = ctx.rng.Fork(1);
  Signal clack = Modal({{1800.0, 0.01, 0.6}, {3100.0, 0.006, 0.4}, {620.0, 0.02, 0.5}}, Strike(0.0015, 6000.0, r), 0.08);
  AddAt(out, clack, Samples(0.01), 0.5f);

  // Starter motor: a geared whine that spins up, loaded by each compression.
  const double crankStart = 0.08;
  Osc whine(Wave::Saw), gear(Wave::Sine);
  Biquad whineBand = Biquad::BandPass(900.0, 1.5);
  for (std::size_t i = Samples(crankStart); i < Samples(catchAt + 0.12); ++i) {
    const double t = TimeOf(i) - crankStart;
    const double spin = std::min(1.0, t / 0.15);
    const double compression = 0.65 + 0.35 * std::sin(kTwoPi * (9.0 + 4.0 * t) * t);
    const double fade = Curve({{0.0, 1.0}, {catchAt - crankStart, 1.0}, {catchAt - crankStart + 0.12, 0.0}}).At(t);
    const double f = (60.0 + 50.0 * spin) * compression;
    const double v = 0.5 * whineBand.Process(whine.Next(f * 6.0)) + 0.25 * gear.Next(f * 11.0);
    out[i] += static_cast<float>(v * spin * fade * 0.6);
  }
  EngineModel cranking;
  cranking.rate = [](double t) { return 8.0 + 6.0 * t; };
  cranking.level = [catchAt](double t) { return t < 0.1 || t > catchAt ? 0.0 : 0.45; };
  cranking.pulseTau = 0.003;
  cranking.noiseAmount = 0.05;
  Rng crankRng = ctx.rng.Fork(2);
  AddAt(out, RenderEngine(cranking, catchAt + 0.1, false, crankRng), 0, 0.8f);

  // It catches, revs and settles to idle.
  EngineModel running = DriveModel(0);
  const Curve rate = doubleBlip ? Curve({{0.0, 14.0}, {0.2, 62.0}, {0.45, 34.0}, {0.6, 70.0}, {0.8, 28.0}, {0.95, 25.0}})
                                : Curve({{0.0, 14.0}, {0.28, 68.0}, {0.6, 30.0}, {0.8, 25.0}});
  const Curve level = doubleBlip ? Curve({{0.0, 0.3}, {0.15, 1.0}, {0.45, 0.6}, {0.6, 1.0}, {1.0, 0.55}})
                                 : Curve({{0.0, 0.3}, {0.2, 1.0}, {0.8, 0.55}});
  running.rate = [rate](double t) { return rate.At(t); };
  running.level = [level](double t) { return level.At(t); };
  running.levelJitter = 0.14;
  running.timingJitter = 0.004;
  Rng runRng = ctx.rng.Fork(3);
  Signal run = RenderEngine(running, seconds - catchAt, false, runRng);
  FadeOut(run, 0.35);
  AddAt(out, run, static_cast<long>(Samples(catchAt)), 1.0f);
  return Clip::Mono(std::move(out));
}

Clip BrakeSqueal(RecipeContext& ctx) {
  // 1.2 s loop. Every periodic part has a whole number of cycles in it: the squeal (2300 or
  // 1850 Hz), its vibrato (5 or 7.5 Hz) and the judder (25 Hz).
  const double seconds = 1.2;
  const std::size_t n = Samples(seconds);
  const bool alt = ctx.variant == 1;
  const double f = alt ? 1850.0 : 2300.0;
  const double vib = alt ? 7.5 : 5.0;
  const double depth = alt ? 30.0 : 22.0;
  Rng wob = ctx.rng.Fork(1);
  const auto swell = PeriodicWobble(n, alt ? 6 : 4, wob);
  const auto grit = PeriodicWobble(n, 24, wob);
  Signal squeal(n), skid(n);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    const double phase = kTwoPi * f * t - (depth / vib) * std::cos(kTwoPi * vib * t);
    const double judder = alt ? 0.8 + 0.2 * std::sin(kTwoPi * 25.0 * t) : 1.0;
    const double tone = std::sin(phase) + 0.3 * std::sin(2.0 * phase) + 0.1 * std::sin(3.0 * phase);
    squeal[i] = static_cast<float>(tone * (0.6 + 0.4 * swell[i]) * judder);
    skid[i] = ctx.rng.White() * static_cast<float>(0.8 + 0.2 * grit[i]);
  }
  Signal skidLow = skid;
  ApplyCircular(skid, Biquad::BandPass(2600.0, 2.0));
  ApplyCircular(skidLow, Biquad::BandPass(1100.0, 0.8));
  Signal out(n, 0.0f);
  AddAt(out, squeal, 0, alt ? 0.25f : 0.35f);
  AddAt(out, skid, 0, 0.5f);
  AddAt(out, skidLow, 0, alt ? 0.7f : 0.5f);
  return Clip::Mono(std::move(out));
}

Clip GasWhoosh(RecipeContext& ctx) {
  const bool flame = ctx.variant == 1;
  const double seconds = flame ? 1.2 : 1.45;
  Signal out(Samples(seconds), 0.0f);
  Rng r = ctx.rng.Fork(1);
  if (!flame) {
    // Turbo boost: air rushing through a widening band, a rising whistle, a blow-off at the end.
    const Curve centre({{0.0, 400.0}, {0.5, 2600.0}, {1.45, 900.0}}, Curve::Shape::Exponential);
    const Curve env({{0.0, 0.0}, {0.08, 1.0}, {0.6, 0.9}, {1.45, 0.0}});
    AddAt(out, SweptNoise(seconds, [&](double t) { return centre.At(t); }, 1.2, [&](double t) { return env.At(t); }, r, true), 0, 1.0f);
    const Curve whistleHz({{0.0, 1800.0}, {0.6, 4200.0}, {1.45, 3800.0}}, Curve::Shape::Exponential);
    const Curve whistleAmp({{0.0, 0.0}, {0.5, 0.16}, {0.9, 0.08}, {1.3, 0.0}});
    double phase = 0.0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = TimeOf(i);
      phase += whistleHz.At(t) / kRate;
      out[i] += static_cast<float>(std::sin(kTwoPi * phase) * whistleAmp.At(t));
    }
    Signal blowOff = ShapedNoise(0.3, Biquad::HighPass(2500.0), [](double t) { return Percussive(t, 0.01, 0.07); }, r);
    AddAt(out, blowOff, Samples(0.95), 0.5f);
  } else {
    // Afterburner: a deep roar that swells, with the crackle of unburnt fuel.
    const Curve env({{0.0, 0.0}, {0.06, 1.0}, {0.5, 0.8}, {1.2, 0.0}});
    BrownNoise brown;
    Biquad lp = Biquad::LowPass(900.0, 0.8);
    for (std::size_t i = 0; i < out.size(); ++i) {
      out[i] += lp.Process(brown.Next(r)) * static_cast<float>(env.At(TimeOf(i)) * 0.8);
    }
    const Curve centre({{0.0, 300.0}, {0.3, 1800.0}, {1.2, 500.0}}, Curve::Shape::Exponential);
    AddAt(out, SweptNoise(seconds, [&](double t) { return centre.At(t); }, 0.9, [&](double t) { return env.At(t) * 0.6; }, r), 0, 1.0f);
    AddGrains(out, 45, 0.05, 0.9, 1.3, 0.3, [](Rng& g, int) { return Tick(g.Range(1500.0, 4500.0), g.Range(0.0006, 0.0018), g); }, r);
  }
  // The engine revs under it.
  EngineModel rev = DriveModel(0);
  const Curve rate({{0.0, 48.0}, {0.35, 85.0}, {seconds, 70.0}});
  const Curve level({{0.0, 0.0}, {0.1, 0.5}, {seconds * 0.7, 0.4}, {seconds, 0.0}});
  rev.rate = [rate](double t) { return rate.At(t); };
  rev.level = [level](double t) { return level.At(t); };
  Rng revRng = ctx.rng.Fork(2);
  AddAt(out, RenderEngine(rev, seconds, false, revRng), 0, 0.5f);
  return Clip::Mono(std::move(out));
}

}  // namespace soundgen
