// Listening by numbers: each family of the generated set measured for what it should be —
// music that is tonal and on a beat, engines with a firing rate, voices with a human pitch,
// timed interface sounds whose events land where the game expects them.

#include "tools/soundgen/catalogue.h"

#include "support.h"

#include <gtest/gtest.h>

#include <map>

using namespace soundgen_test;

namespace {

constexpr int kRate = 44100;

LoadedClip Load(const std::string& name) {
  const soundgen::Recipe* r = soundgen::FindRecipe(name);
  if (!r) throw std::runtime_error("no clip " + name);
  auto c = LoadClip(std::filesystem::path(SOUNDGEN_AUDIO_DIR) / soundgen::FileOf(*r));
  if (!c) throw std::runtime_error("cannot load " + name);
  return *c;
}

std::vector<std::string> ListOf(const std::string& key) {
  std::vector<std::string> out;
  const auto table = ReadClipTable();
  const auto& v = table.at(key);
  if (v.is_string()) return {v.get<std::string>()};
  for (const auto& n : v) out.push_back(n.get<std::string>());
  return out;
}

Samples Slice(const Samples& s, double from, double to) {
  const auto a = std::min(s.size(), static_cast<std::size_t>(from * kRate));
  const auto b = std::min(s.size(), static_cast<std::size_t>(to * kRate));
  return Samples(s.begin() + static_cast<long>(a), s.begin() + static_cast<long>(b));
}

// RMS in 10 ms hops.
Samples Envelope(const Samples& s) {
  Samples env;
  for (std::size_t i = 0; i + 441 <= s.size(); i += 441) env.push_back(RmsOf(Samples(s.begin() + i, s.begin() + i + 441)));
  return env;
}

Samples Centred(Samples s) {
  const double m = MeanOf(s);
  for (double& x : s) x -= m;
  return s;
}

// Frequency of the strongest spectral line in the window.
double DominantHz(const Samples& s) {
  const auto p = PowerSpectrum(s, 0, 8192);
  std::size_t best = 1;
  for (std::size_t k = 2; k < p.size(); ++k) {
    if (p[k] > p[best]) best = k;
  }
  return static_cast<double>(best) * kRate / 8192.0;
}

// The firing period of an engine: between 15 and 80 Hz.
Period FiringPeriod(const Samples& s) { return FundamentalPeriod(s, kRate / 80, kRate / 15); }

Samples WhiteNoise(std::size_t n) {
  std::mt19937 gen(1);
  std::uniform_real_distribution<double> d(-0.5, 0.5);
  Samples s(n);
  for (auto& x : s) x = d(gen);
  return s;
}

}  // namespace

TEST(soundgenFamilies, MusicIsTonalRhythmicStereoAndTheRightLength) {
  std::vector<std::string> tunes = ListOf("_GameSceneBgm");
  ASSERT_GE(tunes.size(), 2u);
  tunes.push_back(ListOf("_MainSceneBgm").front());
  // The flatness measure itself: noise scores high, so a low score means pitched content.
  EXPECT_GT(SpectralFlatness(WhiteNoise(kRate * 4), kRate, 50, 8000), 0.4);
  for (const std::string& name : tunes) {
    SCOPED_TRACE(name);
    const LoadedClip c = Load(name);
    EXPECT_GE(c.seconds(), 8.0);
    EXPECT_LE(c.seconds(), 20.0);
    ASSERT_EQ(c.channels, 2);
    EXPECT_LT(SpectralFlatness(c.mono, kRate, 50, 8000), 0.1);
    // Eight bars of four beats: the loudness pattern comes round every half bar or bar,
    // and is unlike itself off the beat grid.
    const Samples env = Centred(Envelope(c.mono));
    const double beatHops = static_cast<double>(env.size()) / 32.0;
    auto at = [&](double beats) { return Autocorrelation(env, static_cast<std::size_t>(std::lround(beatHops * beats))); };
    const double onGrid = std::max(at(2.0), at(4.0));
    EXPECT_GT(onGrid, 0.4);
    EXPECT_LT(at(1.37), onGrid - 0.3);
    // Stereo that matters: the two sides are not copies.
    Samples side(c.mono.size());
    for (std::size_t i = 0; i < side.size(); ++i) side[i] = c.channel[0][i] - c.channel[1][i];
    EXPECT_GT(RmsOf(side), 0.05 * RmsOf(c.mono));
  }
}

TEST(soundgenFamilies, EngineLoopsFireAtAPitchableRateWithRoughness) {
  double lowestDriveHz = 1e9, highestIdleHz = 0.0;
  for (const char* key : {"_Drive", "_Idle"}) {
    for (const std::string& name : ListOf(key)) {
      SCOPED_TRACE(name);
      const LoadedClip c = Load(name);
      EXPECT_GE(c.seconds(), 1.0);
      // A firing rate between 15 and 80 Hz leaves room for the pitch to double.
      const Period p = FiringPeriod(Slice(c.mono, 0.0, 1.0));
      EXPECT_GT(p.correlation, 0.6) << "no firing rate";
      EXPECT_LT(p.correlation, 0.995) << "too clean: every firing alike";
      const double hz = static_cast<double>(kRate) / static_cast<double>(p.lag);
      if (std::string(key) == "_Drive") lowestDriveHz = std::min(lowestDriveHz, hz);
      else highestIdleHz = std::max(highestIdleHz, hz);
      // Most of the sound where a phone speaker can play it, little that turns shrill at pitch 2.
      EXPECT_GT(BandShare(c.mono, kRate, 150, 2500), 0.5);
      EXPECT_LT(BandShare(c.mono, kRate, 6000, 22050), 0.02);
    }
  }
  EXPECT_LT(highestIdleHz, lowestDriveHz) << "idle runs faster than driving";
}

TEST(soundgenFamilies, IgnitionCatchesAndSettlesForTheHandOver) {
  for (const std::string& name : ListOf("_EngineUP")) {
    SCOPED_TRACE(name);
    const LoadedClip c = Load(name);
    EXPECT_GT(c.seconds(), 1.2);
    EXPECT_LT(c.seconds(), 3.5);
    // Once running it fires regularly, and it ends quieter than it revved.
    const Period p = FiringPeriod(Slice(c.mono, 1.5, 1.95));
    EXPECT_GT(p.correlation, 0.5);
    const Samples env = Envelope(c.mono);
    const double loudest = *std::max_element(env.begin(), env.end());
    EXPECT_LT(RmsOf(Slice(c.mono, c.seconds() - 0.2, c.seconds())), 0.5 * loudest);
  }
}

TEST(soundgenFamilies, BrakeSquealsAndGasRushes) {
  for (const std::string& name : ListOf("_Brake")) {
    SCOPED_TRACE(name);
    const LoadedClip c = Load(name);
    EXPECT_GT(BandShare(c.mono, kRate, 800, 5000), 0.6);
  }
  for (const std::string& name : ListOf("_GasUP")) {
    SCOPED_TRACE(name);
    const LoadedClip c = Load(name);
    EXPECT_GT(c.seconds(), 0.6);
    EXPECT_LT(c.seconds(), 2.5);
    // A rush of air rather than a tone.
    EXPECT_GT(SpectralFlatness(c.mono, kRate, 300, 8000), 0.05);
  }
}

TEST(soundgenFamilies, GroundAndTouchVariantsAreShortHitsThatDiffer) {
  for (const char* key : {"_Grass", "_Snow", "_Sand", "_Volcanic", "_Beach", "_Wood_Touch", "_Matel_Touch"}) {
    SCOPED_TRACE(key);
    const auto names = ListOf(key);
    std::vector<LoadedClip> clips;
    for (const auto& n : names) clips.push_back(Load(n));
    for (std::size_t i = 0; i < clips.size(); ++i) {
      SCOPED_TRACE(names[i]);
      EXPECT_LT(clips[i].seconds(), 1.5);
      // The hit is at the start: the first tenth of a second is the loudest part.
      const Samples env = Envelope(clips[i].mono);
      const auto peakAt = std::max_element(env.begin(), env.end()) - env.begin();
      EXPECT_LT(peakAt, 10);
      for (std::size_t j = i + 1; j < clips.size(); ++j) {
        const std::size_t n = std::min(clips[i].mono.size(), clips[j].mono.size());
        double dot = 0, a = 0, b = 0;
        for (std::size_t k = 0; k < n; ++k) {
          dot += clips[i].mono[k] * clips[j].mono[k];
          a += clips[i].mono[k] * clips[i].mono[k];
          b += clips[j].mono[k] * clips[j].mono[k];
        }
        EXPECT_LT(dot / std::sqrt(a * b), 0.9) << names[i] << " and " << names[j] << " are near copies";
      }
    }
  }
}

TEST(soundgenFamilies, GroundsSoundLikeTheirMaterial) {
  auto share = [](const char* key, double lo, double hi) {
    double total = 0.0;
    const auto names = ListOf(key);
    for (const auto& n : names) total += BandShare(Load(n).mono, kRate, lo, hi);
    return total / static_cast<double>(names.size());
  };
  // Volcanic grit and beach splashes reach higher than the soft thud of grass.
  EXPECT_GT(share("_Volcanic", 1000, 8000), share("_Grass", 1000, 8000));
  EXPECT_GT(share("_Beach", 500, 4000), share("_Grass", 500, 4000));
  // Metal rings on; wood is dead within a fraction of a second.
  auto ringing = [](const char* key) {
    const LoadedClip c = Load(ListOf(key).front());
    return RmsOf(Slice(c.mono, 0.25, 0.35)) / RmsOf(Slice(c.mono, 0.0, 0.1));
  };
  EXPECT_GT(ringing("_Matel_Touch"), 3.0 * ringing("_Wood_Touch"));
}

TEST(soundgenFamilies, RiderVoicesHaveAHumanPitchHigherForFemaleRiders) {
  std::map<std::string, double> meanHz;
  for (const char* key : {"_Dead_Male", "_Dead_Female", "_Flip_Male", "_Flip_Female", "_Fly_Male", "_Fly_Female"}) {
    double sum = 0.0;
    const auto names = ListOf(key);
    for (const auto& n : names) {
      SCOPED_TRACE(n);
      const LoadedClip c = Load(n);
      EXPECT_GT(c.seconds(), 0.25);
      EXPECT_LT(c.seconds(), 2.0);
      const Period p = VoicedPeriod(c.mono, kRate);
      EXPECT_GT(p.correlation, 0.4) << "not voiced";
      sum += static_cast<double>(kRate) / static_cast<double>(p.lag);
    }
    meanHz[key] = sum / static_cast<double>(names.size());
  }
  for (const char* kind : {"_Dead", "_Flip", "_Fly"}) {
    EXPECT_GT(meanHz[std::string(kind) + "_Female"], 1.2 * meanHz[std::string(kind) + "_Male"]) << kind;
  }
}

TEST(soundgenFamilies, CountdownBeepsOnTheSecondAndGoesHigherOnGo) {
  const LoadedClip c = Load("UI_Start_CountDown");
  ASSERT_GT(c.seconds(), 3.3);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const double during = RmsOf(Slice(c.mono, k, k + 0.12));
    const double between = RmsOf(Slice(c.mono, k + 0.5, k + 0.95));
    EXPECT_GT(during, 8.0 * between);
  }
  const double beep = DominantHz(Slice(c.mono, 0.0, 0.2));
  const double go = DominantHz(Slice(c.mono, 3.0, 3.2));
  EXPECT_NEAR(go / beep, 2.0, 0.1);
}

TEST(soundgenFamilies, TimedLoopsTickAtTheirRate) {
  struct Case {
    const char* name;
    double seconds;
    int events;
  };
  const Case cases[] = {{"UI_CoinCounting_Text", 0.6, 6}, {"UI_Clock", 1.0, 2}, {"UI_Clock_Fast", 0.5, 2},
                        {"SFX_Heartbeat", 0.9, 2}, {"SFX_Heartbeat_Fast", 0.5, 2}};
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    const LoadedClip c = Load(tc.name);
    EXPECT_NEAR(c.seconds(), tc.seconds, 0.001);
    // Count rises of the envelope through half its peak.
    const Samples env = Envelope(c.mono);
    const double half = 0.5 * *std::max_element(env.begin(), env.end());
    int rises = 0;
    for (std::size_t i = 0; i < env.size(); ++i) {
      const double prev = env[(i + env.size() - 1) % env.size()];
      rises += prev < half && env[i] >= half ? 1 : 0;
    }
    EXPECT_EQ(rises, tc.events);
  }
}
