// Interface sounds: the button click, coins, the lucky wheel, the race countdown, stars,
// the clock and heartbeat loops, match-up, the progress count, unlocks and checkpoints.
// Short, bright and pitched in the same key (E major) so they sit together.

#include "tools/soundgen/instruments.h"
#include "tools/soundgen/kit.h"
#include "tools/soundgen/recipes.h"

#include <cmath>

namespace soundgen {

namespace {

// A soft square-ish beep: a sine with a touch of its third harmonic.
Signal Beep(double hz, double seconds, double tau) {
  Signal out(Samples(seconds));
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double v = std::sin(kTwoPi * hz * t) + 0.22 * std::sin(kTwoPi * 3.0 * hz * t);
    out[i] = static_cast<float>(v * Percussive(t, 0.003, tau));
  }
  FadeOut(out, 0.01);
  return out;
}

Signal Ding(double hz, double decaySeconds, Rng& rng, float velocity = 0.9f) {
  return Bell(3.5, decaySeconds)(hz, 0.05, velocity, rng);
}

// Sparkles: tiny high bells scattered over a span.
void AddSparkle(Signal& dst, int count, double start, double spread, Rng& rng) {
  AddGrains(dst, count, start, spread, 1.0, 0.3,
            [](Rng& g, int) { return Bell(1.41, 0.08)(g.Range(3000.0, 6000.0), 0.02, 0.5f, g); }, rng);
}

// A wooden clock tick: a bright body and a dull knock.
Signal ClockClick(double hz, Rng& rng) {
  return Modal({{hz, 0.008, 1.0}, {hz * 1.46, 0.005, 0.6}, {hz * 0.32, 0.015, 0.5}}, Strike(0.0008, 8000.0, rng), 0.06);
}

}  // namespace

Clip ButtonClick(RecipeContext& ctx) {
  Signal out(Samples(0.07), 0.0f);
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    phase += (900.0 + 900.0 * Decay(t, 0.008)) / kRate;
    out[i] = static_cast<float>(std::sin(kTwoPi * phase) * Percussive(t, 0.0006, 0.012));
  }
  AddAt(out, ShapedNoise(0.01, Biquad::HighPass(4000.0), [](double t) { return Percussive(t, 0.0002, 0.0015); }, ctx.rng), 0, 0.4f);
  return Clip::Mono(std::move(out));
}

Clip CoinPing(RecipeContext& ctx) {
  // The classic two-step pickup: B5 then a ringing E6.
  Signal out(Samples(0.6), 0.0f);
  Osc a(Wave::Square, 0.0, 0.5), b(Wave::Square, 0.0, 0.5);
  Biquad lp = Biquad::LowPass(6000.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    double v = t < 0.07 ? a.Next(MidiToHz(83)) * 0.5 : b.Next(MidiToHz(88)) * 0.5 * Decay(t - 0.07, 0.14);
    if (t < 0.003) v *= t / 0.003;
    out[i] = lp.Process(static_cast<float>(v));
  }
  AddAt(out, Ding(MidiToHz(88), 0.3, ctx.rng, 0.5f), Samples(0.07), 0.35f);
  return Clip::Mono(std::move(out));
}

Clip CoinCounting(RecipeContext& ctx) {
  // 0.6 s loop of six coin ticks 0.1 s apart, climbing E6 G#6 B6 and back.
  const std::size_t n = Samples(0.6);
  Signal out(n, 0.0f);
  static constexpr int kNotes[] = {88, 92, 95, 88, 92, 95};
  for (int k = 0; k < 6; ++k) {
    Signal tick = Bell(2.0, 0.05)(MidiToHz(kNotes[k]), 0.02, k % 3 == 0 ? 1.0f : 0.75f, ctx.rng);
    AddAt(tick, ShapedNoise(0.004, Biquad::HighPass(6000.0), [](double t) { return Decay(t, 0.001); }, ctx.rng), 0, 0.3f);
    AddWrapped(out, tick, static_cast<long>(Samples(0.005 + 0.1 * k)), 1.0f);
  }
  return Clip::Mono(std::move(out));
}

Clip LotteryWheel(RecipeContext& ctx) {
  // The spin starts 0.7 s after the sound and turns ten times in 2 s, slowing as it goes:
  // one click per segment (eight a turn), so clicks follow the wheel's out-easing.
  const double seconds = 3.0;
  Signal out(Samples(seconds), 0.0f);
  const Curve swoosh({{0.0, 300.0}, {0.7, 1800.0}, {1.3, 700.0}}, Curve::Shape::Exponential);
  AddAt(out, SweptNoise(1.3, [&](double t) { return swoosh.At(t); }, 1.5, [](double t) { return Percussive(t, 0.5, 0.3) * 0.5; }, ctx.rng), 0, 1.0f);
  const int clicks = 80;
  int done = 0;
  for (double t = 0.0; t < 2.0; t += 0.0005) {
    const double x = t / 2.0;
    const double turned = (1.0 - std::pow(1.0 - x, 3.0)) * clicks;
    while (done < static_cast<int>(turned)) {
      ++done;
      const double speed = 3.0 * std::pow(1.0 - x, 2.0);  // the ease's slope
      const auto level = static_cast<float>(0.45 + 0.55 * std::min(1.0, 1.0 - 0.5 * speed / 3.0));
      AddAt(out, ClockClick(2400.0 * ctx.rng.Range(0.97, 1.03), ctx.rng), Samples(0.7 + t), level);
    }
  }
  AddAt(out, Ding(MidiToHz(88), 0.35, ctx.rng), Samples(2.72), 0.6f);
  return Clip::Mono(std::move(out));
}

Clip StartCountdown(RecipeContext&) {
  // "3", "2", "1" a second apart, then "GO" an octave up: the panel's own timing.
  Signal out(Samples(3.75), 0.0f);
  for (int k = 0; k < 3; ++k) AddAt(out, Beep(880.0, 0.25, 0.07), Samples(0.005 + k), 0.7f);
  Signal go = Beep(1760.0, 0.7, 0.22);
  AddAt(go, Beep(1318.5, 0.7, 0.22), 0, 0.6f);
  AddAt(out, go, Samples(3.005), 0.9f);
  return Clip::Mono(std::move(out));
}

Clip StarChime(RecipeContext& ctx) {
  Signal out(Samples(1.1), 0.0f);
  AddAt(out, Ding(MidiToHz(91), 0.5, ctx.rng), 0, 0.8f);   // G6
  AddAt(out, Ding(MidiToHz(96), 0.4, ctx.rng), Samples(0.03), 0.45f);  // C7
  AddSparkle(out, 10, 0.04, 0.5, ctx.rng);
  Signal left = out, right(out.size(), 0.0f);
  AddReverb(out, left, right, {0.5, 0.4, 0.15}, false);
  return Clip::Mono(std::move(left));
}

Clip ClockTick(RecipeContext& ctx) {
  // Tick-tock: one second a pair, or twice as fast when time runs short.
  const bool hurried = ctx.variant == 1;
  const double seconds = hurried ? 0.5 : 1.0;
  Signal out(Samples(seconds), 0.0f);
  AddWrapped(out, ClockClick(hurried ? 3200.0 : 2800.0, ctx.rng), static_cast<long>(Samples(0.005)), 1.0f);
  AddWrapped(out, ClockClick(hurried ? 2400.0 : 2000.0, ctx.rng), static_cast<long>(Samples(0.005 + seconds / 2)), 0.8f);
  return Clip::Mono(std::move(out));
}

Clip Heartbeat(RecipeContext& ctx) {
  // Lub-dub: 67 beats a minute resting, 120 racing.
  const bool racing = ctx.variant == 1;
  const double seconds = racing ? 0.5 : 0.9;
  Signal out(Samples(seconds), 0.0f);
  AddWrapped(out, Thump(0.25, 110.0, 55.0, 0.03, 0.06), static_cast<long>(Samples(0.01)), 1.0f);
  AddWrapped(out, Thump(0.2, 120.0, 65.0, 0.02, 0.05), static_cast<long>(Samples(racing ? 0.2 : 0.31)), 0.7f);
  // Heard through the chest: driven a little so its overtones carry on small speakers.
  SoftClip(out, 3.0f);
  ApplyCircular(out, Biquad::LowPass(600.0));
  return Clip::Mono(std::move(out));
}

Clip MatchSuccess(RecipeContext& ctx) {
  Signal out(Samples(0.75), 0.0f);
  double phase = 0.0;
  for (std::size_t i = 0; i < Samples(0.05); ++i) {
    const double t = TimeOf(i);
    phase += (600.0 * std::pow(2.0, t / 0.04)) / kRate;
    out[i] += static_cast<float>(std::sin(kTwoPi * phase) * Percussive(t, 0.002, 0.02) * 0.5);
  }
  AddAt(out, Ding(MidiToHz(93), 0.4, ctx.rng), Samples(0.04), 0.8f);   // A6
  AddAt(out, Ding(MidiToHz(100), 0.3, ctx.rng), Samples(0.04), 0.35f); // E7
  return Clip::Mono(std::move(out));
}

Clip CountJump(RecipeContext& ctx) {
  // The progress count runs 2 s: twenty blips climbing, the last one rings.
  Signal out(Samples(2.3), 0.0f);
  for (int k = 0; k < 20; ++k) {
    const double hz = 700.0 * std::pow(2.0, k / 19.0);
    AddAt(out, Beep(hz, 0.06, 0.018), Samples(0.005 + 0.1 * k), 0.5f + 0.02f * k);
  }
  AddAt(out, Ding(1400.0, 0.25, ctx.rng), Samples(1.905), 0.6f);
  return Clip::Mono(std::move(out));
}

Clip Unlock(RecipeContext& ctx) {
  Signal out(Samples(1.7), 0.0f);
  // The lock: a click and a heavier clack.
  AddAt(out, Modal({{2200.0, 0.01, 1.0}, {3500.0, 0.006, 0.5}}, Strike(0.0008, 9000.0, ctx.rng), 0.06), Samples(0.002), 0.6f);
  AddAt(out, Modal({{900.0, 0.02, 1.0}, {1700.0, 0.012, 0.6}}, Strike(0.0015, 6000.0, ctx.rng), 0.1), Samples(0.06), 0.7f);
  // Then the reward: E major climbing to the octave, and a shimmer.
  static constexpr int kArp[] = {88, 92, 95, 100};
  for (int k = 0; k < 4; ++k) AddAt(out, Ding(MidiToHz(kArp[k]), 0.45, ctx.rng), Samples(0.12 + 0.08 * k), 0.6f);
  AddSparkle(out, 14, 0.4, 0.8, ctx.rng);
  Signal left = out, right(out.size(), 0.0f);
  AddReverb(out, left, right, {0.6, 0.4, 0.18}, false);
  return Clip::Mono(std::move(left));
}

Clip CheckPoint(RecipeContext& ctx) {
  Signal out(Samples(1.2), 0.0f);
  AddAt(out, Ding(MidiToHz(88), 0.45, ctx.rng), 0, 0.7f);              // E6
  AddAt(out, Ding(MidiToHz(95), 0.55, ctx.rng), Samples(0.12), 0.8f);  // B6
  const Curve centre({{0.0, 800.0}, {0.25, 5000.0}, {0.6, 2000.0}}, Curve::Shape::Exponential);
  AddAt(out, SweptNoise(0.6, [&](double t) { return centre.At(t); }, 1.2, [](double t) { return Percussive(t, 0.15, 0.12) * 0.25; }, ctx.rng), 0, 1.0f);
  Signal left = out, right(out.size(), 0.0f);
  AddReverb(out, left, right, {0.5, 0.4, 0.15}, false);
  return Clip::Mono(std::move(left));
}

}  // namespace soundgen
