/*
 * Stores one KEY=VALUE text in the player preferences, choosing the stored type from how the value
 * is spelled. Integer spelling is tried first, then decimal, and whatever matches neither is kept
 * as a string. A value spelled as a number but out of range is an error and stores nothing.
 */
#include "game/state/pref_assignment.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "engine/platform/player_prefs.h"

namespace {

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  }
  return true;
}

std::string_view WithoutSign(std::string_view s) {
  if (!s.empty() && (s.front() == '+' || s.front() == '-')) s.remove_prefix(1);
  return s;
}

bool IsIntegerLiteral(std::string_view s) { return AllDigits(WithoutSign(s)); }

// digits[.digits][e[+-]digits] with at least one digit in the mantissa, and either a point
// or an exponent: "1.5", ".5", "2.", "2e3".
bool IsDecimalLiteral(std::string_view s) {
  s = WithoutSign(s);
  size_t i = 0;
  size_t mantissaDigits = 0;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++mantissaDigits;
  bool point = false;
  if (i < s.size() && s[i] == '.') {
    point = true;
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i, ++mantissaDigits;
  }
  if (mantissaDigits == 0) return false;
  bool exponent = false;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    exponent = true;
    ++i;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
    // An exponent without digits, as in "1e", is no number, so the value ends up stored as a
    // string.
    if (!AllDigits(s.substr(i))) return false;
    i = s.size();
  }
  return i == s.size() && (point || exponent);
}

template <class T>
std::optional<T> Parse(std::string_view s) {
  // std::from_chars accepts a leading minus but not a plus.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  T value{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

// Callers that don't want the reason may pass null.
bool Fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}

}  // namespace

bool ApplyPrefAssignment(std::string_view keyEqualsValue, std::string* error) {
  // Splits at the first '=', so "A=b=c" sets A to "b=c", and "A=" sets it to an empty string.
  const size_t eq = keyEqualsValue.find('=');
  if (eq == std::string_view::npos) {
    return Fail(error, "expected KEY=VALUE, got \"" + std::string(keyEqualsValue) + "\"");
  }
  const std::string_view key = keyEqualsValue.substr(0, eq);
  const std::string_view value = keyEqualsValue.substr(eq + 1);
  if (key.empty()) return Fail(error, "empty key in \"" + std::string(keyEqualsValue) + "\"");

  if (IsIntegerLiteral(value)) {
    const auto v = Parse<int>(value);
    // "3000000000" has integer spelling but doesn't fit a 32-bit int, so it is refused here
    // instead of falling through to float or string.
    if (!v) return Fail(error, "integer out of range for " + std::string(key) + ": " + std::string(value));
    engine::PlayerPrefs::SetInt(key, *v);
    return true;
  }
  if (IsDecimalLiteral(value)) {
    const auto v = Parse<float>(value);
    if (!v || !std::isfinite(*v)) {
      return Fail(error, "number out of range for " + std::string(key) + ": " + std::string(value));
    }
    engine::PlayerPrefs::SetFloat(key, *v);
    return true;
  }
  engine::PlayerPrefs::SetString(key, value);
  return true;
}
