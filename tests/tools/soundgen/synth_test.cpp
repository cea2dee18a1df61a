/*
 * Checks the synthesis layer from the bottom up: random streams, filters, curves and envelopes,
 * oscillators, mixing, resampling, the finishing passes, 16-bit conversion and the engine model.
 * Most tests build a small signal whose right answer can be worked out by hand, run one operation
 * on it, and measure the result with the soundgen_test helpers. Random generators get fixed seeds,
 * so a failure repeats on the next run.
 */
#include "tools/soundgen/buffer.h"
#include "tools/soundgen/filters.h"
#include "tools/soundgen/kit.h"
#include "tools/soundgen/synth.h"

#include "analysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

using namespace soundgen;

namespace {

// Widens the float signal for the analysis helpers, which work on doubles. The type needs its
// namespace here, because plain Samples is soundgen's function from seconds to a sample count.
soundgen_test::Samples ToSamples(const Signal& s) { return {s.begin(), s.end()}; }

Signal Sine(double hz, double seconds, double amplitude = 1.0) {
  Signal s(Samples(seconds));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<float>(amplitude * std::sin(kTwoPi * hz * TimeOf(i)));
  return s;
}

}  // namespace

TEST(soundgenSynth, RngRepeatsItsStreamAndForksIndependently) {
  Rng a(42), b(42), c(43);
  std::vector<std::uint64_t> first;
  bool differs = false;
  for (int i = 0; i < 1000; ++i) {
    const auto x = a.Next();
    EXPECT_EQ(x, b.Next());
    // Two seeds may agree on a single draw by chance, so one difference anywhere in the run is
    // enough.
    differs |= x != c.Next();
  }
  EXPECT_TRUE(differs) << "different seeds gave the same stream";

  // A fork depends on the salt and does not move its parent.
  Rng parent(7), twin(7);
  Rng f1 = parent.Fork(1), f2 = parent.Fork(2);
  EXPECT_NE(f1.Next(), f2.Next());
  // The twin was never forked, so equal next values show that the two forks took nothing from the
  // parent's stream.
  EXPECT_EQ(parent.Next(), twin.Next());
}

TEST(soundgenSynth, RngRangesStayInsideTheirBounds) {
  Rng r(1);
  double sum = 0.0, sumSq = 0.0;
  std::set<int> ints;
  for (int i = 0; i < 20000; ++i) {
    const double u = r.Uniform();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
    const double x = r.Range(-3.0, 5.0);
    ASSERT_GE(x, -3.0);
    ASSERT_LT(x, 5.0);
    // Int includes both ends, unlike Uniform, Range and White, which stop short of the upper one.
    const int k = r.Int(2, 4);
    ASSERT_GE(k, 2);
    ASSERT_LE(k, 4);
    ints.insert(k);
    const float w = r.White();
    ASSERT_GE(w, -1.0f);
    ASSERT_LT(w, 1.0f);
    const double g = r.Gauss();
    sum += g;
    sumSq += g * g;
  }
  EXPECT_EQ(ints, (std::set<int>{2, 3, 4}));
  // For a unit normal over 20000 draws the mean strays by about 0.007 and the mean square by about
  // 0.01, so 0.05 leaves a wide margin.
  EXPECT_NEAR(sum / 20000, 0.0, 0.05);
  EXPECT_NEAR(sumSq / 20000, 1.0, 0.05);
  EXPECT_THROW(r.Int(3, 2), std::invalid_argument);
}

TEST(soundgenSynth, HashNameIsStableFnv1a) {
  // Seeds come from names; a change here would change every clip.
  EXPECT_EQ(HashName(""), 14695981039346656037ull);
  EXPECT_EQ(HashName("a"), 0xaf63dc4c8601ec8cull);
  EXPECT_NE(HashName("SFX_Cheer"), HashName("SFX_Cheer "));
}

TEST(soundgenSynth, BiquadResponsesMatchTheirType) {
  struct Case {
    const char* what;
    Biquad filter;
    double probeHz;
    // Magnitudes are linear, not decibels: -3 dB is 0.708 and a 6 dB boost 1.995. Two octaves
    // above cut-off a second-order low-pass gives about 1 / sqrt(1 + 4^4) = 0.06, under the limit
    // of 0.08.
    double lo, hi;  // allowed magnitude
  };
  const Case cases[] = {
      {"low-pass passes below", Biquad::LowPass(1000.0), 100.0, 0.97, 1.03},
      {"low-pass is -3 dB at cut-off", Biquad::LowPass(1000.0), 1000.0, 0.68, 0.73},
      {"low-pass stops two octaves up", Biquad::LowPass(1000.0), 4000.0, 0.0, 0.08},
      {"high-pass stops below", Biquad::HighPass(1000.0), 100.0, 0.0, 0.02},
      {"high-pass passes above", Biquad::HighPass(1000.0), 10000.0, 0.97, 1.03},
      {"band-pass peaks at unity", Biquad::BandPass(2000.0, 2.0), 2000.0, 0.98, 1.02},
      {"band-pass rejects an octave off", Biquad::BandPass(2000.0, 4.0), 4000.0, 0.0, 0.2},
      {"peak boosts by its gain", Biquad::Peak(1500.0, 1.0, 6.0), 1500.0, 1.97, 2.02},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double r = c.filter.Response(c.probeHz);
    EXPECT_GE(r, c.lo);
    EXPECT_LE(r, c.hi);
    // The running filter agrees with its formula on a steady sine.
    Signal s = Sine(c.probeHz, 0.5);
    Apply(s, c.filter);
    // The filter starts from rest, so the first half of the output holds its settling; only the
    // steady second half is comparable with the formula.
    Signal tail(s.begin() + static_cast<long>(s.size() / 2), s.end());
    // The fixed 0.02 keeps the tolerance usable where the response is near zero, and the relative
    // part widens it to about 0.06 for the 6 dB peak.
    EXPECT_NEAR(Peak(tail), r, 0.02 + 0.02 * r);
  }
}

TEST(soundgenSynth, CurveInterpolatesAndHoldsItsEnds) {
  const Curve lin({{0.0, 1.0}, {1.0, 3.0}, {2.0, 3.0}});
  EXPECT_DOUBLE_EQ(lin.At(-1.0), 1.0);
  EXPECT_DOUBLE_EQ(lin.At(0.5), 2.0);
  EXPECT_DOUBLE_EQ(lin.At(1.5), 3.0);
  EXPECT_DOUBLE_EQ(lin.At(9.0), 3.0);
  const Curve exp({{0.0, 100.0}, {1.0, 400.0}}, Curve::Shape::Exponential);
  // Equal steps in time multiply by equal ratios: sqrt(100 * 400) = 200, where a straight line
  // would give 250. That is also why an exponential curve refuses a zero value below.
  EXPECT_NEAR(exp.At(0.5), 200.0, 1e-9);  // geometric middle
  EXPECT_THROW(Curve({{1.0, 1.0}, {0.0, 2.0}}), std::invalid_argument);
  EXPECT_THROW(Curve({{0.0, 0.0}, {1.0, 2.0}}, Curve::Shape::Exponential), std::invalid_argument);
}

TEST(soundgenSynth, AdsrRisesHoldsAndReleasesToSilence) {
  // Attack 0.1 s, decay 0.1 s, sustain level 0.5, release 0.2 s. The second argument of At is how
  // long the note is held, so with 1.0 the release runs from 1.0 to 1.2.
  const Adsr env{0.1, 0.1, 0.5, 0.2};
  EXPECT_DOUBLE_EQ(env.At(-0.1, 1.0), 0.0);
  EXPECT_NEAR(env.At(0.05, 1.0), 0.5, 1e-9);
  EXPECT_NEAR(env.At(0.1, 1.0), 1.0, 1e-9);
  EXPECT_NEAR(env.At(0.5, 1.0), 0.5, 1e-9);
  EXPECT_NEAR(env.At(1.0, 1.0), 0.5, 1e-9);
  EXPECT_LT(env.At(1.1, 1.0), 0.5);
  EXPECT_NEAR(env.At(1.2, 1.0), 0.0, 1e-12);
  EXPECT_DOUBLE_EQ(env.At(1.3, 1.0), 0.0);
  // A note released during its attack releases from where it got to.
  EXPECT_NEAR(env.At(0.05, 0.05), 0.5, 1e-9);
}

TEST(soundgenSynth, OscillatorsHitTheirPitchWithoutDc) {
  for (Wave w : {Wave::Sine, Wave::Triangle, Wave::Saw, Wave::Square}) {
    SCOPED_TRACE(static_cast<int>(w));
    Osc o(w, 0.0, 0.3);
    soundgen_test::Samples s(44100);
    for (auto& x : s) x = o.Next(441.0);
    EXPECT_NEAR(soundgen_test::MeanOf(s), 0.0, 0.01);
    // 441 Hz repeats every 100 samples.
    EXPECT_GT(soundgen_test::Autocorrelation(s, 100), 0.99);
    // Half a cycle away the wave must not match itself. A tone an octave too high would also
    // repeat every 100 samples, and this check catches it.
    EXPECT_LT(soundgen_test::Autocorrelation(s, 50), 0.5);
    // A 30% pulse centred on zero swings from -0.6 to +1.4.
    EXPECT_LE(soundgen_test::PeakOf(s), 1.5);
  }
}

TEST(soundgenSynth, PeriodicWobbleJoinsItsEnds) {
  Rng r(3);
  const auto w = PeriodicWobble(10000, 7, r);
  soundgen_test::Samples s(w.begin(), w.end());
  const auto seam = soundgen_test::SeamOf(s);
  EXPECT_LT(seam.step, 1.1);
  EXPECT_LT(seam.bend, 1.1);
  EXPECT_LE(soundgen_test::PeakOf(s), 1.0);
  EXPECT_THROW(PeriodicWobble(100, 0, r), std::invalid_argument);
}

TEST(soundgenSynth, MixingAtAnOffsetDropsOrWrapsTheOverhang) {
  const Signal src{1.0f, 2.0f, 3.0f};
  Signal dropped(4, 0.0f), wrapped(4, 0.0f);
  // Scaled by 2 the source is 2, 4, 6. From offset 2 the first two values fill the buffer, and the
  // 6 is either lost or lands on index 0. With offset -1 below, the first value wraps back to
  // index 3.
  AddAt(dropped, src, 2, 2.0f);
  AddWrapped(wrapped, src, 2, 2.0f);
  EXPECT_EQ(dropped, (Signal{0.0f, 0.0f, 2.0f, 4.0f}));
  EXPECT_EQ(wrapped, (Signal{6.0f, 0.0f, 2.0f, 4.0f}));
  Signal before(4, 0.0f);
  AddWrapped(before, src, -1, 1.0f);
  EXPECT_EQ(before, (Signal{2.0f, 3.0f, 0.0f, 1.0f}));
}

TEST(soundgenSynth, PanningKeepsTheCentreAtUnityAndHardSidesApart) {
  Clip c = Clip::Silent(2, 1);
  AddPanned(c, Signal{1.0f}, 0, 1.0f, 0.0f, false);
  EXPECT_NEAR(c.channels[0][0], 1.0f, 1e-6);
  EXPECT_NEAR(c.channels[1][0], 1.0f, 1e-6);
  Clip left = Clip::Silent(2, 1);
  AddPanned(left, Signal{1.0f}, 0, 1.0f, -1.0f, false);
  // Equal-power panning with the centre at unity puts a hard side at sqrt(2), about 1.414, so this
  // side may exceed the input level.
  EXPECT_GT(left.channels[0][0], 1.4f);
  EXPECT_NEAR(left.channels[1][0], 0.0f, 1e-6);
}

TEST(soundgenSynth, ResampleChangesPitchAndLength) {
  const Signal s = Sine(441.0, 1.0);
  const Signal up = Resample(s, 2.0);
  EXPECT_EQ(up.size(), s.size() / 2);
  soundgen_test::Samples x(up.begin(), up.end() - 100);
  EXPECT_GT(soundgen_test::Autocorrelation(x, 50), 0.99);  // 882 Hz
  // One second recorded at 22050 Hz stays one second long.
  const Signal rate = ConvertRate(Signal(22050, 0.0f), 22050);
  EXPECT_NEAR(static_cast<double>(rate.size()), 44100.0, 1.0);
  EXPECT_THROW(Resample(s, 0.0), std::invalid_argument);
}

TEST(soundgenSynth, FinishOneShotFadesTrimsAndNormalises) {
  // A tone with an offset, a hard start, and a long silent tail.
  Signal s = Sine(300.0, 0.5, 0.3);
  // The offset goes on before the silence is appended, so the mean over all 1.5 s is about 0.067.
  // Subtracting that alone would lift the zero tail away from silence and hide it from the trim.
  for (auto& x : s) x += 0.2f;
  s.resize(s.size() + Samples(1.0), 0.0f);
  Clip c = Clip::Mono(s);
  FinishOneShot(c);
  const auto out = ToSamples(c.channels[0]);
  EXPECT_NEAR(soundgen_test::Dbfs(soundgen_test::PeakOf(out)), -1.0, 0.01);
  EXPECT_EQ(out.front(), 0.0);
  EXPECT_NEAR(out.back(), 0.0, 1e-6);
  EXPECT_NEAR(soundgen_test::MeanOf(out), 0.0, 0.002);
  EXPECT_LT(c.Frames(), Samples(0.75)) << "the silent tail was kept";
  EXPECT_GT(c.Frames(), Samples(0.5));

  // Silence has no peak that could be scaled to -1 dBFS, so it must be refused.
  Clip silent = Clip::Mono(Signal(100, 0.0f));
  EXPECT_THROW(FinishOneShot(silent), std::runtime_error);
}

TEST(soundgenSynth, FinishLoopMovesTheSeamToQuietAndKeepsItContinuous) {
  // Ten whole cycles of 147 Hz plus DC: seamless, but loud where it starts.
  const std::size_t n = 3000;
  Signal s(n);
  for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<float>(0.5 * std::cos(kTwoPi * 147.0 * TimeOf(i)) + 0.1);
  Clip c = Clip::Mono(s);
  FinishLoop(c);
  // The seam has to move by rotation: dropping samples would break the whole number of cycles and
  // open a jump.
  ASSERT_EQ(c.Frames(), n);
  const auto out = ToSamples(c.channels[0]);
  EXPECT_NEAR(soundgen_test::Dbfs(soundgen_test::PeakOf(out)), -1.0, 0.01);
  EXPECT_NEAR(soundgen_test::MeanOf(out), 0.0, 1e-4);
  EXPECT_LT(std::abs(out.front()), 0.03);
  EXPECT_LT(std::abs(out.back()), 0.03);
  const auto seam = soundgen_test::SeamOf(out);
  EXPECT_LT(seam.step, 1.05);
  EXPECT_LT(seam.bend, 1.05);
}

TEST(soundgenSynth, Pcm16RoundsAndClampsAndInterleaves) {
  Clip c = Clip::Stereo({0.5f, -2.0f}, {1.5f, -0.25f});
  const auto pcm = ToPcm16(c);
  // Frames interleave left then right. Values clamp to [-1, 1] and scale by 32767, so 0.5 gives
  // 16383.5, rounded to 16384, and -2 gives -32767 rather than -32768.
  EXPECT_EQ(pcm, (std::vector<std::int16_t>{16384, 32767, -32767, -8192}));
}

TEST(soundgenSynth, BuildingBlocksReturnAUnitPeak) {
  Rng r(5);
  EXPECT_NEAR(Peak(Modal({{440.0, 0.1, 1.0}, {1200.0, 0.05, 0.5}}, Strike(0.002, 5000.0, r), 0.3)), 1.0f, 1e-5);
  EXPECT_NEAR(Peak(ShapedNoise(0.1, Biquad::BandPass(2000.0, 3.0), [](double t) { return Decay(t, 0.02); }, r)), 1.0f, 1e-5);
  EXPECT_NEAR(Peak(Thump(0.2, 150.0, 60.0, 0.02, 0.05)), 1.0f, 0.05f);
}

TEST(soundgenSynth, EngineLoopFiresAtItsRateAndRepeats) {
  EngineModel m;
  m.rate = [](double) { return 45.0; };
  m.level = [](double) { return 1.0; };
  Rng r(11);
  const Signal s = RenderEngine(m, 2.0, true, r);
  const auto x = ToSamples(s);
  // 45 firings a second: one every 980 samples.
  const auto period = soundgen_test::StrongestPeriod(x, 600, 1400);
  EXPECT_NEAR(static_cast<double>(period.lag), 980.0, 10.0);
  EXPECT_GT(period.correlation, 0.6);
  const auto seam = soundgen_test::SeamOf(x);
  EXPECT_LT(seam.step, 1.5);
  EXPECT_LT(seam.bend, 1.5);
}
