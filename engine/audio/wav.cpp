/*
 * Turns WAV images into clips of 16-bit samples, and 16-bit samples back into WAV images. On the
 * way in, LoadWavFile gathers the bytes and DecodeWav walks the chunks, noting the format and
 * where the samples lie. CheckFormat judges the format only after that walk, and Convert, which
 * relies on its verdict, then brings each sample to 16 bits. On the way out, EncodeWav16 builds
 * the whole image in memory and WriteWav16 stores it. Failures are logged and come back as null,
 * an empty vector or false.
 */
#include "engine/audio/wav.h"

#include "engine/core/log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <optional>

namespace engine {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
// Streaming writers that cannot seek back leave the data size at this value.
constexpr std::uint32_t kUnknownSize = 0xFFFFFFFFu;

// Assembled byte by byte, so the result depends neither on the host's byte order nor on the
// alignment of p.
std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t U32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
bool Tag(const std::uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// Keeps only the low 16 bits of v; PutU32 relies on this to write its low half first.
void PutU16(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}
void PutU32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}
void PutTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

struct Format {
  std::uint16_t tag = 0;
  int channels = 0;
  int rate = 0;
  int bits = 0;
};

// Scales by 32767 on both sides, so 1.0 gives 32767, -1.0 gives -32767 and 0.5 gives 16384. Input
// beyond full scale is clamped, not wrapped.
std::int16_t FromFloat(double v) {
  // NaN would pass through the clamp, and converting it to an integer is undefined.
  if (!(v == v)) return 0;  // NaN
  const double scaled = std::round(std::clamp(v, -1.0, 1.0) * 32767.0);
  return static_cast<std::int16_t>(scaled);
}

// Reads one sample of f.bits / 8 bytes at p. The fallthrough cases (64-bit float, 32-bit integer)
// hold only because CheckFormat has already refused other widths.
std::int16_t Convert(const std::uint8_t* p, const Format& f) {
  if (f.tag == kFormatFloat) {
    if (f.bits == 32) {
      float v;
      std::uint32_t raw = U32(p);
      std::memcpy(&v, &raw, sizeof v);
      return FromFloat(v);
    }
    std::uint64_t raw = static_cast<std::uint64_t>(U32(p)) | (static_cast<std::uint64_t>(U32(p + 4)) << 32);
    double v;
    std::memcpy(&v, &raw, sizeof v);
    return FromFloat(v);
  }
  switch (f.bits) {
    // 8-bit WAV samples are unsigned with silence at 128: 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    case 8: return static_cast<std::int16_t>((static_cast<int>(p[0]) - 128) * 256);
    case 16: return static_cast<std::int16_t>(U16(p));
    // Wider integer samples keep their most significant 16 bits.
    case 24: return static_cast<std::int16_t>(p[1] | (p[2] << 8));
    default: return static_cast<std::int16_t>(U16(p + 2));
  }
}

// Returns an empty string when the format is playable, else the reason it is not.
std::string CheckFormat(const Format& f) {
  if (f.tag == kFormatPcm) {
    if (f.bits != 8 && f.bits != 16 && f.bits != 24 && f.bits != 32) {
      return fmt::format("{}-bit PCM is not supported (8, 16, 24 or 32)", f.bits);
    }
  } else if (f.tag == kFormatFloat) {
    if (f.bits != 32 && f.bits != 64) return fmt::format("{}-bit float is not supported (32 or 64)", f.bits);
  } else {
    return fmt::format("compressed format 0x{:04X} is not supported; save it as PCM", f.tag);
  }
  if (f.channels != 1 && f.channels != 2) {
    return fmt::format("{} channels; only mono and stereo are supported", f.channels);
  }
  if (f.rate < AudioClip::kMinFrequency || f.rate > AudioClip::kMaxFrequency) {
    return fmt::format("sample rate {} Hz is outside {}..{} Hz", f.rate, AudioClip::kMinFrequency,
                       AudioClip::kMaxFrequency);
  }
  return {};
}

}  // namespace

std::shared_ptr<AudioClip> DecodeWav(std::span<const std::uint8_t> bytes, const std::string& source) {
  auto fail = [&](std::string_view why) -> std::shared_ptr<AudioClip> {
    Log::Errorf("WAV '{}': {}", source, why);
    return nullptr;
  };
  const std::uint8_t* b = bytes.data();
  const size_t size = bytes.size();
  if (size < 12) return fail(fmt::format("{} bytes is too short for a WAV file", size));
  if (Tag(b, "RIFX")) return fail("big-endian (RIFX) files are not supported");
  if (!Tag(b, "RIFF") || !Tag(b + 8, "WAVE")) return fail("not a RIFF/WAVE file");

  // The RIFF size is not trusted: writers leave it 0, too large or too small, and the
  // chunk walk finds the real extent anyway.
  const size_t end = size;

  std::optional<Format> format;
  const std::uint8_t* data = nullptr;
  size_t dataSize = 0;
  size_t pos = 12;
  // Fewer than 8 bytes left cannot hold a chunk header, so such a tail is ignored.
  while (pos + 8 <= end) {
    const std::uint8_t* chunk = b + pos;
    size_t chunkSize = U32(chunk + 4);
    const size_t body = pos + 8;
    const bool isData = Tag(chunk, "data");
    if (isData && chunkSize == kUnknownSize) chunkSize = end - body;
    // The loop condition keeps body within end, so this subtraction cannot wrap, whereas adding a
    // huge chunkSize to body could where size_t is 32 bits.
    if (chunkSize > end - body) {
      // A cut-off chunk is fatal only if it is the first data or fmt chunk; after that, what has
      // been found already is enough.
      if (isData && !data) {
        return fail(fmt::format("data chunk is truncated ({} of {} bytes present)", end - body, chunkSize));
      }
      if (Tag(chunk, "fmt ") && !format) return fail("fmt chunk is truncated");
      break;  // a cut-off chunk we do not need
    }
    // The first fmt and the first data chunk win; later duplicates are skipped like unknown
    // chunks.
    if (Tag(chunk, "fmt ") && !format) {
      if (chunkSize < 16) return fail(fmt::format("fmt chunk is {} bytes, expected at least 16", chunkSize));
      const std::uint8_t* f = b + body;
      Format parsed;
      parsed.tag = U16(f);
      parsed.channels = U16(f + 2);
      // Capped because a 32-bit rate above the int range would otherwise turn negative.
      parsed.rate = static_cast<int>(std::min<std::uint32_t>(U32(f + 4), std::numeric_limits<int>::max()));
      parsed.bits = U16(f + 14);
      if (parsed.tag == kFormatExtensible) {
        if (chunkSize < 40) return fail("extensible fmt chunk is too short");
        // The sub-format GUID starts with the plain format tag.
        parsed.tag = U16(f + 24);
      }
      format = parsed;
    } else if (isData && !data) {
      data = b + body;
      dataSize = chunkSize;
    }
    // Chunks are word-aligned: an odd size is followed by one pad byte.
    pos = body + chunkSize + (chunkSize & 1);
  }

  if (!format) return fail("no fmt chunk");
  if (!data) return fail("no data chunk");
  // Must precede the divisions below: it guarantees 1 or 2 channels and at least 8 bits, so
  // frameBytes is not zero.
  if (std::string why = CheckFormat(*format); !why.empty()) return fail(why);

  const size_t sampleBytes = static_cast<size_t>(format->bits / 8);
  const size_t frameBytes = sampleBytes * static_cast<size_t>(format->channels);
  // Rounds down, dropping an incomplete last frame: 10 bytes of 16-bit stereo at 4 bytes a frame
  // give 2 frames, and the last 2 bytes are ignored.
  const size_t frames = dataSize / frameBytes;
  if (frames == 0) return fail("no samples");
  if (frames > static_cast<size_t>(std::numeric_limits<int>::max() / 4)) return fail("too long");

  std::vector<std::int16_t> pcm(frames * static_cast<size_t>(format->channels));
  // i counts samples, not frames, so the channels stay interleaved as they were in the file.
  for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = Convert(data + i * sampleBytes, *format);
  // The clip is named after the file without folder or extension: "sfx/jump.wav" gives "jump".
  return AudioClip::FromPcm(std::filesystem::path(source).stem().string(), std::move(pcm), format->channels,
                            format->rate);
}

std::shared_ptr<AudioClip> LoadWavFile(const std::string& path) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) {
    Log::Errorf("WAV '{}': cannot open the file", path);
    return nullptr;
  }
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[64 * 1024];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.insert(bytes.end(), buffer, buffer + n);
  // fread returns 0 both at the end of the file and on an error, so ferror tells them apart, and
  // it has to be asked before fclose.
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  if (readError) {
    Log::Errorf("WAV '{}': read error", path);
    return nullptr;
  }
  return DecodeWav(bytes, path);
}

std::vector<std::uint8_t> EncodeWav16(std::span<const std::int16_t> samples, int channels, int rate) {
  // Only what DecodeWav reads back: a file we write must load.
  if (channels < 1 || channels > 2 || rate < AudioClip::kMinFrequency || rate > AudioClip::kMaxFrequency) {
    Log::Errorf("WriteWav16: {} channels at {} Hz is not a valid layout", channels, rate);
    return {};
  }
  if (samples.empty()) {
    Log::Error("WriteWav16: no samples");
    return {};
  }
  if (samples.size() % static_cast<size_t>(channels) != 0) {
    Log::Errorf("WriteWav16: {} samples do not make whole {}-channel frames", samples.size(), channels);
    return {};
  }
  const std::uint64_t dataBytes = samples.size() * 2;
  // The RIFF size field has 32 bits and counts 36 header bytes besides the samples.
  if (dataBytes + 36 > std::numeric_limits<std::uint32_t>::max()) {
    Log::Error("WriteWav16: too many samples for one WAV file");
    return {};
  }
  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  PutTag(out, "RIFF");
  // Everything after this field: 4 bytes for WAVE, 24 for the fmt chunk, 8 for the data header,
  // then the samples. With 100 samples that is 36 + 200 = 236, in a file of 244 bytes.
  PutU32(out, static_cast<std::uint32_t>(36 + dataBytes));
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, kFormatPcm);
  PutU16(out, static_cast<std::uint32_t>(channels));
  PutU32(out, static_cast<std::uint32_t>(rate));
  // Bytes per second, then bytes per frame: 44100 Hz stereo gives 176400 and 4.
  PutU32(out, static_cast<std::uint32_t>(rate * channels * 2));
  PutU16(out, static_cast<std::uint32_t>(channels * 2));
  PutU16(out, 16);
  PutTag(out, "data");
  PutU32(out, static_cast<std::uint32_t>(dataBytes));
  // The cast to unsigned keeps the two's complement bits, so -2 is written as FE FF. Two bytes per
  // sample make the chunk even, so no pad byte is needed.
  for (std::int16_t s : samples) PutU16(out, static_cast<std::uint16_t>(s));
  return out;
}

bool WriteWav16(const std::string& path, std::span<const std::int16_t> samples, int channels, int rate) {
  const std::vector<std::uint8_t> bytes = EncodeWav16(samples, channels, rate);
  // Encoding comes before opening, so a refused layout leaves an existing file at this path
  // untouched. The reason is already logged.
  if (bytes.empty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    Log::Errorf("WriteWav16: cannot open '{}' for writing", path);
    return false;
  }
  const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Buffered bytes may reach the disk only here, so a failing fclose counts as a failed write. It
  // runs even after a short fwrite, to release the handle.
  const bool closed = std::fclose(file) == 0;
  if (!ok || !closed) {
    Log::Errorf("WriteWav16: writing '{}' failed", path);
    return false;
  }
  return true;
}

}  // namespace engine
