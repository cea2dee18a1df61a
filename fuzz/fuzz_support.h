#pragma once

// What the fuzz targets share: a check that stops the run the way a crash does (so
// libFuzzer keeps the input), logs kept off stderr, and a second look at JSON text that
// does not go through the game's own reader.

#include "engine/core/log.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

[[noreturn]] inline void Fail(const char* condition, const char* file, int line, const std::string& detail) {
  std::fprintf(stderr, "fuzz check failed at %s:%d: %s\n%s\n", file, line, condition, detail.c_str());
  std::abort();
}

/// RAMPLINE_FUZZ_LOG=1: the game's log on stderr, and each target's verdict on its input.
inline bool Verbose() {
  static const bool verbose = [] {
    const char* keep = std::getenv("RAMPLINE_FUZZ_LOG");
    return keep && std::string_view(keep) == "1";
  }();
  return verbose;
}

/// The game prints every refused file; millions of those lines would only slow the run.
inline void QuietLogs() {
  if (!Verbose()) engine::Log::SetStderrEnabled(false);
}

/// What the target made of its input, for reading a reproducer.
inline void Note(const std::string& verdict) {
  if (Verbose()) std::fprintf(stderr, "fuzz: %s\n", verdict.c_str());
}

/// Input bytes as text, shortened for messages.
inline std::string Shown(std::string_view text) {
  std::string out;
  for (char c : text.substr(0, 300)) {
    const auto u = static_cast<unsigned char>(c);
    out += (u >= 0x20 && u < 0x7f) || c == '\n' ? std::string(1, c) : fmt::format("\\x{:02x}", u);
  }
  if (text.size() > 300) out += "...";
  return out;
}

/// True when `message` is one printable line: no line break and no control character,
/// whatever the file quoted into it.
inline bool OneLine(std::string_view message) {
  for (char c : message) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) return false;
  }
  return true;
}

/// How deeply objects and lists nest in `j` (a number or string is 0), without recursing.
inline int NestingOf(const nlohmann::json& j) {
  int deepest = 0;
  std::vector<std::pair<const nlohmann::json*, int>> stack{{&j, 0}};
  while (!stack.empty()) {
    auto [at, depth] = stack.back();
    stack.pop_back();
    if (!at->is_structured()) continue;
    deepest = std::max(deepest, depth + 1);
    for (const auto& child : *at) stack.emplace_back(&child, depth + 1);
  }
  return deepest;
}

/// The text as the JSON library alone reads it: discarded when it is not JSON (numbers past
/// a double's range included).
template <class Json = nlohmann::json>
Json ParseAlone(std::string_view text, bool comments) {
  return Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false, comments);
}

}  // namespace fuzz

/// Stops the run with the failed condition and a description of what was seen.
#define FUZZ_CHECK(condition, detail)                                      \
  do {                                                                     \
    if (!(condition)) ::fuzz::Fail(#condition, __FILE__, __LINE__, detail); \
  } while (0)
