/*
 * Turns loosely typed JSON from outside into checked values, in two independent readers. Location
 * entries pass one by one through ReadLocation and ReadSwitch into a map, which AdConfigFor then
 * searches, falling back to defaults. The rewarded-video answer is parsed from raw text and
 * checked field by field. The first reader reports trouble as a log warning and returns what it
 * has; the second returns no value and hands the reason to its caller.
 */
#include "game/sdk/kx_ad_config.h"

#include <fmt/format.h>

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "engine/platform/json_text.h"
#include "game/sdk/kx_utils.h"

namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// A string yields its content without quotes and other values their JSON form, so 4 and "4" both
// give "4". The replace handler substitutes invalid UTF-8, where the default one would throw.
std::string TextOf(const KxJson& v) {
  return v.is_string() ? v.get<std::string>() : v.dump(-1, ' ', false, KxJson::error_handler_t::replace);
}

// Switches are read through their text, so true and "true" (any case) both work.
std::optional<bool> ReadSwitch(const KxJson& v) {
  std::string t = TextOf(v);
  for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (t == "true") return true;
  if (t == "false") return false;
  return std::nullopt;
}

// The whole text must be one int: 4 and "4" read as 4, while "4a", " 4", 4.0 and values beyond int
// give nothing.
std::optional<int> ReadLocation(const KxJson& v) {
  const std::string t = TextOf(v);
  int value = 0;
  const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
  return value;
}

}  // namespace

std::string KxAdConfig::ToString() const {
  return fmt::format("#location={} #show_banner_ad={} #show_intersitial_ad={}", location, TrueFalse(show_banner_ad),
                     TrueFalse(show_intersitial_ad));
}

std::map<int, KxAdConfig> ReadAdLocationConfigs(const KxJson& configs) {
  std::map<int, KxAdConfig> out;
  if (!configs.is_array()) return out;
  int index = 0;
  for (const KxJson& entry : configs) {
    const auto stop = [&](std::string_view why) {
      KxUtils::showLog(fmt::format("ad_location_configs 第{}项{}，之后的配置不再读取", index, why), KxLogType::Warn);
    };
    // Keys are checked first because operator[] on a const object must not be given a missing key.
    if (!entry.is_object() || !entry.contains("location") || !entry.contains("show_banner_ad") ||
        !entry.contains("show_intersitial_ad")) {
      stop("缺少字段");
      break;
    }
    const auto location = ReadLocation(entry["location"]);
    const auto banner = ReadSwitch(entry["show_banner_ad"]);
    const auto interstitial = ReadSwitch(entry["show_intersitial_ad"]);
    if (!location || !banner || !interstitial) {
      stop("无法解析");
      break;
    }
    // Checked before the insert, since emplace would silently keep the first entry and reading
    // would go on.
    if (out.count(*location)) {
      stop("位置重复");
      break;
    }
    KxAdConfig c;
    c.location = *location;
    c.show_banner_ad = *banner;
    c.show_intersitial_ad = *interstitial;
    out.emplace(c.location, c);
    ++index;
  }
  return out;
}

const KxAdConfig& AdConfigFor(const std::map<int, KxAdConfig>& configs, int location) {
  // Static, so the returned reference outlives the call; a found entry's reference lasts only as
  // long as that entry in the caller's map.
  static const KxAdConfig defaults;
  const auto it = configs.find(location);
  return it == configs.end() ? defaults : it->second;
}

std::optional<RewardVideoAnswer> ParseRewardVideoAnswer(std::string_view text, std::string* problem) {
  const auto fail = [&](std::string why) -> std::optional<RewardVideoAnswer> {
    if (problem) *problem = std::move(why);
    return std::nullopt;
  };
  // Read with the game's nesting limit: a host answer is outside input like any file.
  KxJson j;
  engine::JsonTextOptions options;
  options.comments = false;
  engine::JsonTextError error;
  if (!engine::ParseJsonText(text, options, j, error)) return fail("not JSON: " + error.message);
  if (!j.is_object()) return fail("not a JSON object");
  const auto code = j.find("code");
  if (code == j.end()) return fail("no \"code\"");
  RewardVideoAnswer a;
  if (code->is_number_integer() || code->is_number_unsigned()) {
    // Each form is compared in its own type before narrowing, so 2147483648 is refused instead of
    // wrapping to a negative code.
    if (code->is_number_unsigned() ? code->get<std::uint64_t>() > std::numeric_limits<int>::max()
                                   : (code->get<std::int64_t>() > std::numeric_limits<int>::max() ||
                                      code->get<std::int64_t>() < std::numeric_limits<int>::min())) {
      return fail("\"code\" out of range");
    }
    a.code = static_cast<int>(code->get<std::int64_t>());
  } else if (code->is_number_float() && std::isfinite(code->get<double>()) &&
             code->get<double>() == std::floor(code->get<double>()) && std::fabs(code->get<double>()) < 1e9) {
    // 1.0 is the integer 1 written by a host that only has doubles.
    a.code = static_cast<int>(code->get<double>());
  } else {
    // Reached by 1.5, by the string "1", by true or null, and by floats of 1e9 or more.
    return fail("\"code\" is not an integer");
  }
  // A null "msg" counts as a missing one and leaves the text empty.
  if (const auto msg = j.find("msg"); msg != j.end()) {
    if (msg->is_string()) {
      a.msg = msg->get<std::string>();
    } else if (!msg->is_null()) {
      return fail("\"msg\" is not text");
    }
  }
  return a;
}
