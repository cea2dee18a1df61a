// The --set-pref KEY=VALUE parser through ApplyPrefAssignment, into a fresh in-memory store
// each time. An accepted assignment must leave exactly that key with the value and type
// the rules of pref_assignment.h give; a refused one must leave the store empty.

#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "fuzz/fuzz_support.h"
#include "game/state/pref_assignment.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <regex>

namespace {

// The value kinds as the header describes them, written as patterns.
const std::regex kInteger("[+-]?[0-9]+");
const std::regex kDecimal("[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?");

template <class T>
std::optional<T> Parse(std::string_view s) {
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  T v{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return v;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string shown = fuzz::Shown(input);
  auto store = engine::PrefsStore::CreateInMemory();
  engine::PlayerPrefs::Use(store);

  std::string error;
  const bool ok = ApplyPrefAssignment(input, &error);
  const size_t eq = input.find('=');
  const std::string key(input.substr(0, eq));
  const std::string value(eq == std::string_view::npos ? "" : input.substr(eq + 1));
  const bool integer = std::regex_match(value, kInteger);
  // Past the integers the pattern leaves only decimals with a point or an exponent.
  const bool decimal = !integer && std::regex_match(value, kDecimal);

  bool accept = eq != std::string_view::npos && !key.empty();
  if (accept && integer) accept = Parse<int>(value).has_value();
  if (accept && decimal) accept = Parse<float>(value).has_value() && std::isfinite(*Parse<float>(value));
  FUZZ_CHECK(ok == accept, (ok ? "accepted" : "refused: " + error) + "\n" + shown);

  const std::vector<engine::PrefEntry> entries = store->Entries();
  if (!ok) {
    FUZZ_CHECK(!error.empty(), shown);
    FUZZ_CHECK(entries.empty(), "a refused assignment changed the store\n" + shown);
    return 0;
  }
  FUZZ_CHECK(entries.size() == 1 && entries[0].key == key, shown);
  if (integer) {
    FUZZ_CHECK(entries[0].type == engine::PrefType::Int, shown);
    FUZZ_CHECK(store->GetInt(key, 1) == *Parse<int>(value) && store->GetInt(key, 2) == *Parse<int>(value), shown);
  } else if (decimal) {
    FUZZ_CHECK(entries[0].type == engine::PrefType::Float, shown);
    const float want = *Parse<float>(value);
    FUZZ_CHECK(std::bit_cast<std::uint32_t>(store->GetFloat(key, 1.0f)) == std::bit_cast<std::uint32_t>(want), shown);
    // The listing's text reads back to the same float, as --print-prefs promises.
    const auto listed = Parse<float>(entries[0].value);
    FUZZ_CHECK(listed && std::bit_cast<std::uint32_t>(*listed) == std::bit_cast<std::uint32_t>(want),
               entries[0].value + "\n" + shown);
  } else {
    FUZZ_CHECK(entries[0].type == engine::PrefType::String, shown);
    FUZZ_CHECK(store->GetString(key, "-") == value && entries[0].value == value, shown);
  }
  return 0;
}
