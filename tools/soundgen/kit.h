#pragma once

// Building blocks shared by the recipes: modal resonators for struck objects, thumps,
// noise bursts, grain clouds, bubbles, and the firing-pulse engine model. Every block but
// Strike (an excitation) returns a peak of 1, so the gains in a recipe are plain ratios.

#include "tools/soundgen/buffer.h"
#include "tools/soundgen/synth.h"

#include <functional>
#include <vector>

namespace soundgen {

/// One resonance of a struck object.
struct Mode {
  double hz;
  double tau;   ///< decay time constant, s
  double gain;
};

/// Rings `modes` with `excitation` (each mode a two-pole resonator), `seconds` long.
Signal Modal(const std::vector<Mode>& modes, const Signal& excitation, double seconds);
/// A mallet or knuckle: a short noise burst, low-passed at `brightnessHz`.
Signal Strike(double seconds, double brightnessHz, Rng& rng);

/// A sine whose pitch falls from `startHz` to `endHz` (time constant `pitchTau`) while its
/// level decays with `ampTau`: kicks, landings, booms.
Signal Thump(double seconds, double startHz, double endHz, double pitchTau, double ampTau);

/// White noise through `filter`, shaped by `envelope(t)`.
Signal ShapedNoise(double seconds, Biquad filter, const std::function<double(double)>& envelope, Rng& rng);

/// Noise through a band-pass whose centre follows `centreHz(t)`.
Signal SweptNoise(double seconds, const std::function<double(double)>& centreHz, double q,
                  const std::function<double(double)>& envelope, Rng& rng, bool pink = false);

/// A cloud of `count` grains: grain k starts at `start + spread × u^skew` (u uniform, so a
/// skew above 1 crowds them to the front) and is made by `grain(rng, k)`, scaled by a level
/// that falls from 1 to `endLevel` across the cloud.
void AddGrains(Signal& dst, int count, double start, double spread, double skew, double endLevel,
               const std::function<Signal(Rng&, int)>& grain, Rng& rng);

/// A tiny resonant click (gravel, crackle): a damped sine at `hz`.
Signal Tick(double hz, double tau, Rng& rng);
/// An air bubble: a sine whose pitch rises as it dies away (Minnaert resonance).
Signal Bubble(double hz, double tau);

/// The firing model of a combustion engine. `rate(t)` is firings per second; each firing
/// is a pressure pulse plus a burst of combustion noise, with random variation in level
/// and timing ("roughness"). The pulse train is then coloured by the exhaust resonances.
struct EngineModel {
  std::function<double(double)> rate;        ///< firings per second
  std::function<double(double)> level;       ///< 0..1 throttle/load
  double pulseTau = 0.004;                   ///< s: how long each pressure pulse rings
  double noiseAmount = 0.25;
  float pulseAmount = 0.4f;                  ///< the bare pressure pulses
  float bodyAmount = 0.8f;                   ///< the exhaust resonances they ring
  /// Small speakers cannot move air down there; the ear rebuilds the fundamental anyway.
  double highPassHz = 60.0;
  double levelJitter = 0.12;                 ///< relative, per firing
  double timingJitter = 0.01;                ///< fraction of a period, per firing
  std::vector<double> pattern{0.0};          ///< firing offsets within one cycle (fractions)
  std::vector<Mode> exhaust{{110.0, 0.02, 1.0}, {340.0, 0.012, 0.6}, {900.0, 0.006, 0.3}};
  double brightnessHz = 4000.0;
};

/// Renders `seconds` of the engine; `loop` wraps everything around so the result repeats.
/// For a loop the caller picks rates that put a whole number of cycles into it.
Signal RenderEngine(const EngineModel& model, double seconds, bool loop, Rng& rng);

}  // namespace soundgen
