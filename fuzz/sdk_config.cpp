// The services' configuration through its real path: the text as the resource
// "KxConfig/configs", KxUtils::loadConfig, KxCommonConfig::init_local_config on each
// platform, and every getter over the active object. What the JSON library alone reads
// from the text decides what each step must answer.

#include "engine/core/asset.h"
#include "engine/platform/json_text.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "engine/platform/resources.h"
#include "fuzz/fuzz_support.h"
#include "game/sdk/kx_common_config.h"
#include "game/sdk/kx_utils.h"
#include "game/sdk/plat_utils.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace {

// A string gives its characters without the quotes and anything else its compact JSON, so 5 and
// "5" both become 5 and read as the same number. The replace handler keeps dump from throwing on
// bytes that are not valid UTF-8.
std::string Text(const KxJson& v) {
  return v.is_string() ? v.get<std::string>() : v.dump(-1, ' ', false, KxJson::error_handler_t::replace);
}

// Once a first non-blank is found, a last one must exist too, so the length cannot wrap. For "
// 12\n" start is 1 and the last non-blank is at 2, which gives two characters.
std::string_view Trimmed(std::string_view s) {
  const char* blanks = " \t\n\v\f\r";
  const size_t start = s.find_first_not_of(blanks);
  if (start == std::string_view::npos) return {};
  return s.substr(start, s.find_last_not_of(blanks) - start + 1);
}

// A getter's reading of a value's text: blanks around it and one leading '+' allowed.
template <class T>
std::optional<T> Number(std::string_view text) {
  std::string_view s = Trimmed(text);
  // std::from_chars takes no leading '+', so one is dropped here. A second one stays and is
  // refused: "++5" has no reading, while "+-5" reads as -5.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  T v{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  // The whole text has to be used up. As an int "1.5" stops at the point and "3000000000" is out
  // of range, so neither has a value and the getter must give its fallback.
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  if constexpr (std::is_floating_point_v<T>) {
    // std::from_chars also reads "inf" and "nan". Turning them away here also lets CheckGetters
    // compare floats with ==, which a NaN would fail even against itself.
    if (!std::isfinite(v)) return std::nullopt;
  }
  return v;
}

std::optional<bool> Boolean(std::string_view text) {
  std::string s(Trimmed(text));
  // std::tolower is undefined for a negative char, so each byte goes through unsigned char first.
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (s == "true") return true;
  if (s == "false") return false;
  return std::nullopt;
}

void CheckGetters(const KxJson& active, const std::string& shown) {
  // The getters read static state, so the object under test is put there by hand, without another
  // load. Anything but an object holds no keys, and a getter must then answer with its fallback.
  KxUtils::openAd = true;
  KxUtils::configJsonData = active;
  KxUtils::commonIsInit = true;
  if (!active.is_object()) {
    FUZZ_CHECK(KxUtils::getConfigIntValue("any", -7) == -7, shown);
    return;
  }
  int checked = 0;
  for (const auto& [key, value] : active.items()) {
    if (++checked > 32) break;  // the rest would only repeat the same reads
    const std::string text = Text(value);
    FUZZ_CHECK(KxUtils::checkConfigHashKey(key), key + "\n" + shown);
    FUZZ_CHECK(KxUtils::getConfigStrValue(key, "-") == text, key + "\n" + shown);
    const int i = KxUtils::getConfigIntValue(key, -7);
    FUZZ_CHECK(i == Number<int>(text).value_or(-7), key + " as int gave " + std::to_string(i) + "\n" + shown);
    const float f = KxUtils::getConfigFloatValue(key, -7.5f);
    const float wantF = Number<float>(text).value_or(-7.5f);
    FUZZ_CHECK(f == wantF, key + " as float\n" + shown);
    // Each switch is read with both fallbacks. "TRUE" must give true both times, while "maybe"
    // must give back false and then true, which shows that the fallback itself came through.
    FUZZ_CHECK(KxUtils::getConfigBooleanValue(key, false) == Boolean(text).value_or(false), key + "\n" + shown);
    FUZZ_CHECK(KxUtils::getConfigBooleanValue(key, true) == Boolean(text).value_or(true), key + "\n" + shown);
    FUZZ_CHECK(KxUtils::getConfigJsonArryValue(key) == value, key + "\n" + shown);
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  engine::Resources::SetRoot(RAMPLINE_FUZZ_RESOURCES_DIR);
  engine::PlayerPrefs::Use(engine::PrefsStore::CreateInMemory());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string shown = fuzz::Shown(text);
  // KxUtils keeps its state in statics that outlive one input, so it is cleared before the load
  // and again at the end.
  KxUtils::ResetStaticState();
  auto file = std::make_shared<engine::TextAsset>();
  file->text = std::string(text);
  engine::Resources::RegisterAsset("KxConfig/configs", file);

  // What loadConfig must give: the "test" object of a readable file with other.vr_app_id.
  const KxJson alone = fuzz::ParseAlone<KxJson>(text, /*comments=*/false);
  const bool readable = !alone.is_discarded() && fuzz::NestingOf(alone) <= engine::kMaxJsonNesting;
  // The order matters: operator[] on a const object needs the key to exist, so each contains comes
  // before the lookup that relies on it.
  const bool hasId = readable && alone.is_object() && alone.contains("other") && alone["other"].is_object() &&
                     alone["other"].contains("vr_app_id");
  // Without the id even a good "test" is ignored: {"test":{"a":1}} must load as null. With the id,
  // "test" may be of any type, so 5 loads as 5 and the validations below must then refuse it.
  const KxJson want = hasId && alone.contains("test") ? alone["test"] : KxJson();

  const KxJson active = KxUtils::loadConfig();
  FUZZ_CHECK(active == want, "loadConfig gave " + fuzz::Shown(active.dump(-1, ' ', false, KxJson::error_handler_t::replace)) +
                                 "\n" + shown);
  FUZZ_CHECK(KxUtils::config && KxUtils::config->otherConfig, shown);
  // The id may be a number in the text; 7 is expected as "7".
  if (hasId) FUZZ_CHECK(KxUtils::config->otherConfig->vr_app_id == Text(alone["other"]["vr_app_id"]), shown);

  // Validation on each platform.
  const bool object = active.is_object();
  {
    KxCommonConfig desktop;
    FUZZ_CHECK(desktop.init_local_config(active) == object, "desktop validation\n" + shown);
  }
  PlatUtils::platform = KxPlatform::AndroidSim;
  {
    KxCommonConfig android;
    FUZZ_CHECK(android.init_local_config(active) == object, "android validation\n" + shown);
    // androidConfig is only looked into after an object was accepted. The static native_channel is
    // only compared when this input names a channel, so a value left by an earlier input cannot
    // fail the check.
    if (object && active.contains("app_id")) FUZZ_CHECK(android.androidConfig->appId == Text(active["app_id"]), shown);
    if (object && active.contains("channel")) FUZZ_CHECK(PlatUtils::native_channel == Text(active["channel"]), shown);
  }
  // The platform and the mini-game switch are statics too, so each is put back by hand once its
  // validation is done.
  PlatUtils::platform = KxPlatform::Desktop;
  PlatUtils::isWechat = true;
  {
    // Only the mini-game asks for certain keys, and only that they are present: a null "version"
    // counts. An object with nothing but "app_id" passes the two validations above and must fail
    // this one.
    bool complete = object;
    for (const char* key : {"app_id", "banner_configs", "version", "reward_video_pos_id", "interstitial_configs"}) {
      complete = complete && active.contains(key);
    }
    KxCommonConfig wechat;
    FUZZ_CHECK(wechat.init_local_config(active) == complete, "mini-game validation\n" + shown);
    if (complete) {
      FUZZ_CHECK(wechat.wechatConfig->appId == Text(active["app_id"]), shown);
      FUZZ_CHECK(wechat.wechatConfig->bannerAdConfigs == active["banner_configs"], shown);
    }
  }
  PlatUtils::isWechat = false;

  CheckGetters(active, shown);
  KxUtils::ResetStaticState();
  return 0;
}
