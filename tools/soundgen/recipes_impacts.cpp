// Level objects: explosions, impacts on wood, metal, water and barrels, falling stone,
// machinery, the lift, the finish truck, the fire ring, boost pads, springs and wood piles.

#include "tools/soundgen/kit.h"
#include "tools/soundgen/recipes.h"

#include <cmath>

namespace soundgen {

namespace {

// Builds one clip per level event by layering short synthetic sounds. The small helpers return
// either resonant modes for a struck body or a buffer of scattered grains; each recipe then opens
// a buffer, writes or mixes its layers at given times and gains, and hands the result over as a
// clip. Explosion is the one stereo recipe. Randomness comes from the context's generator, so
// adding, removing or reordering draws changes the layers that come after them. MachineLoop must
// join end to start, so it is built from whole periods and wrapped mixing instead of fades.
std::vector<Mode> Plank(double f) {
  return {{f, 0.06, 1.0}, {f * 2.3, 0.035, 0.6}, {f * 3.9, 0.02, 0.4}, {f * 5.6, 0.012, 0.25}};
}

// The ratios are not whole multiples, which makes the ring metallic, and each is detuned by up to
// 1.5 %. Higher modes die sooner and start weaker: for f = 210 and length = 1.2, mode k = 2 gets
// about 390.6 Hz, 1.2 / 1.7 = 0.71 s and weight 1 / 1.6 = 0.625. A call takes ten draws from rng.
std::vector<Mode> Plate(double f, double length, Rng& rng) {
  static constexpr double kRatios[] = {1.0, 1.42, 1.86, 2.45, 3.01, 3.72, 4.43, 5.2, 6.1, 7.3};
  std::vector<Mode> modes;
  for (int k = 0; k < 10; ++k) {
    modes.push_back({f * kRatios[k] * rng.Range(0.985, 1.015), length / (1.0 + 0.35 * k), 1.0 / (1.0 + 0.3 * k)});
  }
  return modes;
}

// Grains begin 0.02 s into the returned buffer, so a caller that mixes it in later shifts that
// start too: Explosion places it at 0.25 s and the debris starts from about 0.27 s.
Signal Gravel(double seconds, int count, double spread, Rng& rng) {
  Signal out(Samples(seconds), 0.0f);
  AddGrains(out, count, 0.02, spread, 1.6, 0.15,
            [](Rng& g, int) { return Tick(g.Range(900.0, 4500.0), g.Range(0.002, 0.007), g); }, rng);
  return out;
}

Signal Crackle(double seconds, int count, double start, double spread, Rng& rng) {
  Signal out(Samples(seconds), 0.0f);
  AddGrains(out, count, start, spread, 1.2, 0.2,
            [](Rng& g, int) {
              const double len = g.Range(0.0005, 0.002);
              // The decay is tied to the drawn length, a third of it, so a 1.5 ms snap fades with
              // 0.5 ms and long and short grains keep the same shape.
              return ShapedNoise(len, Biquad::HighPass(2000.0), [len](double t) { return Percussive(t, 0.0001, len / 3); }, g);
            },
            rng);
  return out;
}

}  // namespace

Clip Explosion(RecipeContext& ctx) {
  const double seconds = 3.0;
  Clip out = Clip::Silent(2, Samples(seconds));
  for (int ch = 0; ch < 2; ++ch) {
    // Each channel draws from its own fork, numbered 1 and 2, so the noise and debris differ
    // between left and right and sound wide. Thump takes no generator, so the low end is the same
    // in both and stays centred.
    Rng r = ctx.rng.Fork(static_cast<std::uint64_t>(ch) + 1);
    Signal& s = out.channels[static_cast<std::size_t>(ch)];
    // The crack of the blast front.
    AddAt(s, ShapedNoise(0.02, Biquad::HighPass(800.0), [](double t) { return Percussive(t, 0.0003, 0.004); }, r), 0, 0.8f);
    // The fireball: noise whose brightness collapses as it rolls away.
    const Curve cutoff({{0.0, 5000.0}, {0.05, 2500.0}, {0.4, 600.0}, {2.5, 120.0}}, Curve::Shape::Exponential);
    Biquad lp;
    BrownNoise brown;
    for (std::size_t i = 0; i < s.size(); ++i) {
      const double t = TimeOf(i);
      // Coefficients are refreshed every 16 samples to save work, which is fine enough for a
      // smooth sweep. The test also holds at i = 0, so the filter is set up before it processes
      // its first sample.
      if (i % 16 == 0) lp.Set(Biquad::Type::LowPass, cutoff.At(t), 0.9);
      // A fast decay gives the punch and a slower, weaker one the rolling tail; the weights add up
      // to 1.
      const double env = 0.7 * Percussive(t, 0.003, 0.35) + 0.3 * Percussive(t, 0.003, 0.9);
      s[i] += lp.Process(0.6f * r.White() + 2.0f * brown.Next(r)) * static_cast<float>(env * 1.6);
    }
    // Pressure in the chest.
    AddAt(s, Thump(1.5, 120.0, 50.0, 0.06, 0.45), 0, 0.5f);
    // Debris raining down, spread across the field.
    AddAt(s, Gravel(seconds, 30, 1.8, r), Samples(0.25), 0.25f);
  }
  // The reverb is fed the average of both channels, so 0.4 and 0.2 give 0.3. This has to be taken
  // before AddReverb, which is given the same channels as its outputs.
  Signal send = out.channels[0];
  for (std::size_t i = 0; i < send.size(); ++i) send[i] = 0.5f * (send[i] + out.channels[1][i]);
  AddReverb(send, out.channels[0], out.channels[1], {0.8, 0.5, 0.3}, false);
  // Dividing by the channel's own peak makes the drive independent of how loud the layers summed:
  // the peak reaches 1 / 0.6, about 1.67, going into the clipper. The channel must not be silent,
  // since its peak is the divisor.
  for (auto& ch : out.channels) SoftClip(ch, 1.0f / (0.6f * Peak(ch)));
  return out;
}

Clip ImpactWood(RecipeContext& ctx) {
  Signal out(Samples(0.9), 0.0f);
  // The three tables are read in step: later boards are higher and quieter, so the hit sounds like
  // something breaking into smaller pieces.
  const double times[] = {0.0, 0.04, 0.11};
  const double pitches[] = {140.0, 190.0, 260.0};
  const float levels[] = {1.0f, 0.7f, 0.5f};
  for (int k = 0; k < 3; ++k) {
    // Plank scales all its partials from one frequency, so the 5 % variation shifts a whole board,
    // 133 to 147 Hz for the first, without changing its character.
    Signal hit = Modal(Plank(pitches[k] * ctx.rng.Range(0.95, 1.05)), Strike(0.004, 2500.0, ctx.rng), 0.5);
    AddAt(out, hit, Samples(times[k]), levels[k]);
  }
  // Splinters.
  AddAt(out, Crackle(0.9, 25, 0.02, 0.3, ctx.rng), 0, 0.5f);
  AddAt(out, Thump(0.3, 160.0, 90.0, 0.02, 0.07), 0, 0.6f);
  return Clip::Mono(std::move(out));
}

Clip ImpactMetal(RecipeContext& ctx) {
  Signal out(Samples(1.7), 0.0f);
  const auto plate = Plate(210.0, 1.2, ctx.rng);
  // The strike is shorter and brighter than the one used for wood, 1.5 ms and 8000 against 4 ms
  // and 2500, so the upper plate modes are excited as well.
  AddAt(out, Modal(plate, Strike(0.0015, 8000.0, ctx.rng), 1.7), 0, 1.0f);
  // It rattles once on its mount.
  AddAt(out, Modal(Plate(330.0, 0.4, ctx.rng), Strike(0.001, 9000.0, ctx.rng), 0.8), Samples(0.08), 0.4f);
  AddAt(out, Thump(0.15, 240.0, 130.0, 0.01, 0.03), 0, 0.5f);
  return Clip::Mono(std::move(out));
}

Clip ImpactWater(RecipeContext& ctx) {
  Signal out(Samples(1.2), 0.0f);
  // The noise band rises quickly to 1800 Hz as the splash opens, then sinks as the water settles.
  const Curve centre({{0.0, 300.0}, {0.07, 1800.0}, {0.6, 600.0}}, Curve::Shape::Exponential);
  AddAt(out, SweptNoise(1.0, [&](double t) { return centre.At(t); }, 0.9, [](double t) { return Percussive(t, 0.015, 0.22); }, ctx.rng), 0, 1.0f);
  AddAt(out, Thump(0.3, 140.0, 70.0, 0.02, 0.06), 0, 0.5f);
  auto bubble = [](double lo, double hi, double tauLo, double tauHi, float level) {
    // The inner lambda copies the ranges because they are parameters of the outer call and are
    // gone once it returns; capturing them by reference would leave it reading dead variables.
    return [=](Rng& g, int) {
      Signal b = Bubble(g.Range(lo, hi), g.Range(tauLo, tauHi));
      Scale(b, level);
      return b;
    };
  };
  // These low bubbles start in the span from 0.04 to 0.64 s; the higher, quieter drops begin at
  // 0.3 s, so the two groups overlap.
  AddGrains(out, 30, 0.04, 0.6, 1.3, 0.3, bubble(350.0, 1300.0, 0.01, 0.03, 0.35f), ctx.rng);
  // Drops falling back.
  AddGrains(out, 14, 0.3, 0.7, 1.0, 0.4, bubble(1500.0, 3000.0, 0.004, 0.01, 0.25f), ctx.rng);
  return Clip::Mono(std::move(out));
}

Clip ImpactWoodBarrel(RecipeContext& ctx) {
  Signal out(Samples(0.95), 0.0f);
  // Staves, the hollow inside, and a faint ring from the iron hoops.
  const std::vector<Mode> barrel{{110.0, 0.12, 1.0}, {380.0, 0.05, 0.6}, {620.0, 0.035, 0.45},
                                 {910.0, 0.025, 0.3}, {1320.0, 0.15, 0.08}, {2110.0, 0.12, 0.05}};
  const double times[] = {0.0, 0.18, 0.32};
  const float levels[] = {1.0f, 0.5f, 0.25f};
  // One body is struck three times with a fresh strike each time. The gaps shrink from 0.18 to
  // 0.14 s as the level halves, like a bouncing barrel, and the last 0.6 s ring ends at 0.92 s,
  // inside the clip.
  for (int k = 0; k < 3; ++k) AddAt(out, Modal(barrel, Strike(0.004, 2500.0, ctx.rng), 0.6), Samples(times[k]), levels[k]);
  return Clip::Mono(std::move(out));
}

Clip StoneDown(RecipeContext& ctx) {
  Signal out(Samples(1.3), 0.0f);
  AddAt(out, Thump(0.9, 90.0, 45.0, 0.05, 0.25), 0, 1.0f);
  for (int k = 0; k < 3; ++k) {
    const double f = ctx.rng.Range(550.0, 900.0);
    // The first chip lands at 0 because k multiplies the delay. The next two fall at 20 to 60 ms
    // and 40 to 120 ms, drawn separately, so they can coincide or swap order.
    AddAt(out, Modal({{f, 0.03, 1.0}, {f * 2.1, 0.02, 0.5}, {f * 3.4, 0.01, 0.3}}, Strike(0.002, 4000.0, ctx.rng), 0.2),
          Samples(k * ctx.rng.Range(0.02, 0.06)), 0.5f);
  }
  AddAt(out, Gravel(1.3, 60, 0.8, ctx.rng), 0, 0.4f);
  BrownNoise brown;
  Biquad lp = Biquad::LowPass(200.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    out[i] += lp.Process(brown.Next(ctx.rng)) * static_cast<float>(Percussive(TimeOf(i), 0.01, 0.4) * 1.5);
  }
  return Clip::Mono(std::move(out));
}

Clip RotatingDevice(RecipeContext& ctx) {
  // Short on purpose: turning icons start it again every frame while they turn.
  const double seconds = 0.9;
  Signal out(Samples(seconds), 0.0f);
  // The level reaches zero exactly at the clip's end, so a restart or a natural finish does not
  // cut off a sounding hum.
  const Curve env({{0.0, 0.0}, {0.05, 1.0}, {0.65, 1.0}, {seconds, 0.0}});
  Osc hum(Wave::Saw);
  Biquad humLp = Biquad::LowPass(600.0);
  Biquad grind = Biquad::BandPass(350.0, 2.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    // Swings the grinding noise between 0.2 and 1.0 fourteen times a second, the same rate as the
    // ratchet clicks below. The first crest is at about 0.018 s, so clicks starting at 0.02 s sit
    // on the crests; change both rates together.
    const double teeth = 0.6 + 0.4 * std::sin(kTwoPi * 14.0 * t);
    const double v = 0.35 * humLp.Process(hum.Next(95.0)) + 0.8 * grind.Process(ctx.rng.White()) * teeth;
    out[i] = static_cast<float>(v * env.At(t));
  }
  // The ratchet: one metal click per tooth.
  for (double t = 0.02; t < seconds - 0.1; t += 1.0 / 14.0) {
    AddAt(out, Modal({{2600.0, 0.006, 1.0}, {3900.0, 0.004, 0.6}}, Strike(0.0008, 9000.0, ctx.rng), 0.04), Samples(t),
          static_cast<float>(0.5 * env.At(t)));
  }
  return Clip::Mono(std::move(out));
}

Clip LiftUp(RecipeContext& ctx) {
  const double seconds = 2.3;
  Signal out(Samples(seconds), 0.0f);
  // Each call draws a new plate and strike, so the starting and stopping clunks are related but
  // not identical.
  const auto clunk = [&] { return Modal(Plate(180.0, 0.15, ctx.rng), Strike(0.003, 3000.0, ctx.rng), 0.4); };
  AddAt(out, clunk(), 0, 0.8f);
  // Hydraulic pump: a motor that labours harder as the load rises, and the oil's hiss.
  const Curve hz({{0.0, 110.0}, {0.3, 140.0}, {2.0, 155.0}});
  // The pump fades out by 2.05 s, just after the second clunk at 2.02 s, so the clunk covers the
  // moment it stops.
  const Curve env({{0.0, 0.0}, {0.12, 1.0}, {1.9, 1.0}, {2.05, 0.0}});
  Osc motor(Wave::Saw), whine(Wave::Sine);
  Biquad lp = Biquad::LowPass(900.0, 1.0);
  Biquad hiss = Biquad::HighPass(3000.0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    const double f = hz.At(t);
    // The whine follows the motor at eight times its frequency, from 880 Hz at the start to 1240
    // Hz under full load.
    const double v = 0.5 * lp.Process(motor.Next(f)) + 0.08 * whine.Next(f * 8.0) + 0.08 * hiss.Process(ctx.rng.White());
    out[i] += static_cast<float>(v * env.At(t));
  }
  AddAt(out, clunk(), Samples(2.02), 0.9f);
  return Clip::Mono(std::move(out));
}

Clip TruckDriveOff(RecipeContext& ctx) {
  const double seconds = 3.3;
  Signal out(Samples(seconds), 0.0f);
  // Air brakes let go.
  AddAt(out, ShapedNoise(0.6, Biquad::BandPass(4000.0, 0.8), [](double t) { return Percussive(t, 0.005, 0.15); }, ctx.rng), 0, 0.6f);
  // A diesel pulls away through its gears.
  EngineModel diesel;
  // The fall from 30 to 22 between 1.2 and 1.5 s is the gear change; the rate then climbs again in
  // the next gear.
  const Curve rate({{0.0, 18.0}, {1.2, 30.0}, {1.5, 22.0}, {3.3, 33.0}});
  const Curve level({{0.0, 0.0}, {0.3, 1.0}, {2.2, 0.9}, {3.3, 0.5}});
  // The curves are captured by value, so the model does not depend on the lifetime of these
  // locals.
  diesel.rate = [rate](double t) { return rate.At(t); };
  diesel.level = [level](double t) { return level.At(t); };
  diesel.pattern = {0.0, 0.25, 0.5, 0.75};
  diesel.pulseTau = 0.006;
  diesel.exhaust = {{80.0, 0.04, 1.0}, {200.0, 0.02, 0.6}, {520.0, 0.01, 0.3}};
  diesel.brightnessHz = 2500.0;
  diesel.levelJitter = 0.15;
  Rng er = ctx.rng.Fork(1);
  Signal engine = RenderEngine(diesel, seconds, false, er);
  // It drives off: the sound closes down as it goes.
  Biquad away;
  const Curve cutoff({{0.0, 3000.0}, {2.0, 2500.0}, {3.3, 700.0}}, Curve::Shape::Exponential);
  for (std::size_t i = 0; i < engine.size(); ++i) {
    // Curve times here count from the start of the engine's own buffer. It is mixed in 0.15 s
    // late, so the gear change at 1.2 s is heard at 1.35 s.
    if (i % 16 == 0) away.Set(Biquad::Type::LowPass, cutoff.At(TimeOf(i)));
    engine[i] = away.Process(engine[i]);
  }
  AddAt(out, engine, Samples(0.15), 1.0f);
  return Clip::Mono(std::move(out));
}

Clip FireRing(RecipeContext& ctx) {
  const double seconds = 1.3;
  Signal out(Samples(seconds), 0.0f);
  const Curve centre({{0.0, 300.0}, {0.35, 2500.0}, {1.3, 600.0}}, Curve::Shape::Exponential);
  const Curve env({{0.0, 0.0}, {0.25, 1.0}, {0.5, 0.8}, {1.3, 0.0}});
  AddAt(out, SweptNoise(seconds, [&](double t) { return centre.At(t); }, 0.8, [&](double t) { return env.At(t); }, ctx.rng, true), 0, 1.0f);
  BrownNoise brown;
  Biquad lp = Biquad::LowPass(150.0);
  // The rumble uses the same envelope as the rushing air above, so both swell to 0.25 s and fade
  // out together.
  for (std::size_t i = 0; i < out.size(); ++i) out[i] += lp.Process(brown.Next(ctx.rng)) * static_cast<float>(env.At(TimeOf(i)) * 1.2);
  AddAt(out, Crackle(seconds, 40, 0.05, 1.1, ctx.rng), 0, 0.6f);
  return Clip::Mono(std::move(out));
}

Clip SpeedPad(RecipeContext& ctx) {
  const double seconds = 0.9;
  Signal out(Samples(seconds), 0.0f);
  // A rising electric zap over a rush of air.
  const Curve hz({{0.0, 200.0}, {0.35, 1600.0}, {0.9, 1800.0}}, Curve::Shape::Exponential);
  const Curve env({{0.0, 0.0}, {0.02, 1.0}, {0.35, 0.8}, {0.9, 0.0}});
  Osc zap(Wave::Saw);
  Biquad bp;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    // The band sits an octave above the oscillator and moves with it, from 400 to 3600 Hz, so the
    // zap keeps its tone while its pitch rises.
    if (i % 16 == 0) bp.Set(Biquad::Type::BandPass, hz.At(t) * 2.0, 2.0);
    // Assigns instead of adding, so this loop must stay ahead of the air layer mixed in below.
    out[i] = bp.Process(zap.Next(hz.At(t))) * static_cast<float>(env.At(t) * 1.4);
  }
  const Curve centre({{0.0, 500.0}, {0.3, 4000.0}, {0.9, 1500.0}}, Curve::Shape::Exponential);
  AddAt(out, SweptNoise(seconds, [&](double t) { return centre.At(t); }, 1.0, [&](double t) { return env.At(t) * 0.7; }, ctx.rng), 0, 1.0f);
  return Clip::Mono(std::move(out));
}

Clip Spring(RecipeContext& ctx) {
  const double seconds = 0.8;
  Signal out(Samples(seconds));
  double phase = 0.0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    // The coil wobbles the pitch while it settles a little higher.
    const double f = 320.0 * (1.0 + 0.2 * t) * (1.0 + 0.35 * std::sin(kTwoPi * 14.0 * t) * Decay(t, 0.25));
    // Phase is accumulated in cycles because f changes on every sample; computing sin(2π·f·t)
    // directly would turn each change of f into a phase jump that grows with t.
    phase += f / kRate;
    out[i] = static_cast<float>(std::sin(kTwoPi * phase) * Percussive(t, 0.002, 0.25));
  }
  AddAt(out, Modal({{1900.0, 0.1, 1.0}, {2750.0, 0.06, 0.5}}, Strike(0.001, 8000.0, ctx.rng), 0.5), 0, 0.3f);
  return Clip::Mono(std::move(out));
}

Clip WoodPileCollapse(RecipeContext& ctx) {
  const double seconds = 2.3;
  Signal out(Samples(seconds), 0.0f);
  // The pile creaks, gives, and the logs tumble one after another.
  const Curve creakHz({{0.0, 150.0}, {0.25, 110.0}});
  Osc creak(Wave::Saw);
  Biquad body = Biquad::BandPass(700.0, 3.0);
  for (std::size_t i = 0; i < Samples(0.28); ++i) {
    const double t = TimeOf(i);
    // Opens and closes the creak 31 times a second, giving the stutter of wood that sticks and
    // slips.
    const double stick = 0.5 + 0.5 * std::sin(kTwoPi * 31.0 * t);
    out[i] += body.Process(creak.Next(creakHz.At(t) * (1.0 + 0.02 * ctx.rng.Gauss()))) *
              static_cast<float>(stick * Percussive(t, 0.05, 0.15) * 1.5);
  }
  double t = 0.25;
  // Knock k is scaled by 0.85^k and a random 0.6 to 1.0, so the tenth is at roughly 0.14 to 0.23.
  for (int k = 0; k < 10; ++k) {
    const double f = ctx.rng.Range(120.0, 260.0);
    const auto level = static_cast<float>(std::pow(0.85, k) * ctx.rng.Range(0.6, 1.0));
    AddAt(out, Modal(Plank(f), Strike(0.005, 2000.0, ctx.rng), 0.5), Samples(t), level);
    AddAt(out, Thump(0.25, 140.0, 70.0, 0.02, 0.06), Samples(t), level * 0.5f);
    // Gaps of 0.06 to 0.22 s put the tenth log between 0.79 and 2.23 s, so each one starts inside
    // the 2.3 s clip. More logs or wider gaps need a longer clip.
    t += ctx.rng.Range(0.06, 0.22);
  }
  BrownNoise brown;
  Biquad lp = Biquad::LowPass(300.0);
  // Starts where the first log falls, which also keeps the time given to Percussive from going
  // negative.
  for (std::size_t i = Samples(0.25); i < out.size(); ++i) {
    out[i] += lp.Process(brown.Next(ctx.rng)) * static_cast<float>(Percussive(TimeOf(i) - 0.25, 0.1, 0.5) * 0.4);
  }
  return Clip::Mono(std::move(out));
}

Clip MachineLoop(RecipeContext& ctx) {
  // 2 s loop: a 100 Hz motor (200 cycles) and gear clatter at 8 Hz (16 teeth).
  const double seconds = 2.0;
  const std::size_t n = Samples(seconds);
  Signal out(n, 0.0f);
  for (std::size_t i = 0; i < n; ++i) {
    const double t = TimeOf(i);
    // Partials at 100, 200 and 300 Hz complete 200, 400 and 600 cycles in 2 s, so the wave meets
    // itself at the seam. A new partial has to be a multiple of 0.5 Hz.
    const double hum = std::sin(kTwoPi * 100.0 * t) + 0.5 * std::sin(kTwoPi * 200.0 * t) + 0.25 * std::sin(kTwoPi * 300.0 * t);
    out[i] = static_cast<float>(0.3 * hum);
  }
  Signal hiss(n);
  for (auto& x : hiss) x = ctx.rng.White();
  // The noise is filtered as a ring, since a plain pass would start from an empty filter and leave
  // a step at the loop point.
  ApplyCircular(hiss, Biquad::BandPass(2500.0, 0.7));
  AddAt(out, hiss, 0, 0.08f);
  for (int k = 0; k < 16; ++k) {
    Signal click = Modal({{1700.0 * ctx.rng.Range(0.95, 1.05), 0.01, 1.0}, {2900.0, 0.006, 0.5}},
                         Strike(0.001, 7000.0, ctx.rng), 0.06);
    // Dividing by 8.0 keeps the fraction. Clicks fall every 0.125 s, the last at 1.875 s, so the
    // gap across the seam equals the others.
    AddWrapped(out, click, static_cast<long>(Samples(k / 8.0)), 0.5f);
  }
  return Clip::Mono(std::move(out));
}

}  // namespace soundgen
