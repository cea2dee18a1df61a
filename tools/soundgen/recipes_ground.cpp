// Landings on the five grounds of the level groups, and the bike touching wood or metal.
// Each landing is the same three layers — the tyre and suspension thump, a clunk of the
// frame, and the ground's own texture — so the families differ in texture and weight.
// Variants differ in seed, weight and pitch.

#include "tools/soundgen/kit.h"
#include "tools/soundgen/recipes.h"

#include <cmath>

namespace soundgen {

namespace {

// Heavier variants land lower and louder.
struct Weight {
  double pitch;
  double texture;
};
Weight WeightOf(int variant) {
  static constexpr Weight kWeights[] = {{1.0, 1.0}, {0.88, 1.25}, {1.12, 0.8}};
  return kWeights[variant % 3];
}

Signal Landing(double seconds, double thumpHz, double thumpGain, double clunkGain, Rng& rng) {
  Signal out(Samples(seconds), 0.0f);
  AddAt(out, Thump(0.35, thumpHz * 2.0, thumpHz, 0.02, 0.09), 0, static_cast<float>(thumpGain));
  Signal clunk = Modal({{210.0 * rng.Range(0.9, 1.1), 0.03, 1.0}, {520.0 * rng.Range(0.9, 1.1), 0.02, 0.6}},
                       Strike(0.002, 3000.0, rng), 0.15);
  AddAt(out, clunk, Samples(0.004), static_cast<float>(clunkGain));
  return out;
}

Signal NoiseGrain(Rng& g, double minSeconds, double maxSeconds, double lowHz, double highHz, double q) {
  const double len = g.Range(minSeconds, maxSeconds);
  const double centre = g.Range(lowHz, highHz);
  return ShapedNoise(len, Biquad::BandPass(centre, q), [len](double t) { return Percussive(t, len * 0.15, len * 0.3); }, g);
}

}  // namespace

Clip GroundGrass(RecipeContext& ctx) {
  const Weight w = WeightOf(ctx.variant);
  Signal out = Landing(0.55, 75.0 * w.pitch, 1.0, 0.3, ctx.rng);
  // Blades brushing the tyre and the rider's boots.
  Signal rustle(out.size(), 0.0f);
  AddGrains(rustle, static_cast<int>(40 * w.texture), 0.01, 0.3, 1.8, 0.25,
            [](Rng& g, int) { return NoiseGrain(g, 0.008, 0.028, 2500.0, 5500.0, 1.5); }, ctx.rng);
  AddAt(out, rustle, 0, static_cast<float>(0.45 * w.texture));
  return Clip::Mono(std::move(out));
}

Clip GroundSnow(RecipeContext& ctx) {
  const Weight w = WeightOf(ctx.variant);
  Signal out = Landing(0.6, 65.0 * w.pitch, 0.7, 0.15, ctx.rng);
  Apply(out, Biquad::LowPass(900.0));
  // Crystals collapsing: many very short grains, squeaky and dense.
  Signal crunch(out.size(), 0.0f);
  AddGrains(crunch, static_cast<int>(150 * w.texture), 0.0, 0.36, 1.4, 0.2,
            [](Rng& g, int) { return NoiseGrain(g, 0.002, 0.006, 1200.0, 3500.0, 2.5); }, ctx.rng);
  AddAt(out, crunch, 0, static_cast<float>(0.6 * w.texture));
  // The soft "pff" of powder thrown up.
  AddAt(out, ShapedNoise(0.3, Biquad::LowPass(1500.0), [](double t) { return Percussive(t, 0.01, 0.08); }, ctx.rng),
        0, 0.25f);
  Apply(out, Biquad::LowPass(6500.0));
  return Clip::Mono(std::move(out));
}

Clip GroundSand(RecipeContext& ctx) {
  const Weight w = WeightOf(ctx.variant);
  Signal out = Landing(0.65, 70.0 * w.pitch, 0.8, 0.2, ctx.rng);
  // A spray of sand: hiss with a grainy flutter, then single grains pattering down.
  Signal spray(out.size());
  Biquad lp = Biquad::LowPass(3500.0), hp = Biquad::HighPass(600.0);
  OnePole flutterSmooth(300.0);
  float flutter = 1.0f;
  for (std::size_t i = 0; i < spray.size(); ++i) {
    if (i % 130 == 0) flutter = static_cast<float>(ctx.rng.Range(0.35, 1.0));
    const double env = Percussive(TimeOf(i), 0.004, 0.15);
    spray[i] = hp.Process(lp.Process(ctx.rng.White())) * flutterSmooth.Process(flutter) * static_cast<float>(env);
  }
  AddAt(out, spray, 0, static_cast<float>(0.5 * w.texture));
  AddGrains(out, static_cast<int>(30 * w.texture), 0.1, 0.42, 1.0, 0.4,
            [](Rng& g, int) { return Tick(g.Range(4000.0, 8000.0), 0.0006, g); }, ctx.rng);
  return Clip::Mono(std::move(out));
}

Clip GroundVolcanic(RecipeContext& ctx) {
  const Weight w = WeightOf(ctx.variant);
  Signal out = Landing(0.65, 55.0 * w.pitch, 1.0, 0.35, ctx.rng);
  // Loose pumice and basalt: sharp little stone clicks and a few bigger knocks.
  AddGrains(out, static_cast<int>(70 * w.texture), 0.005, 0.35, 1.5, 0.2,
            [](Rng& g, int) {
              Signal t = Tick(g.Range(1200.0, 5000.0), g.Range(0.002, 0.006), g);
              Scale(t, 0.5f);
              return t;
            },
            ctx.rng);
  AddGrains(out, 4, 0.01, 0.3, 1.0, 0.5,
            [](Rng& g, int) {
              const double f = g.Range(500.0, 1100.0);
              return Modal({{f, g.Range(0.015, 0.03), 1.0}, {f * 2.3, 0.01, 0.5}}, Strike(0.0015, 5000.0, g), 0.12);
            },
            ctx.rng);
  // Gravel sliding away.
  AddAt(out, ShapedNoise(0.4, Biquad::BandPass(800.0, 0.7), [](double t) { return Percussive(t, 0.02, 0.12); }, ctx.rng),
        0, static_cast<float>(0.35 * w.texture));
  return Clip::Mono(std::move(out));
}

Clip GroundBeach(RecipeContext& ctx) {
  const Weight w = WeightOf(ctx.variant);
  Signal out = Landing(0.75, 80.0 * w.pitch, 0.7, 0.15, ctx.rng);
  // Wet sand and shallow water: a splash that opens and closes, then bubbles.
  const Curve centre({{0.0, 600.0}, {0.08, 2200.0}, {0.5, 900.0}}, Curve::Shape::Exponential);
  AddAt(out, SweptNoise(0.7, [&](double t) { return centre.At(t); }, 1.0, [](double t) { return Percussive(t, 0.01, 0.18); }, ctx.rng),
        0, static_cast<float>(0.9 * w.texture));
  AddGrains(out, static_cast<int>(14 * w.texture), 0.05, 0.45, 1.2, 0.4,
            [](Rng& g, int) {
              Signal b = Bubble(g.Range(400.0, 1400.0), g.Range(0.008, 0.025));
              Scale(b, 0.3f);
              return b;
            },
            ctx.rng);
  return Clip::Mono(std::move(out));
}

Clip WoodTouch(RecipeContext& ctx) {
  const double f = 180.0 + 40.0 * ctx.variant + ctx.rng.Range(-10.0, 10.0);
  const std::vector<Mode> plank{{f, 0.05, 1.0}, {f * 2.3, 0.03, 0.6}, {f * 3.9, 0.02, 0.4}, {f * 5.6, 0.012, 0.25}};
  Signal out = Modal(plank, Strike(0.003, 3000.0, ctx.rng), 0.4);
  // A small bounce: the wheel taps a second time.
  Signal bounce = Modal(plank, Strike(0.002, 2500.0, ctx.rng), 0.25);
  AddAt(out, bounce, Samples(ctx.rng.Range(0.03, 0.06)), 0.3f);
  return Clip::Mono(std::move(out));
}

Clip MetalTouch(RecipeContext& ctx) {
  const double f = 320.0 + 70.0 * ctx.variant + ctx.rng.Range(-15.0, 15.0);
  // Plate modes: inharmonic, long, the highest dying first.
  static constexpr double kRatios[] = {1.0, 1.58, 2.37, 3.14, 4.21, 5.43, 6.9};
  static constexpr double kTaus[] = {0.6, 0.45, 0.35, 0.25, 0.18, 0.12, 0.08};
  std::vector<Mode> plate;
  for (int k = 0; k < 7; ++k) plate.push_back({f * kRatios[k] * ctx.rng.Range(0.98, 1.02), kTaus[k], 1.0 / (1.0 + 0.4 * k)});
  Signal out = Modal(plate, Strike(0.001, 9000.0, ctx.rng), 1.1);
  AddAt(out, Thump(0.08, 200.0, 120.0, 0.01, 0.02), 0, 0.5f);
  return Clip::Mono(std::move(out));
}

}  // namespace soundgen
