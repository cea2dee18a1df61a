#pragma once

// Helpers for the soundgen tests: running the tool, temporary folders, reading clips and
// the clip table.

#include "analysis.h"
#include "engine/audio/wav.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <vector>

namespace soundgen_test {

struct ToolRun {
  int exitCode = -1;
  std::string out;  // stdout and stderr together
};

/// Runs the built soundgen with `args` (each quoted for the shell).
inline ToolRun RunTool(const std::vector<std::string>& args) {
  std::string command = std::string("'") + SOUNDGEN_EXE + "'";
  for (const auto& a : args) command += " '" + a + "'";
  command += " 2>&1";
  ToolRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  std::array<char, 4096> buffer;
  std::size_t got;
  while ((got = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) run.out.append(buffer.data(), got);
  const int status = pclose(pipe);
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

/// A fresh folder under the system's temporary folder, removed with the object.
class TempDir {
 public:
  TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() / ("soundgen_test_" + std::to_string(rd()) + std::to_string(rd()));
    std::filesystem::create_directories(path_);
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

inline std::vector<char> ReadBytes(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline nlohmann::json ParseJson(const std::string& text) { return nlohmann::json::parse(text); }

inline nlohmann::json ReadClipTable() {
  std::ifstream in(SOUNDGEN_CLIP_TABLE);
  std::stringstream s;
  s << in.rdbuf();
  return ParseJson(s.str());
}

/// A clip as the game's loader reads it, split into channels of doubles in [-1, 1).
struct LoadedClip {
  int channels = 0;
  int rate = 0;
  int bitsPerSample = 0;
  int formatTag = 0;
  std::vector<Samples> channel;
  Samples mono;
  double seconds() const { return rate ? static_cast<double>(mono.size()) / rate : 0.0; }
};

/// Null when the engine's WAV loader refuses the file.
inline std::optional<LoadedClip> LoadClip(const std::filesystem::path& p) {
  auto clip = engine::LoadWavFile(p.string());
  if (!clip) return std::nullopt;
  LoadedClip c;
  const auto bytes = ReadBytes(p);
  if (bytes.size() >= 36) {
    auto u16 = [&](std::size_t at) { return static_cast<int>(static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8)); };
    c.formatTag = u16(20);
    c.bitsPerSample = u16(34);
  }
  c.channels = clip->channels();
  c.rate = clip->frequency();
  const auto pcm = clip->pcm();
  const auto frames = static_cast<std::size_t>(clip->samples());
  c.channel.assign(static_cast<std::size_t>(c.channels), Samples(frames));
  c.mono.assign(frames, 0.0);
  for (std::size_t i = 0; i < frames; ++i) {
    for (std::size_t k = 0; k < c.channel.size(); ++k) {
      const double v = pcm[i * c.channel.size() + k] / 32768.0;
      c.channel[k][i] = v;
      c.mono[i] += v / static_cast<double>(c.channels);
    }
  }
  return c;
}

}  // namespace soundgen_test
