/*
 * Builds clips straight from PCM samples and checks both what a good clip reports about itself and
 * how bad input is turned away. The refusals are table-driven: each row breaks one rule, and the
 * test expects a null clip plus one error line naming the clip and the reason. The rate limits are
 * then tried from the inside, with the smallest clips that hold one whole frame.
 */
#include "engine/audio/audio_clip.h"

#include "audio_test_support.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

TEST(AudioClipTest, DescribesItsSamples) {
  // 11025 frames of 2 channels make 22050 samples, and at 22050 Hz they last 0.5 s.
  auto stereo = AudioClip::FromPcm("SFX_Jump", ToneSamples(11025, 2, 22050), 2, 22050);
  ASSERT_NE(stereo, nullptr);
  EXPECT_EQ(stereo->name, "SFX_Jump");
  EXPECT_EQ(stereo->channels(), 2);
  EXPECT_EQ(stereo->frequency(), 22050);
  EXPECT_EQ(stereo->samples(), 11025);  // frames, not individual samples
  EXPECT_EQ(stereo->pcm().size(), 22050u);
  EXPECT_FLOAT_EQ(stereo->length(), 0.5f);
  EXPECT_DOUBLE_EQ(stereo->lengthSeconds(), 0.5);

  auto other = Tone(0.25);
  ASSERT_NE(other, nullptr);
  EXPECT_NE(other->id(), stereo->id()) << "device caches key on the id";
}

// The label serves as clip name and as test name, so it must be unique and use only letters,
// digits and underscores. The reason is a fragment the error text has to contain.
struct BadPcm {
  const char* label;
  size_t sampleCount;
  int channels;
  int frequency;
  const char* reason;
};
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadPcm.
void PrintTo(const BadPcm& c, std::ostream* os) { *os << c.label; }

class AudioClipRejectTest : public ::testing::TestWithParam<BadPcm> {};

TEST_P(AudioClipRejectTest, NullWithAnErrorNamingTheClip) {
  const BadPcm& c = GetParam();
  ScopedLogCapture cap;
  EXPECT_EQ(AudioClip::FromPcm(c.label, std::vector<std::int16_t>(c.sampleCount, 5), c.channels, c.frequency),
            nullptr);
  // Exactly one line: a clip is refused once, not once per broken rule.
  ASSERT_EQ(cap->Lines().size(), 1u);
  EXPECT_EQ(cap->Lines()[0].level, LogLevel::Error);
  EXPECT_NE(cap->Lines()[0].text.find(c.label), std::string::npos);
  EXPECT_NE(cap->Lines()[0].text.find(c.reason), std::string::npos) << cap->Lines()[0].text;
}

// Twelve samples are two whole 6-channel frames, so "surround" can fail on the channel count
// alone. In the same way, four mono samples leave only the rate to object to.
INSTANTIATE_TEST_SUITE_P(Cases, AudioClipRejectTest,
                         ::testing::Values(BadPcm{"empty", 0, 1, 8000, "no samples"},
                                           BadPcm{"half_frame", 3, 2, 8000, "whole 2-channel frames"},
                                           BadPcm{"surround", 12, 6, 8000, "6 channels"},
                                           BadPcm{"no_channels", 4, 0, 8000, "0 channels"},
                                           BadPcm{"too_slow", 4, 1, 999, "999 Hz"},
                                           BadPcm{"too_fast", 4, 1, 384001, "384001 Hz"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(AudioClipTest, AcceptsTheEdgesOfTheRateRange) {
  EXPECT_NE(AudioClip::FromPcm("low", {1}, 1, AudioClip::kMinFrequency), nullptr);
  EXPECT_NE(AudioClip::FromPcm("high", {1, 2}, 2, AudioClip::kMaxFrequency), nullptr);
}

}  // namespace
