// The finish: fireworks, the salute cannons, the crowd, and the win and game-over jingles.
// These are stereo: they are heard as a scene around the player.

#include "tools/soundgen/instruments.h"
#include "tools/soundgen/kit.h"
#include "tools/soundgen/recipes.h"
#include "tools/soundgen/voice.h"

#include <cmath>

namespace soundgen {

namespace {

// Builds the stereo clips for the end of a ride in two ways. Fireworks, Salute and Cheer start
// from a silent two-channel clip, pan short mono layers into it at computed times, and add reverb
// last, because its send is mixed from whatever the channels hold by then. GameWin and GameOver
// instead write note patterns for RenderOnce and put their reverb in the song settings. The
// layered clips fork the context's generator under a different number for each part.
void AddStereoReverb(Clip& c, ReverbSettings settings) {
  Signal send(c.Frames());
  // The send is a separate mono copy, complete before AddReverb touches the channels. Halving the
  // sum keeps a centred sound at its own level instead of doubling it.
  for (std::size_t i = 0; i < send.size(); ++i) send[i] = 0.5f * (c.channels[0][i] + c.channels[1][i]);
  AddReverb(send, c.channels[0], c.channels[1], settings, false);
}

Signal Boom(double seconds, double brightHz, double tau, Rng& rng) {
  Signal out(Samples(seconds));
  const Curve cutoff({{0.0, brightHz}, {seconds, 200.0}}, Curve::Shape::Exponential);
  Biquad lp;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = TimeOf(i);
    // The cutoff slides down to 200 Hz, and refreshing the filter every 16 samples saves working
    // out coefficients for each one. Sample 0 passes the test, so the filter is set before its
    // first use.
    if (i % 16 == 0) lp.Set(Biquad::Type::LowPass, cutoff.At(t), 0.8);
    out[i] = lp.Process(rng.White()) * static_cast<float>(Percussive(t, 0.002, tau));
  }
  AddAt(out, Thump(seconds, 120.0, 55.0, 0.03, tau * 0.8), 0, 0.8f);
  FadeOut(out, 0.05);
  return out;
}

}  // namespace

Clip Fireworks(RecipeContext& ctx) {
  const double seconds = 4.2;
  Clip out = Clip::Silent(2, Samples(seconds));
  struct Rocket {
    double launch, flight;
    float pan;
  };
  // Launch plus flight puts the bursts at 0.7, 1.05 and 1.9 s. The last boom ends at 3.1 s, which
  // leaves about a second of the clip for the reverb to die away.
  const Rocket rockets[] = {{0.0, 0.7, -0.5f}, {0.45, 0.6, 0.6f}, {1.1, 0.8, 0.0f}};
  for (const Rocket& r : rockets) {
    // The launch time in milliseconds serves as the fork number, so rockets need different launch
    // times to get different numbers, and moving a launch also changes its noise.
    Rng g = ctx.rng.Fork(static_cast<std::uint64_t>(r.launch * 1000) + 1);
    // The whistle climbs as the rocket rises.
    Signal whistle(Samples(r.flight));
    const Curve hz({{0.0, 900.0}, {r.flight, 2600.0}}, Curve::Shape::Exponential);
    Biquad hiss = Biquad::HighPass(3000.0);
    double phase = 0.0;
    for (std::size_t i = 0; i < whistle.size(); ++i) {
      const double t = TimeOf(i);
      // Phase is summed in cycles because the pitch keeps moving; multiplying the current
      // frequency by t would bend the pitch wrongly. At 900 Hz each sample adds about 0.02 of a
      // cycle.
      phase += hz.At(t) * (1.0 + 0.01 * std::sin(kTwoPi * 9.0 * t)) / kRate;
      // A 50 ms ramp avoids a click, while the second factor grows from 0.6 to 1.0 over the
      // flight.
      const double env = std::min(1.0, t / 0.05) * (0.6 + 0.4 * t / r.flight);
      whistle[i] = static_cast<float>((0.3 * std::sin(kTwoPi * phase) + 0.15 * hiss.Process(g.White())) * env);
    }
    FadeOut(whistle, 0.02);
    // The whistle sits nearer the middle than the burst: the rocket at -0.5 is heard climbing at
    // -0.3.
    AddPanned(out, whistle, static_cast<long>(Samples(r.launch)), 0.8f, r.pan * 0.6f, false);
    // The burst and its crackling stars, spreading around where it burst.
    const double burst = r.launch + r.flight;
    AddPanned(out, Boom(1.2, 3000.0, 0.25, g), static_cast<long>(Samples(burst)), 1.0f, r.pan, false);
    for (int k = 0; k < 70; ++k) {
      // The power crowds the stars towards the burst: a draw of 0.5 becomes 0.38, so about half of
      // them sound within 0.43 s of it.
      const double at = burst + 0.05 + 1.0 * std::pow(g.Uniform(), 1.4);
      const double len = g.Range(0.0005, 0.0015);
      Signal pop = ShapedNoise(len, Biquad::HighPass(2500.0), [len](double t) { return Percussive(t, 0.0001, len / 3); }, g);
      // The rocket at 0.6 can scatter right up to the edge at 1.0, where the clamp holds it.
      const auto pan = static_cast<float>(std::clamp(r.pan + g.Range(-0.4, 0.4), -1.0, 1.0));
      AddPanned(out, pop, static_cast<long>(Samples(at)), static_cast<float>(g.Range(0.2, 0.5)), pan, false);
    }
  }
  AddStereoReverb(out, {0.85, 0.4, 0.35});
  return out;
}

Clip Salute(RecipeContext& ctx) {
  // Two confetti cannons, left then right, and the paper raining down.
  const double seconds = 2.6;
  Clip out = Clip::Silent(2, Samples(seconds));
  const double times[] = {0.0, 0.18};
  const float pans[] = {-0.6f, 0.6f};
  for (int k = 0; k < 2; ++k) {
    Rng g = ctx.rng.Fork(static_cast<std::uint64_t>(k) + 1);
    Signal pop(Samples(0.5), 0.0f);
    AddAt(pop, ShapedNoise(0.1, Biquad::BandPass(1500.0, 0.7), [](double t) { return Percussive(t, 0.0005, 0.015); }, g), 0, 1.2f);
    AddAt(pop, Thump(0.3, 130.0, 60.0, 0.02, 0.12), 0, 0.8f);
    AddAt(pop, ShapedNoise(0.5, Biquad::HighPass(1200.0), [](double t) { return Percussive(t, 0.01, 0.12); }, g), 0, 0.35f);
    AddPanned(out, pop, static_cast<long>(Samples(times[k])), 1.0f, pans[k], false);
  }
  Rng paper = ctx.rng.Fork(9);
  // Averaging two uniform draws spreads the flakes over 0.1 to 2.0 s, densest near 1.05 s.
  for (int k = 0; k < 300; ++k) {
    // Most of the confetti lands in the middle of the shower.
    const double at = 0.1 + 1.9 * (paper.Uniform() + paper.Uniform()) / 2.0;
    const double len = paper.Range(0.002, 0.005);
    Signal flake = ShapedNoise(len, Biquad::HighPass(3500.0), [len](double t) { return Percussive(t, len / 3, len / 4); }, paper);
    AddPanned(out, flake, static_cast<long>(Samples(at)), static_cast<float>(paper.Range(0.05, 0.15)),
              static_cast<float>(paper.Range(-0.9, 0.9)), false);
  }
  AddStereoReverb(out, {0.7, 0.5, 0.25});
  return out;
}

Clip Cheer(RecipeContext& ctx) {
  const double seconds = 3.6;
  Clip out = Clip::Silent(2, Samples(seconds));
  // Voices: each fan shouts one or two "hey", "yeah" or "woo" at a pitch of their own.
  static const std::vector<std::vector<std::pair<double, char>>> kShouts{
      {{0.0, 'A'}, {0.5, 'e'}, {1.0, 'i'}},
      {{0.0, 'i'}, {0.2, 'e'}, {0.6, 'A'}},
      {{0.0, 'u'}, {1.0, 'u'}},
      {{0.0, 'o'}, {0.4, 'a'}, {1.0, 'a'}},
  };
  Rng crowd = ctx.rng.Fork(1);
  for (int k = 0; k < 36; ++k) {
    const bool female = crowd.Chance(0.45);
    const double base = female ? crowd.Range(220.0, 330.0) : crowd.Range(110.0, 175.0);
    const double length = crowd.Range(0.45, 1.4);
    const double rise = crowd.Range(2.0, 5.0);
    // The upper bound goes with the four rows of kShouts; a row added there is not picked until
    // this changes too.
    const auto& shape = kShouts[static_cast<std::size_t>(crowd.Int(0, 3))];
    VowelPlan plan;
    plan.seconds = length;
    // Pitch arches up by rise semitones and is back at base after 77% of the shout, where min
    // holds it. With a rise of 5, a 300 Hz voice peaks near 400 Hz.
    plan.pitchHz = [base, rise, length](double t) {
      const double x = t / length;
      return base * std::pow(2.0, (rise * std::sin(kPi * std::min(1.0, x * 1.3))) / 12.0);
    };
    plan.level = [length](double t) { return Percussive(t, 0.05, length * 0.5); };
    // Times in kShouts are fractions of the shout, so 0.5 in a 0.8 s shout becomes 0.4 s.
    for (const auto& [x, v] : shape) plan.vowels.emplace_back(x * length, v);
    plan.formantScale = female ? 1.18 : 1.0;
    plan.breath = 0.2;
    plan.roughness = crowd.Range(0.0, 0.3);
    // Singing draws from the same generator as the choices around it, so an added or moved draw
    // alters the fans that follow.
    Signal voice = SingVowels(plan, crowd);
    // About a third of the fans join a second wave one second later. The latest start, 2.2 s, plus
    // the longest shout, 1.4 s, just fills the 3.6 s clip.
    const double at = crowd.Range(0.0, 1.2) + (crowd.Chance(0.3) ? 1.0 : 0.0);
    AddPanned(out, voice, static_cast<long>(Samples(at)), static_cast<float>(crowd.Range(0.3, 1.0)),
              static_cast<float>(crowd.Range(-0.9, 0.9)), false);
  }
  // The murmur of everyone else.
  const Curve swell({{0.0, 0.0}, {0.3, 1.0}, {1.8, 0.9}, {seconds, 0.0}});
  for (int ch = 0; ch < 2; ++ch) {
    // Each channel gets its own noise; the same noise in both would collapse the murmur into the
    // centre.
    Rng bed = ctx.rng.Fork(10 + static_cast<std::uint64_t>(ch));
    Signal& s = out.channels[static_cast<std::size_t>(ch)];
    PinkNoise pink;
    Biquad f1 = Biquad::BandPass(500.0, 1.5), f2 = Biquad::BandPass(1500.0, 2.0), f3 = Biquad::BandPass(2500.0, 2.5);
    for (std::size_t i = 0; i < s.size(); ++i) {
      const float n = pink.Next(bed);
      s[i] += (f1.Process(n) + 0.6f * f2.Process(n) + 0.3f * f3.Process(n)) * static_cast<float>(swell.At(TimeOf(i)) * 0.8);
    }
  }
  // Clapping: each clapper keeps their own tempo, a little unsteady.
  Rng hands = ctx.rng.Fork(20);
  for (int k = 0; k < 18; ++k) {
    const double rate = hands.Range(4.0, 6.0);
    const auto pan = static_cast<float>(hands.Range(-1.0, 1.0));
    const double stop = hands.Range(2.2, 3.0);
    // Jitter applies to each gap and so adds up, letting clappers drift apart. At 5 claps a second
    // the gap varies from 0.184 to 0.216 s.
    for (double t = hands.Range(0.2, 0.5); t < stop; t += (1.0 / rate) * hands.Range(0.92, 1.08)) {
      Signal clap = ShapedNoise(0.03, Biquad::BandPass(hands.Range(1000.0, 2000.0), 1.0),
                                [](double x) { return Percussive(x, 0.0005, 0.006); }, hands);
      AddPanned(out, clap, static_cast<long>(Samples(t)), static_cast<float>(swell.At(t) * hands.Range(0.15, 0.3)), pan, false);
    }
  }
  // Two whistles.
  for (int k = 0; k < 2; ++k) {
    const double at = 0.5 + 1.1 * k;
    const double f0 = hands.Range(2200.0, 3000.0);
    Signal w(Samples(0.45));
    double phase = 0.0;
    for (std::size_t i = 0; i < w.size(); ++i) {
      const double t = TimeOf(i);
      // The pitch bows up by 15% at the middle of the whistle and returns, with a 1% vibrato at 7
      // Hz on top.
      phase += f0 * (1.0 + 0.15 * std::sin(kPi * t / 0.45)) * (1.0 + 0.01 * std::sin(kTwoPi * 7.0 * t)) / kRate;
      w[i] = static_cast<float>(std::sin(kTwoPi * phase) * Percussive(t, 0.02, 0.2) * 0.15);
    }
    FadeOut(w, 0.05);
    AddPanned(out, w, static_cast<long>(Samples(at)), 1.0f, k == 0 ? -0.5f : 0.5f, false);
  }
  AddStereoReverb(out, {0.75, 0.5, 0.3});
  return out;
}

Clip GameWin(RecipeContext& ctx) {
  // A short fanfare in C: a climbing call, a held top note over the chord, a cymbal.
  Song song;
  song.bpm = 140.0;  // 4725 samples a step
  song.reverb = {0.7, 0.4, 0.3};
  std::vector<Track> tracks;
  // The call takes ten steps, so its top note falls on step 10 counting from zero, 1.07 s in. The
  // chord, low bass note, accented tom and crash are written on that same step, and must move with
  // it.
  tracks.push_back({Brass(), ParsePattern("G4 . C5 . E5 . G5 - E5 . G5+C6! - - - - - - - - - - -"), 0.8f, 0.0f, 0.4f});
  tracks.push_back({Brass(), ParsePattern(". . . . . . . . . . E4+G4+C5 - - - - - - - - - - -"), 0.4f, -0.3f, 0.4f});
  tracks.push_back({SynthBass(700.0), ParsePattern("C3 . . . G2 . . . . . C2 - - - - - - - - - -"), 0.6f, 0.0f, 0.1f});
  tracks.push_back({Snare(), ParsePattern("o o o o x o x o X X . . . . . . . . . . . ."), 0.35f, 0.2f, 0.2f});
  tracks.push_back({Tom(), ParsePattern("C2 . . . . . . . . . G1! . . . . . . . . . . ."), 0.7f, 0.0f, 0.2f});
  tracks.push_back({Crash(), ParsePattern(". . . . . . . . . . X . . . . . . . . . . ."), 0.5f, 0.4f, 0.3f});
  return RenderOnce(song, tracks, ctx.rng, 3.2, 2);
}

Clip GameOver(RecipeContext& ctx) {
  // "Wah, wah, wah, waaah": a muted horn sliding down, the last note wobbling.
  Song song;
  song.bpm = 105.0;  // 6300 samples a step
  song.reverb = {0.6, 0.5, 0.25};
  std::vector<Track> tracks;
  // Each of the first three notes takes three steps, two sounding and one silent, so the last
  // begins on step 9, or 1.29 s. The 9 in lastNote repeats that position and has to follow any
  // change to this pattern.
  tracks.push_back({Brass(), ParsePattern("G4 - . F#4 - . F4 - . E4 - - - - - - -"), 0.9f, 0.0f, 0.3f});
  tracks.push_back({SynthBass(400.0), ParsePattern("C3 - . B2 - . Bb2 - . A2 - - - - - - -"), 0.6f, 0.0f, 0.1f});
  // The mute needs the finished mix, so it colours the bass along with the horn.
  Clip c = RenderOnce(song, tracks, ctx.rng, 3.0, 2);
  // A mute opening and closing on the last note.
  const double lastNote = 9 * StepSamples(song) / static_cast<double>(kRate);
  for (auto& ch : c.channels) {
    // Filters carry state from sample to sample, so each channel has its own; both follow the same
    // clock and sweep together.
    Biquad wah;
    for (std::size_t i = 0; i < ch.size(); ++i) {
      const double t = TimeOf(i);
      // The sine starts from zero at the last note, so open leaves 0.5 without a jump. The peak
      // rests at 1250 Hz until then, and afterwards swings between 500 and 2000 Hz.
      const double open = t < lastNote ? 0.5 : 0.5 + 0.5 * std::sin(kTwoPi * 4.5 * (t - lastNote));
      if (i % 16 == 0) wah.Set(Biquad::Type::Peak, 500.0 + 1500.0 * open, 2.0, 9.0);
      ch[i] = wah.Process(ch[i]);
    }
  }
  return c;
}

}  // namespace soundgen
