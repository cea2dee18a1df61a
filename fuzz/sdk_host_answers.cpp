// What the native host hands the services, as the phone's host could get it wrong: the
// rewarded-video answer through KxAdManager::rewardVideoAdCallBack, and the configuration
// text through KxUtils::loadConfig on Android, init_local_config and the agent's map of
// "ad_location_configs". A second reading by the JSON library alone decides what each
// must answer: a reward only for {"code": 1}, a failure with the message for any other
// integer code, nothing at all (and the video still pending) for anything else, and never
// a second answer for one video.

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <set>

#include "engine/platform/json_text.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "fuzz/fuzz_support.h"
#include "game/sdk/android_java_class_helper.h"
#include "game/sdk/host/kx_native_host.h"
#include "game/sdk/kx_ad_agent_native_android.h"
#include "game/sdk/kx_ad_config.h"
#include "game/sdk/kx_ad_manager.h"
#include "game/sdk/kx_common_config.h"
#include "game/sdk/kx_utils.h"
#include "game/sdk/plat_utils.h"

namespace {

// A host whose every answer is the fuzzer's text and whose calls are only counted.
class TextHost final : public KxNativeHost {
 public:
  // The text getLocalConfig returns, set before the configuration is loaded.
  std::string text;
  // Starts at zero with each new host, so any count after the configuration checks comes from the
  // current input.
  int calls = 0;
  std::string getLocalConfig() override { return text; }
  void showBanner(const std::string&) override { ++calls; }
  void hideBanner(const std::string&) override { ++calls; }
  void showInterstitial() override { ++calls; }
  void showFullScreenVideo() override { ++calls; }
  void showVideo() override { ++calls; }
  void showNativeIcon(const std::string&) override { ++calls; }
  void hideNativeIcon() override { ++calls; }
  void eventLevel(int, const std::string&, const std::optional<std::string>&) override { ++calls; }
  void eventWithName(const std::string&) override { ++calls; }
  void eventWithNameAndstringValue(const std::string&, const std::string&) override { ++calls; }
  void eventWithNameAndIntValue(const std::string&, float) override { ++calls; }
  void eventWithNameAndJsonValue(const std::string&, const std::string&) override { ++calls; }
  void vibrateShort() override { ++calls; }
  void vibrateLong() override { ++calls; }
  void gameExit() override { ++calls; }
  void showNativeMoreGame() override { ++calls; }
  void showPrivacyAgreement() override { ++calls; }
  void showRealNameAuthPanel(const std::string&) override { ++calls; }
  void jumpToHp() override { ++calls; }
};

// The answer the rules give for `alone` (the library's reading), or none.
std::optional<RewardVideoAnswer> Expected(const KxJson& alone) {
  // Text that does not parse, nests too deeply or is not an object gives no answer at all, which
  // is not the same as a failure: the video stays pending.
  if (alone.is_discarded() || fuzz::NestingOf(alone) > engine::kMaxJsonNesting || !alone.is_object()) return {};
  const auto code = alone.find("code");
  if (code == alone.end()) return {};
  RewardVideoAnswer a;
  // Unsigned has to be asked first, because the library's is_number_integer is true for unsigned
  // numbers as well. The parser stores non-negative integers as unsigned, so the next branch is
  // left with the negative ones.
  if (code->is_number_unsigned()) {
    // The range is checked in 64 bits before the cast. Cut down to 32 bits, 4294967297 would
    // become 1 and pass for a reward.
    if (code->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return {};
    a.code = static_cast<int>(code->get<std::uint64_t>());
  } else if (code->is_number_integer()) {
    const auto v = code->get<std::int64_t>();
    if (v > std::numeric_limits<int>::max() || v < std::numeric_limits<int>::min()) return {};
    a.code = static_cast<int>(v);
  } else if (code->is_number_float()) {
    const double d = code->get<double>();
    // A whole number written as a float counts, so 1.0 is code 1 and grants, while 1.5 is no
    // answer. The limit of 1e9 keeps the cast inside int.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) >= 1e9) return {};
    a.code = static_cast<int>(d);
  } else {
    return {};
  }
  const auto msg = alone.find("msg");
  // A missing or null message leaves a.msg as it was built. A message of any other type than
  // string voids the whole answer, even with code 1.
  if (msg != alone.end() && !msg->is_null()) {
    if (!msg->is_string()) return {};
    a.msg = msg->get<std::string>();
  }
  return a;
}

// Checks the parser alone first, then the same text through a manager with one video pending, so a
// fault in reading shows up apart from a fault in the callbacks.
void CheckRewardAnswer(std::string_view text, const std::string& shown) {
  const KxJson alone = fuzz::ParseAlone<KxJson>(text, /*comments=*/false);
  const auto want = Expected(alone);
  const auto got = ParseRewardVideoAnswer(text);
  FUZZ_CHECK(got.has_value() == want.has_value(), "accepted differently\n" + shown);
  if (want) FUZZ_CHECK(got->code == want->code && got->msg == want->msg, "read differently\n" + shown);

  KxUtils::openAd = true;
  KxUtils::commonIsInit = true;
  KxAdManager m;
  int granted = 0, failed = 0;
  std::string message;
  m.rewardVideoCallBackObj = RewardVideoCallBack([&] { ++granted; }, [&](const std::string& s) {
    ++failed;
    message = s;
  });
  // For {"code":0,"msg":"no"} the first call must report one failure with "no" and clear the
  // pending callbacks, so that the second finds nothing to answer. For text that is no answer,
  // both calls must leave them in place.
  m.rewardVideoAdCallBack(text);
  m.rewardVideoAdCallBack(text);  // the same answer again is a repeat
  FUZZ_CHECK(granted == (want && want->code == 1 ? 1 : 0), "granted " + std::to_string(granted) + "\n" + shown);
  FUZZ_CHECK(failed == (want && want->code != 1 ? 1 : 0), "failed " + std::to_string(failed) + "\n" + shown);
  // The check above has already tied a failure to an expected answer, so want holds a value here.
  if (failed) FUZZ_CHECK(message == want->msg, shown);
  FUZZ_CHECK(m.rewardVideoCallBackObj.has_value() == !want.has_value(), "pending after the answer\n" + shown);
}

void CheckHostConfiguration(std::string_view text, const std::string& shown) {
  // The reward check set openAd and commonIsInit by hand. Clearing them first keeps that out of
  // this load.
  KxUtils::ResetStaticState();
  PlatUtils::platform = KxPlatform::AndroidSim;
  auto host = std::make_shared<TextHost>();
  host->text = std::string(text);
  AndroidJavaClassHelper::SetInstance(host);

  const KxJson alone = fuzz::ParseAlone<KxJson>(text, /*comments=*/false);
  // On this path the host's whole object is the configuration: {"a":1} loads as {"a":1}, with no
  // "other" or "test" needed.
  const bool object =
      !alone.is_discarded() && fuzz::NestingOf(alone) <= engine::kMaxJsonNesting && alone.is_object();
  const KxJson active = KxUtils::loadConfig();
  FUZZ_CHECK(active == (object ? alone : KxJson()), "loadConfig\n" + shown);
  KxCommonConfig config;
  FUZZ_CHECK(config.init_local_config(active) == object, "validation\n" + shown);
  if (!object) return;

  // Server init's map of location switches: the entries before the first fault.
  KxUtils::openAd = true;
  KxUtils::configJsonData = active;
  KxUtils::commonIsInit = true;
  KxAdAgentNativeAndroid agent;
  agent.init();
  agent.initAdConfig();
  // A missing list becomes null, which is not an array, so the map is then expected to be empty.
  const KxJson list = active.contains("ad_location_configs") ? active["ad_location_configs"] : KxJson();
  size_t valid = 0;
  std::set<int> seen;
  if (list.is_array()) {
    for (const KxJson& e : list) {
      // A fault ends the list instead of skipping one entry. With locations 1, 2, 2, 3 the
      // repeated 2 stops it, valid stays at 2 and the good entry for 3 must not be in the map.
      if (!e.is_object() || !e.contains("location") || !e.contains("show_banner_ad") ||
          !e.contains("show_intersitial_ad")) {
        break;
      }
      // A location may be a number or a string, and 3 and "3" count as the same one. Nothing is
      // trimmed here, so " 3", "+3" and 1.5 are all faults.
      const std::string loc = e["location"].is_string() ? e["location"].get<std::string>() : e["location"].dump();
      int at = 0;
      const auto [end, ec] = std::from_chars(loc.data(), loc.data() + loc.size(), at);
      // A switch is true or false, bare or as a string in any case: "TRUE" is fine, 1 is not.
      auto sw = [](const KxJson& v) {
        std::string t = v.is_string() ? v.get<std::string>() : v.dump();
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return t == "true" || t == "false";
      };
      // The insert stands last, so a location is only recorded once the rest of its entry has
      // passed.
      if (ec != std::errc() || end != loc.data() + loc.size() || !sw(e["show_banner_ad"]) ||
          !sw(e["show_intersitial_ad"]) || !seen.insert(at).second) {
        break;
      }
      FUZZ_CHECK(agent.adConfigs.count(at) == 1, "entry " + std::to_string(valid) + " missing\n" + shown);
      ++valid;
    }
  }
  // Each valid location was found in the map above, so an equal size also rules out extra entries.
  FUZZ_CHECK(agent.adConfigs.size() == valid, "location map of " + std::to_string(agent.adConfigs.size()) + "\n" + shown);
  FUZZ_CHECK(host->calls == 0, "the configuration alone shows no ad\n" + shown);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  // The preferences live in memory for the whole run, so no input writes them to disk.
  engine::PlayerPrefs::Use(engine::PrefsStore::CreateInMemory());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string shown = fuzz::Shown(text);
  // Both checks work on the same statics, so they are cleared before the first and after the last.
  KxUtils::ResetStaticState();
  CheckRewardAnswer(text, shown);
  CheckHostConfiguration(text, shown);
  KxUtils::ResetStaticState();
  return 0;
}
