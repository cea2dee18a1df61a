// Every clip of the generated set, as the build wrote it: a WAV the game can load, at
// our rate and channel count, with a proper level, no DC, no click at either end, and —
// for loops — a seam that cannot be told from the rest of the clip.

#include "tools/soundgen/catalogue.h"

#include "support.h"

#include <gtest/gtest.h>

using namespace soundgen_test;

namespace {

std::vector<std::string> ClipNames(bool loops, bool oneShots) {
  std::vector<std::string> names;
  for (const auto& r : soundgen::Recipes()) {
    if (r.shape == soundgen::Shape::Loop ? loops : oneShots) names.emplace_back(r.name);
  }
  return names;
}

class GeneratedClip : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    recipe_ = soundgen::FindRecipe(GetParam());
    ASSERT_NE(recipe_, nullptr);
    const auto path = std::filesystem::path(SOUNDGEN_AUDIO_DIR) / soundgen::FileOf(*recipe_);
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " was not generated";
    clip_ = LoadClip(path);
    ASSERT_TRUE(clip_) << path << " does not load";
  }
  bool IsLoop() const { return recipe_->shape == soundgen::Shape::Loop; }

  const soundgen::Recipe* recipe_ = nullptr;
  std::optional<LoadedClip> clip_;
};

class GeneratedLoop : public GeneratedClip {};
class GeneratedOneShot : public GeneratedClip {};

std::string ParamName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

}  // namespace

TEST_P(GeneratedClip, IsA16BitPcmWavAtOurRate) {
  EXPECT_EQ(clip_->formatTag, 1);
  EXPECT_EQ(clip_->bitsPerSample, 16);
  EXPECT_EQ(clip_->rate, 44100);
  EXPECT_EQ(clip_->channels, recipe_->channels);
  EXPECT_GT(clip_->seconds(), 0.04);
  EXPECT_LT(clip_->seconds(), 25.0);
}

TEST_P(GeneratedClip, PeaksNearMinusOneDbfsWithoutDc) {
  double peak = 0.0;
  for (const auto& ch : clip_->channel) {
    peak = std::max(peak, PeakOf(ch));
    // A hundredth of full scale would eat headroom and thump when the clip starts or stops.
    EXPECT_LT(std::abs(MeanOf(ch)), 0.002);
  }
  const double db = Dbfs(peak);
  EXPECT_GE(db, -3.0);
  EXPECT_LE(db, -0.5);
}

TEST_P(GeneratedClip, StartsAndEndsWithoutAClick) {
  // One-shots fade to exact silence; a loop's ends are its seam, put where it is quiet.
  const double limit = IsLoop() ? 0.05 : 0.002;
  for (const auto& ch : clip_->channel) {
    EXPECT_LE(std::abs(ch.front()), limit);
    EXPECT_LE(std::abs(ch.back()), limit);
  }
}

TEST_P(GeneratedLoop, SeamIsContinuousInValueAndSlope) {
  ASSERT_TRUE(IsLoop());
  for (const auto& ch : clip_->channel) {
    const Seam seam = SeamOf(ch);
    EXPECT_LT(seam.step, 1.5) << "jump at the seam";
    EXPECT_LT(seam.bend, 1.5) << "kink at the seam";
  }
}

TEST_P(GeneratedOneShot, IsNotMostlySilence) {
  ASSERT_FALSE(IsLoop());
  // The silent tail is trimmed: the last tenth still carries some of the sound's tail, and
  // the clip is not a short blip in a long file.
  const auto& s = clip_->mono;
  const double peak = PeakOf(s);
  std::size_t loud = 0;
  for (double x : s) loud += std::abs(x) > peak * 0.01 ? 1 : 0;
  EXPECT_GT(static_cast<double>(loud) / static_cast<double>(s.size()), 0.15);
}

INSTANTIATE_TEST_SUITE_P(soundgen, GeneratedClip, ::testing::ValuesIn(ClipNames(true, true)), ParamName);
INSTANTIATE_TEST_SUITE_P(soundgen, GeneratedLoop, ::testing::ValuesIn(ClipNames(true, false)), ParamName);
INSTANTIATE_TEST_SUITE_P(soundgen, GeneratedOneShot, ::testing::ValuesIn(ClipNames(false, true)), ParamName);
