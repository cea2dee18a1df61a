/*
 * Checks the WAV encoder, decoder and file functions against images assembled byte by byte in
 * memory. Small helpers build chunk bodies, wrap them as chunks and join them into a RIFF image,
 * and can be told to write a wrong size or leave out a pad byte. Parameterised tests run tables of
 * layouts, sample formats and broken files through the decoder, comparing either the 16-bit
 * samples or the logged error. A log capture has to exist before the call whose messages it
 * checks. The final test cuts and corrupts one good image to check what holds for any input.
 */
#include "engine/audio/wav.h"

#include "audio_test_support.h"
#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

using namespace engine;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Appends the low 16 bits, low byte first, and drops anything above them; 0x1234 becomes 34 12.
void Put16(Bytes& b, std::uint32_t v) {
  b.push_back(static_cast<std::uint8_t>(v & 0xFF));
  b.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
// Low half first, so the four bytes are little-endian whatever the host's byte order: 0x0A0B0C0D
// becomes 0D 0C 0B 0A.
void Put32(Bytes& b, std::uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// One RIFF chunk with its pad byte; `declaredSize` overrides the size field when set.
Bytes Chunk(const char* tag, const Bytes& body, std::optional<std::uint32_t> declaredSize = {}, bool pad = true) {
  Bytes b(tag, tag + 4);
  // The size field counts the body alone, without header or pad. A 5-byte body is declared as 5
  // but takes 14 bytes: 8 of header, 5 of body, 1 of pad.
  Put32(b, declaredSize.value_or(static_cast<std::uint32_t>(body.size())));
  b.insert(b.end(), body.begin(), body.end());
  if (pad && body.size() % 2 == 1) b.push_back(0);
  return b;
}

// Builds the basic 16-byte body. Byte rate and frame size are derived from the other fields, so 2
// channels at 8000 Hz and 16 bits give 32000 and 4. Nothing is validated, which lets the malformed
// cases pass zero channels, a zero rate or odd bit depths.
Bytes Fmt(std::uint16_t tag, int channels, int rate, int bits) {
  Bytes f;
  Put16(f, tag);
  Put16(f, static_cast<std::uint32_t>(channels));
  Put32(f, static_cast<std::uint32_t>(rate));
  Put32(f, static_cast<std::uint32_t>(rate * channels * bits / 8));
  Put16(f, static_cast<std::uint32_t>(channels * bits / 8));
  Put16(f, static_cast<std::uint32_t>(bits));
  return f;
}

// WAVE_FORMAT_EXTENSIBLE wrapping `subTag`.
Bytes FmtExtensible(std::uint16_t subTag, int channels, int rate, int bits) {
  Bytes f = Fmt(0xFFFE, channels, rate, bits);
  // The 22 bytes are the 2, 4, 2 and 14 appended below, which makes the whole body 40 bytes.
  Put16(f, 22);  // extension size
  Put16(f, static_cast<std::uint32_t>(bits));
  // Speaker mask: front centre for mono, front left and right otherwise.
  Put32(f, channels == 1 ? 0x4 : 0x3);
  // The sub-format field is 16 bytes long; the tag fills the first two and `tail` the remaining
  // 14.
  Put16(f, subTag);
  const std::uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
  f.insert(f.end(), tail, tail + 14);
  return f;
}

Bytes Riff(const std::vector<Bytes>& chunks, const char* form = "WAVE") {
  Bytes body(form, form + 4);
  for (const Bytes& c : chunks) body.insert(body.end(), c.begin(), c.end());
  Bytes b{'R', 'I', 'F', 'F'};
  // Covers the form name and the chunks but not the 8 bytes of tag and size before them. A 24-byte
  // fmt chunk and a 14-byte data chunk give 42 in a 50-byte image.
  Put32(b, static_cast<std::uint32_t>(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}

Bytes Samples16(std::initializer_list<std::int16_t> values) {
  Bytes b;
  // Going through uint16_t keeps the bit pattern of negative samples: -100 becomes 0xFF9C and is
  // stored as 9C FF.
  for (std::int16_t v : values) Put16(b, static_cast<std::uint16_t>(v));
  return b;
}

std::vector<std::int16_t> Pcm(const AudioClip& clip) { return {clip.pcm().begin(), clip.pcm().end()}; }

// --- Round trips --------------------------------------------------------------------------

struct LayoutCase {
  int channels;
  int rate;
  int frames;
};
// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter when a
// case fails.
void PrintTo(const LayoutCase& c, std::ostream* os) {
  *os << c.channels << " ch, " << c.rate << " Hz, " << c.frames << " frames";
}

class AudioWavRoundTripTest : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(AudioWavRoundTripTest, EncodeThenDecodeKeepsSamplesAndLayout) {
  const LayoutCase c = GetParam();
  const auto samples = ToneSamples(c.frames, c.channels, c.rate);
  const Bytes image = EncodeWav16(samples, c.channels, c.rate);
  // The 44 bytes are 12 of RIFF header, 24 of fmt chunk and 8 of data header. For 441 stereo
  // frames that makes 44 + 882 × 2 = 1808.
  ASSERT_EQ(image.size(), 44 + samples.size() * 2);

  auto clip = DecodeWav(image, "Audio/SFX_Coin.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "SFX_Coin");
  EXPECT_EQ(clip->channels(), c.channels);
  EXPECT_EQ(clip->frequency(), c.rate);
  // samples() counts frames, not single values: the 441-frame stereo case holds 882 values in
  // pcm().
  EXPECT_EQ(clip->samples(), c.frames);
  EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.frames) / static_cast<float>(c.rate));
  EXPECT_EQ(Pcm(*clip), samples);
}

INSTANTIATE_TEST_SUITE_P(Layouts, AudioWavRoundTripTest,
                         ::testing::Values(LayoutCase{1, 8000, 4000}, LayoutCase{2, 44100, 441},
                                           LayoutCase{1, 48000, 1}, LayoutCase{2, 22050, 22050}));

TEST(AudioWavFileTest, WrittenFileLoadsBackUnderItsStem) {
  const std::string path = ::testing::TempDir() + "/rampline_wav_file_test.wav";
  const auto samples = ToneSamples(1234, 2, 11025);
  ASSERT_TRUE(WriteWav16(path, samples, 2, 11025));
  auto clip = LoadWavFile(path);
  // Removed before the assertions, so a failed check leaves no file behind; the comparison below
  // works on the loaded clip alone.
  std::filesystem::remove(path);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name, "rampline_wav_file_test");
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 11025);
  EXPECT_EQ(Pcm(*clip), samples);
}

TEST(AudioWavFileTest, MissingFileIsNullWithErrorNamingIt) {
  ScopedLogCapture cap;
  EXPECT_EQ(LoadWavFile("no/such/dir/SFX_Missing.wav"), nullptr);
  EXPECT_TRUE(cap->Contains("no/such/dir/SFX_Missing.wav")) << "the error must say which file";
}

TEST(AudioWavFileTest, WriterRefusesImpossibleLayoutsAndUnwritablePaths) {
  ScopedLogCapture cap;
  // Unique per process: /tmp is shared with other programs and parallel test runs.
  const std::string out = ::testing::TempDir() + "/refused_" + std::to_string(::getpid()) + ".wav";
  // Clears any leftover, so that the exists() check further down speaks only for the calls in this
  // test.
  std::filesystem::remove(out);
  const std::vector<std::int16_t> three = {1, 2, 3};
  EXPECT_FALSE(WriteWav16(out, three, 2, 8000));  // half a stereo frame
  EXPECT_FALSE(WriteWav16(out, three, 0, 8000));
  EXPECT_FALSE(WriteWav16(out, three, 1, 0));
  // Six values make two whole frames of three channels, so the channel count is the only ground
  // for refusal.
  EXPECT_FALSE(WriteWav16(out, std::vector<std::int16_t>(6, 1), 3, 8000))
      << "nothing we could not load back";
  EXPECT_FALSE(WriteWav16(out, {}, 1, 8000));
  // One message for each of the five refusals above, counted before the unwritable path adds its
  // own.
  EXPECT_EQ(cap->Count("WriteWav16"), 5);
  EXPECT_FALSE(std::filesystem::exists(out));

  // The layout is valid this time, three mono samples, so only the path can make the call fail.
  EXPECT_FALSE(WriteWav16("/no/such/dir/out.wav", three, 1, 8000));
  EXPECT_TRUE(cap->Contains("/no/such/dir/out.wav"));
}

// --- Sample formats -----------------------------------------------------------------------

struct FormatCase {
  const char* label;
  Bytes fmt;
  Bytes data;
  std::vector<std::int16_t> expected;
};
void PrintTo(const FormatCase& c, std::ostream* os) { *os << c.label; }

class AudioWavSampleFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(AudioWavSampleFormatTest, ConvertsToSixteenBit) {
  const FormatCase& c = GetParam();
  auto clip = DecodeWav(Riff({Chunk("fmt ", c.fmt), Chunk("data", c.data)}), c.label);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(Pcm(*clip), c.expected);
}

Bytes Float32(std::initializer_list<float> values) {
  Bytes b;
  for (float v : values) {
    std::uint32_t raw;
    // Copies the bits without converting the value, so 1.0f goes out as 0x3F800000, low byte
    // first.
    std::memcpy(&raw, &v, 4);
    Put32(b, raw);
  }
  return b;
}
Bytes Float64(std::initializer_list<double> values) {
  Bytes b;
  for (double v : values) {
    std::uint64_t raw;
    std::memcpy(&raw, &v, 8);
    // The low word goes first to keep all eight bytes little-endian.
    Put32(b, static_cast<std::uint32_t>(raw));
    Put32(b, static_cast<std::uint32_t>(raw >> 32));
  }
  return b;
}

INSTANTIATE_TEST_SUITE_P(
    Formats, AudioWavSampleFormatTest,
    ::testing::Values(
        // 8-bit is unsigned with 128 as silence.
        FormatCase{"u8", Fmt(1, 1, 8000, 8), {0, 128, 255, 129}, {-32768, 0, 32512, 256}},
        FormatCase{"s24",
                   Fmt(1, 1, 8000, 24),
                   {0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x80, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0xFF},
                   {32767, -32768, 1, -1}},
        FormatCase{"s32",
                   Fmt(1, 2, 8000, 32),
                   {0xFF, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0x80},
                   {32767, -32768}},
        // Float beyond ±1 clips rather than wrapping.
        FormatCase{"f32", Fmt(3, 1, 8000, 32), Float32({1.0f, -1.0f, 0.5f, 2.0f, -3.0f, 0.0f}),
                   {32767, -32767, 16384, 32767, -32767, 0}},
        FormatCase{"f64", Fmt(3, 1, 8000, 64), Float64({0.25, -0.25, 10.0}), {8192, -8192, 32767}},
        FormatCase{"ext16", FmtExtensible(1, 2, 8000, 16), Samples16({100, -100, 7, -7}), {100, -100, 7, -7}},
        FormatCase{"extf32", FmtExtensible(3, 1, 8000, 32), Float32({-0.5f}), {-16384}}),
    [](const auto& info) { return std::string(info.param.label); });

// --- Chunk layout -------------------------------------------------------------------------

TEST(AudioWavChunkTest, AcceptsAnyChunkOrderPaddingAndExtraChunks) {
  const Bytes fmt = Chunk("fmt ", Fmt(1, 1, 8000, 16));
  const Bytes data = Chunk("data", Samples16({1, 2, 3}));
  const Bytes oddList = Chunk("LIST", {'I', 'N', 'F', 'O', 'x'});  // 5 bytes + pad
  struct Case {
    const char* label;
    Bytes image;
  } cases[] = {
      {"fmt-data", Riff({fmt, data})},
      {"data-before-fmt", Riff({data, fmt})},
      {"odd-LIST-first", Riff({oddList, fmt, oddList, data})},
      {"junk-after-data", Riff({fmt, data, Chunk("junk", Bytes(9, 0xAB)), Chunk("cue ", Bytes(4, 0))})},
      {"trailing-bytes", [&] {
         Bytes b = Riff({fmt, data});
         // Added after Riff() has written its size, so the RIFF size does not cover these bytes.
         b.insert(b.end(), {1, 2, 3});  // less than a chunk header
         return b;
       }()},
      {"riff-size-zero", [&] {
         Bytes b = Riff({fmt, data});
         // Bytes 4 to 7 hold the RIFF size.
         std::memset(b.data() + 4, 0, 4);
         return b;
       }()},
      {"riff-size-too-small", [&] {
         Bytes b = Riff({oddList, fmt, data});
         // A size of 4 covers just the form name, yet the chunks behind it must still be found, so
         // this field cannot be what bounds the search.
         b[4] = 4;
         b[5] = b[6] = b[7] = 0;
         return b;
       }()},
      // Writers that cannot seek back leave the data size unknown.
      {"data-size-unknown", Riff({fmt, Chunk("data", Samples16({1, 2, 3}), 0xFFFFFFFFu)})},
  };
  for (const Case& c : cases) {
    // A fresh capture for each case, so a message from one layout is not blamed on the next.
    ScopedLogCapture cap;
    auto clip = DecodeWav(c.image, c.label);
    ASSERT_NE(clip, nullptr) << c.label;
    EXPECT_EQ(Pcm(*clip), (std::vector<std::int16_t>{1, 2, 3})) << c.label;
    EXPECT_TRUE(cap->Lines().empty()) << c.label << ": a valid file logs nothing";
  }
}

TEST(AudioWavChunkTest, OddSizedDataIsFollowedByItsPadByte) {
  // Three 8-bit mono samples: an odd-sized chunk, so a pad byte sits before the next one.
  const Bytes image = Riff({Chunk("data", {128, 255, 0}), Chunk("fmt ", Fmt(1, 1, 8000, 8))});
  // The data chunk starts at offset 12 and its 3 bytes end at 23, so with the pad byte fmt begins
  // at 24.
  auto clip = DecodeWav(image, "odd.wav");
  ASSERT_NE(clip, nullptr) << "fmt after an odd data chunk is found only if the pad byte is skipped";
  EXPECT_EQ(Pcm(*clip), (std::vector<std::int16_t>{0, 32512, -32768}));

  // The last chunk of a file may lack its pad byte.
  const Bytes unpadded = Riff({Chunk("fmt ", Fmt(1, 1, 8000, 8)), Chunk("data", {128, 255, 0}, {}, false)});
  ASSERT_NE(DecodeWav(unpadded, "unpadded.wav"), nullptr);
}

TEST(AudioWavChunkTest, PartialTrailingFrameIsDropped) {
  // Three 16-bit values are 6 bytes, but a stereo frame takes 4, so one frame stays and the 7 is
  // dropped.
  const Bytes image = Riff({Chunk("fmt ", Fmt(1, 2, 8000, 16)), Chunk("data", Samples16({5, 6, 7}))});
  auto clip = DecodeWav(image, "partial.wav");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples(), 1);
  EXPECT_EQ(Pcm(*clip), (std::vector<std::int16_t>{5, 6}));
}

// --- Malformed files ----------------------------------------------------------------------

struct BadCase {
  const char* label;
  Bytes image;
  const char* reason;  // part of the error line
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.label; }

class AudioWavMalformedTest : public ::testing::TestWithParam<BadCase> {};

TEST_P(AudioWavMalformedTest, GivesNullAndAnErrorNamingTheFile) {
  const BadCase& c = GetParam();
  const std::string source = std::string("Audio/bad_") + c.label + ".wav";
  ScopedLogCapture cap;
  EXPECT_EQ(DecodeWav(c.image, source), nullptr);
  // Exactly one line, so a single fault must not set off a string of errors. ASSERT also guards
  // the Lines()[0] accesses below.
  ASSERT_EQ(cap->Lines().size(), 1u);
  EXPECT_EQ(cap->Lines()[0].level, LogLevel::Error);
  EXPECT_NE(cap->Lines()[0].text.find(source), std::string::npos) << cap->Lines()[0].text;
  EXPECT_NE(cap->Lines()[0].text.find(c.reason), std::string::npos) << cap->Lines()[0].text;
}

// Valid on their own, so a case that pairs one of them with a broken part fails because of that
// part.
const Bytes kFmt16 = Chunk("fmt ", Fmt(1, 1, 8000, 16));
const Bytes kData16 = Chunk("data", Samples16({1, 2}));

// Each case aims at one check. Eleven bytes is one short of the 12-byte header, while the 13-byte
// text is long enough and has to fail on its tags. `truncated_data` declares 1000 bytes and holds
// 6, which is an error, unlike the 0xFFFFFFFF size accepted above. `truncated_fmt` puts fmt last
// because a chunk after it would supply the missing bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, AudioWavMalformedTest,
    ::testing::Values(
        BadCase{"empty", {}, "too short"}, BadCase{"eleven_bytes", Bytes(11, 'R'), "too short"},
        BadCase{"rifx", [] {
                  Bytes b = Riff({kFmt16, kData16});
                  // Only the tag changes, to RIFX, the big-endian variant; the message must tell
                  // it apart from a file that is not RIFF at all.
                  b[3] = 'X';
                  return b;
                }(),
                "big-endian"},
        BadCase{"avi", Riff({kFmt16, kData16}, "AVI "), "not a RIFF/WAVE"},
        BadCase{"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!'}, "not a RIFF/WAVE"},
        BadCase{"no_fmt", Riff({kData16}), "no fmt chunk"}, BadCase{"no_data", Riff({kFmt16}), "no data chunk"},
        BadCase{"short_fmt", Riff({Chunk("fmt ", Bytes(14, 0)), kData16}), "expected at least 16"},
        BadCase{"short_extensible", Riff({Chunk("fmt ", Fmt(0xFFFE, 1, 8000, 16)), kData16}), "extensible"},
        BadCase{"adpcm", Riff({Chunk("fmt ", Fmt(2, 1, 8000, 4)), kData16}), "0x0002 is not supported"},
        BadCase{"three_channels", Riff({Chunk("fmt ", Fmt(1, 3, 8000, 16)), kData16}), "3 channels"},
        BadCase{"zero_channels", Riff({Chunk("fmt ", Fmt(1, 0, 8000, 16)), kData16}), "0 channels"},
        BadCase{"rate_zero", Riff({Chunk("fmt ", Fmt(1, 1, 0, 16)), kData16}), "sample rate 0 Hz"},
        BadCase{"twelve_bit", Riff({Chunk("fmt ", Fmt(1, 1, 8000, 12)), kData16}), "12-bit PCM"},
        BadCase{"float16", Riff({Chunk("fmt ", Fmt(3, 1, 8000, 16)), kData16}), "16-bit float"},
        BadCase{"no_samples", Riff({kFmt16, Chunk("data", {})}), "no samples"},
        BadCase{"less_than_a_frame", Riff({kFmt16, Chunk("data", {7})}), "no samples"},
        BadCase{"truncated_data", Riff({kFmt16, Chunk("data", Samples16({1, 2, 3}), 1000)}), "truncated"},
        BadCase{"truncated_fmt", Riff({kData16, Chunk("fmt ", Bytes(8, 0), 16)}), "fmt chunk is truncated"}),
    [](const auto& info) { return std::string(info.param.label); });

// Whatever is cut off or garbled, the decoder answers null with an error or a consistent
// clip, and never reads outside the image (run under a sanitizer to see the latter).
TEST(AudioWavRobustnessTest, EveryPrefixAndRandomCorruptionIsHandled) {
  const Bytes good = Riff({Chunk("LIST", {'I', 'N', 'F', 'O', 'a'}), Chunk("fmt ", Fmt(1, 2, 8000, 16)),
                           Chunk("data", Samples16({1, 2, 3, 4, 5, 6, 7, 8})), Chunk("junk", Bytes(3, 1))});
  // Returns whether the image decoded. Either outcome is accepted, but null must come with an
  // error, and a clip must hold at least one frame and exactly frames × channels values.
  auto check = [](const Bytes& image, const std::string& what) {
    ScopedLogCapture cap;
    auto clip = DecodeWav(image, "fuzz.wav");
    if (!clip) {
      EXPECT_TRUE(cap->Contains("WAV 'fuzz.wav'")) << what << ": null without an error";
      return false;
    }
    EXPECT_EQ(clip->pcm().size(), static_cast<size_t>(clip->samples() * clip->channels())) << what;
    EXPECT_GT(clip->samples(), 0) << what;
    return true;
  };
  // Thousands of expected error lines would bury the test output.
  Log::SetStderrEnabled(false);
  int decodedPrefixes = 0;
  // The bound is inclusive, so the range runs from the empty image to the complete file.
  for (size_t n = 0; n <= good.size(); ++n) {
    // Each prefix is copied into a vector of its own length, so a read past the cut leaves the
    // allocation, where a sanitizer can notice it.
    decodedPrefixes += check(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n)),
                             "prefix " + std::to_string(n))
                           ? 1
                           : 0;
  }
  // Only prefixes that keep the whole data chunk decode: from its end to the full file.
  const size_t dataEnd = 12 + (8 + 6) + (8 + 16) + (8 + 16);
  // The data chunk ends at 12 + 14 + 24 + 24 = 74 and the image is 86 bytes long, so the 13
  // prefixes from 74 to 86 decode. A cut inside the trailing junk chunk does no harm.
  EXPECT_EQ(decodedPrefixes, static_cast<int>(good.size() - dataEnd + 1));

  // The fixed seed makes every run draw the same sequence, so the round number in a failure
  // message is enough to reproduce it.
  std::mt19937 rng(20240611);
  for (int round = 0; round < 3000; ++round) {
    Bytes image = good;
    const int edits = 1 + static_cast<int>(rng() % 4);
    // One to four bytes are overwritten per round. Edits may land on the same byte or write the
    // value already there, so some images can stay intact.
    for (int e = 0; e < edits; ++e) image[rng() % image.size()] = static_cast<std::uint8_t>(rng());
    // The result is ignored because a corrupted image may still decode, for instance when only
    // sample values changed.
    check(image, "round " + std::to_string(round));
  }
  // Reached even when checks fail, since the test uses only EXPECT macros, which do not return
  // early; otherwise later tests would run with stderr output switched off.
  Log::SetStderrEnabled(true);
}

}  // namespace
