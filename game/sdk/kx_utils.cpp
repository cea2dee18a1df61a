/*
 * Runs the game's shared services: it loads the configuration, starts the ad manager and the
 * platform tool, and serves settings, logging, ids, toasts and imitation ad widgets from static
 * state. Control enters through Awake, which copies the master switch and, when it is on, goes on
 * to StartSwitchedOn: load the configuration, create adManager, choose kxTool, queue the ad
 * set-up, then init the tool. Actions passed to registerServerInitEvent wait in serverInitEvents
 * until emitServerInit sets commonIsInit and runs them in order. The typed getters read
 * configJsonData, so they answer with the caller's default until it is loaded.
 */
#include "game/sdk/kx_utils.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/json_text.h"
#include "engine/platform/resources.h"
#include "engine/platform/trace.h"
#include "engine/ui/rect_transform.h"
#include "engine/core/runtime.h"
#include "engine/render/color.h"
#include "engine/render/render_service.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/sdk/android_java_class_helper.h"
#include "game/sdk/kx_aes_utils.h"
#include "game/sdk/host/editor_ad_widgets.h"
#include "game/sdk/kx_ad_agent_native_android.h"
#include "game/sdk/kx_constant.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_timer.h"
#include "game/sdk/kx_tool_debug.h"
#include "game/sdk/kx_tool_native_android.h"
#include "game/sdk/kx_widgets.h"
#include "game/sdk/plat_utils.h"

namespace {

// The result is a view into the caller's text, so it must not outlive it. The casts to unsigned
// char matter: isspace is undefined for negative values, which the bytes of non-ASCII text can be.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Values are read through their text, so 30 and "30" are the same setting. Text that is not
// UTF-8 (a configuration not read by our parser) is printed with replacement characters
// rather than thrown about.
std::string ValueText(const KxJson& v) {
  // A string is taken as it stands because dump would wrap it in quotes, and "30" with quotes
  // would no longer parse as a number. Other types become compact JSON text.
  return v.is_string() ? v.get<std::string>() : v.dump(-1, ' ', false, KxJson::error_handler_t::replace);
}

// Accepts one whole decimal number with optional blanks around it: " +30 " gives 30. "30px" and
// "30.5" stop before the end of the text, and 99999999999 overflows int, so all three give no
// value.
std::optional<int> ParseInt(std::string_view text) {
  std::string_view s = Trim(text);
  // from_chars takes a leading minus but not a plus, so the plus is removed by hand.
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view text) {
  std::string_view s = Trim(text);
  if (!s.empty() && s.front() == '+') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  float value = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
  // from_chars also reads "inf" and "nan" successfully; the isfinite test keeps them from reaching
  // the game as settings.
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  // The lengths must be compared first: std::equal is given no end for b and would read past it if
  // b were shorter.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// Only the two words count, in any case and with blanks around them, so " TRUE " is true. "1" or
// "yes" gives no value, and ReadConfig then falls back to the default.
std::optional<bool> ParseBool(std::string_view text) {
  if (text == "true") return true;
  if (text == "false") return false;
  const std::string_view s = Trim(text);
  if (EqualsIgnoreCase(s, "true")) return true;
  if (EqualsIgnoreCase(s, "false")) return false;
  return std::nullopt;
}

// The configured value, or null while the services are off or the key is missing.
const KxJson* ConfigValue(std::string_view key) {
  // The pointer leads into configJsonData itself, so it holds only until that object is changed or
  // replaced; callers here use it at once.
  if (!KxUtils::openAd || !KxUtils::configJsonData.is_object()) return nullptr;
  const auto it = KxUtils::configJsonData.find(key);
  return it == KxUtils::configJsonData.end() ? nullptr : &*it;
}

void LogMissing(std::string_view key) { KxUtils::showLog("配置中没有" + std::string(key) + "参数！"); }

// Shared path of the int, float and bool getters: find the value, turn it into text, hand that to
// the parser. A missing key or a failed parse is logged and gives defaultValue, so a caller can't
// tell either case from a setting equal to the default.
template <class T, class Parse>
T ReadConfig(std::string_view key, T defaultValue, Parse parse) {
  // ConfigValue makes the same test, but its null would then be logged as a missing key; leaving
  // here keeps a switched-off service quiet.
  if (!KxUtils::openAd) return defaultValue;
  const KxJson* v = ConfigValue(key);
  if (!v) {
    LogMissing(key);
    return defaultValue;
  }
  const std::string text = ValueText(*v);
  if (const auto parsed = parse(text)) return *parsed;
  // A typo in the server's configuration must not take the game down with it.
  KxUtils::showLog("配置中" + std::string(key) + "参数无法解析：" + text, KxLogType::Warn);
  return defaultValue;
}

// A configuration file is a few kilobytes; anything far larger is not one.
bool ReadSmallFile(const std::string& path, std::string& out) {
  // The limit is 1,048,576 bytes, and a file of exactly that size still passes. After a false
  // return, out may already hold text and must not be used.
  constexpr std::streamsize kMaxBytes = 1 << 20;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in.rdbuf()), {});
  return !in.bad() && static_cast<std::streamsize>(out.size()) <= kMaxBytes;
}

void ReadAnalyticsUrl(const KxJson& other) {
  const auto it = other.find("analytics_url");
  if (it == other.end()) return;
  // A value that is not a string becomes empty text, so it fails the prefix test below and gets
  // the same warning as a wrong address.
  const std::string url = it->is_string() ? it->get<std::string>() : "";
  if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
    KxUtils::showLog("analytics_url 不是http(s)地址，不进行上报", KxLogType::Warn);
    return;
  }
  KxGameAnalytics::SetConfiguredMainUrl(url);
}

// The cipher's settings are named in warnings, never shown.
void ReadCipherSettings(const KxJson& root) {
  const auto it = root.find("cipher");
  if (it == root.end()) return;
  const auto text = [&](const char* key) {
    const auto v = it->is_object() ? it->find(key) : it->end();
    return v != it->end() && v->is_string() ? v->get<std::string>() : std::string();
  };
  std::string problem;
  // Configure is not reached when the entry is no object, so problem stays empty and the warning
  // falls back to "not an object".
  if (!it->is_object() || !KxAESUtils::Configure(text("password"), text("iv"), text("salt"), &problem)) {
    KxUtils::showLog("cipher 配置无效：" + (problem.empty() ? std::string("not an object") : problem), KxLogType::Warn);
  }
}

// An object without a RectTransform counts as a point of size zero, so setNodeTransform can still
// place it, by its margins alone.
glm::vec2 RectSize(const engine::GameObject& go) {
  if (const auto* rt = go.GetComponent<engine::RectTransform>()) return rt->rect().size();
  return glm::vec2(0.0f);
}

}  // namespace

// OpenAD takes the run's setting at construction, so SetOpenADSetting must be called before the
// facade is created to have an effect on it.
KxUtils::KxUtils()
    : OpenAD(openAdSetting_),
      nativeBannerAdPrefabs(editor_ad_templates::NativeBanner()),
      nativeIntersitialAdPrefabs(editor_ad_templates::NativeIntersitial()),
      nativeIconAdPrefabs(editor_ad_templates::NativeIcon()) {
  privacyWidgetPrefabs = kx_widget_templates::Privacy();
  moreGamesWidgetPrefabs = kx_widget_templates::MoreGames();
}

void KxUtils::Awake() {
  // From here on the static copy decides; changing the member OpenAD after Awake switches nothing.
  openAd = OpenAD;
  shangbaoTest = Shangbao;
  if (!openAd) {
    engine::Log::Info("广告已手动关闭。");
    // A plain manager is still put in place, so code that uses adManager finds an object with the
    // services off too.
    adManager = std::make_shared<KxAdManager>();
    return;
  }
  StartSwitchedOn();
}

void KxUtils::StartSwitchedOn() {
  luanch_time = ConvertDateTimeToLong();
  // A second facade (the start-up scene loaded again) only moves the launch time.
  if (instance) return;
  showLog("Kx广告组件， 版本：" + version + " init");
  instance = this;
  engine::Log::Info(std::string("platform: ") + PlatUtils::PlatformName(PlatUtils::platform));
  config = std::make_shared<KxCommonConfig>();
  configJsonData = loadConfig();
  // The null test comes first so that init_local_config sees only a configuration that was loaded.
  // Leaving here keeps adManager and kxTool empty: later init actions are dropped with a log line,
  // and the platform calls do nothing.
  if (configJsonData.is_null() || !config->init_local_config(configJsonData)) {
    showLog("本地配置验证失败，请先检查本地配置！", KxLogType::Error);
    return;
  }
  showLog("本地配置文件：" + configJsonData.dump(-1, ' ', false, KxJson::error_handler_t::replace));
  adManager = KxAdManager::Create();
  // Ad events a dead server never took before the last exit go out with this run's.
  KxGameAnalytics::restoreEventAdQueue();
  if (PlatUtils::isAndroid()) {
    showLog("当前平台为：Android");
    kxTool = std::make_shared<KxToolNativeAndroid>();
  } else if (PlatUtils::isWechat) {
    showLog("当前平台为：微信小游戏");
  } else {
    showLog("当前平台为：编辑器");
    kxTool = std::make_shared<KxToolDebug>();
  }
  // kxTool has to be chosen before this call, since registerServerInitEvent drops actions without
  // one. Registering before the tool's init puts this action at the front of the queue, so the log
  // switch is read and the ad configuration started before actions registered later run.
  registerServerInitEvent([] {
    show_log_to_console = getConfigBooleanValue("show_log_to_console", false);
    showLog("组件配置初始化完成，执行广告配置初始化！");
    adManager->initAdConfig();
  });
  if (kxTool) kxTool->init(configJsonData);
  engine::DontDestroyOnLoad(&gameObject());
}

void KxUtils::rewardVideoAdCallBack(std::string_view result) {
  showLog("rewardVideoAdCallBack result：" + std::string(result));
  // Without a manager, as after a failed start, the answer is logged and goes no further.
  if (adManager) adManager->rewardVideoAdCallBack(result);
}

// --- Configuration ------------------------------------------------------------------------

std::string KxUtils::getConfigStrValue(std::string_view key, std::string_view defaultValue) {
  const KxJson* v = ConfigValue(key);
  // Unlike the typed getters, this one logs nothing for a missing key. A value of another type
  // comes back as its JSON text, so 30 reads as "30".
  return v ? ValueText(*v) : std::string(defaultValue);
}

int KxUtils::getConfigIntValue(std::string_view key, int defaultValue) {
  return ReadConfig<int>(key, defaultValue, ParseInt);
}

float KxUtils::getConfigFloatValue(std::string_view key, float defaultValue) {
  return ReadConfig<float>(key, defaultValue, ParseFloat);
}

bool KxUtils::getConfigBooleanValue(std::string_view key, bool defaultValue) {
  return ReadConfig<bool>(key, defaultValue, ParseBool);
}

KxJson KxUtils::getConfigJsonArryValue(std::string_view key) {
  if (!openAd) return KxJson();
  const KxJson* v = ConfigValue(key);
  if (!v) {
    LogMissing(key);
    return KxJson();
  }
  // Returns a copy of whatever JSON stands under the key; the type is not checked, so a caller
  // that needs an array must test for it.
  return *v;
}

bool KxUtils::checkConfigHashKey(std::string_view key) {
  // The master switch is not consulted, so this can be true while the getters still answer with
  // their defaults.
  return configJsonData.is_object() && configJsonData.contains(key);
}

KxJson KxUtils::loadConfig() {
  // Made on demand because the application id is stored in it below, and loadConfig is public and
  // may be called before StartSwitchedOn has created one.
  if (!config) config = std::make_shared<KxCommonConfig>();
  // On the phone the host's text is the whole active configuration. This branch returns on its
  // own, so the application id, analytics address, cipher settings and section choice further down
  // apply only to the local file.
  if (PlatUtils::isAndroid()) {
    // The phone's configuration is the host's; it is outside input like any answer of it.
    const auto host = AndroidJavaClassHelper::Instance();
    if (!host) {
      showLog("获取原生端服务器配置失败：" + KxConstant::JniClassName + " 不可用", KxLogType::Error);
      return KxJson();
    }
    const std::string text = host->getLocalConfig();
    showLog("获取到原生端服务器配置:" + text);
    KxJson parsed;
    engine::JsonTextOptions options;
    options.comments = false;
    engine::JsonTextError problem;
    if (!engine::ParseJsonText(text, options, parsed, problem) || !parsed.is_object()) {
      showLog("原生端服务器配置不是有效的JSON对象", KxLogType::Error);
      return KxJson();
    }
    return parsed;
  }
  std::string fileText;
  // A path set through SetLocalConfigFile replaces the built-in resource completely; if it can't
  // be read, loading fails and does not fall back to the resource.
  if (!localConfigFile_.empty()) {
    if (!ReadSmallFile(localConfigFile_, fileText)) {
      showLog("本地配置文件无法读取：" + localConfigFile_, KxLogType::Error);
      return KxJson();
    }
  } else {
    const auto file = engine::Resources::Load<engine::TextAsset>("KxConfig/configs");
    if (!file) return KxJson();
    fileText = file->text;
  }
  KxJson root;
  engine::JsonTextOptions options;
  options.comments = false;
  engine::JsonTextError problem;
  if (!engine::ParseJsonText(fileText, options, root, problem)) {
    // A syntax error carries its line and column; numbers and nesting say where they are.
    const std::string place =
        problem.kind == engine::JsonTextError::Kind::Syntax ? "" : engine::DescribeJsonPlace(problem);
    showLog("KxConfig/configs: " + (place.empty() ? "" : place + ": ") + problem.message, KxLogType::Error);
    showLog("本地配置文件不是有效的JSON：KxConfig/configs", KxLogType::Error);
    return KxJson();
  }
  // Each contains and is_object test must precede its [] access: on a mutable JSON object [] would
  // insert the missing key as null, and on a value such as a number it would throw.
  const bool hasAppId =
      root.is_object() && root.contains("other") && root["other"].is_object() && root["other"].contains("vr_app_id");
  if (!hasAppId) {
    engine::Log::Error("vr_app_id 未配置！组件不执行初始化！");
    return KxJson();
  }
  config->otherConfig->vr_app_id = ValueText(root["other"]["vr_app_id"]);
  ReadAnalyticsUrl(root["other"]);
  ReadCipherSettings(root);
  // The file carries one section per build and only the active one is returned. If it is absent,
  // the result is null and StartSwitchedOn treats that as a failed load, although the application
  // id and the other settings above have been taken over by then.
  const char* active = PlatUtils::isWechat ? "wechat" : "test";
  return root.contains(active) ? root[active] : KxJson();
}

// --- Log ------------------------------------------------------------------------------------

void KxUtils::showLog(std::string_view message, KxLogType level) {
  // Errors print unconditionally. The configured show_log_to_console counts only once commonIsInit
  // is set; earlier messages need a debug build, directShowLog or shangbaoTest.
  const bool print = PlatUtils::isDebug() || level == KxLogType::Error || (commonIsInit && show_log_to_console) ||
                     directShowLog || shangbaoTest;
  if (!print) return;
  const std::string text = "[KxCommon]:" + std::string(message);
  // Warnings go to the engine's error log together with errors; only Info goes to the info log.
  if (level == KxLogType::Info) {
    engine::Log::Info(text);
  } else {
    engine::Log::Error(text);
  }
}

// --- Server init ----------------------------------------------------------------------------

void KxUtils::registerServerInitEvent(std::function<void()> action) {
  // There are four outcomes. With the services off the action runs at once, so callers waiting for
  // init still continue. With them on but no tool, it is dropped and not kept for later. Before
  // init it is queued, and after init it runs at once.
  if (!action) return;
  if (!openAd) {
    action();
    return;
  }
  if (!kxTool) {
    showLog("组件未完成基础初始化，不执行回调监听");
    return;
  }
  if (!commonIsInit) {
    serverInitEvents.push_back(std::move(action));
    return;
  }
  action();
}

void KxUtils::emitServerInit() {
  showLog("组件初始化成功！");
  commonIsInit = true;
  // An action may register another; that one runs at once since init is now done.
  auto actions = std::move(serverInitEvents);
  serverInitEvents.clear();
  for (auto& a : actions) {
    if (a) a();
  }
}

bool KxUtils::checkCommonIsInit() {
  if (!commonIsInit) showLog("组件未初始化成功！");
  return commonIsInit;
}

// --- Time and identity ----------------------------------------------------------------------

std::int64_t KxUtils::ConvertDateTimeToLong() {
  return clock_ ? clock_() : ConvertDateTimeToLong(std::chrono::system_clock::now());
}

std::int64_t KxUtils::ConvertDateTimeToLong(std::chrono::system_clock::time_point t) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

std::string KxUtils::agenerteUUID() {
  // Installation ids must differ between installs, so this never follows the game's seed.
  static std::mt19937_64 gen = [] {
    std::random_device rd;
    std::seed_seq seq{rd(), rd(), rd(), rd(), rd(), rd(), rd(), rd()};
    return std::mt19937_64(seq);
  }();
  // Two 64-bit draws fill the 16 bytes, each taken apart from its lowest byte upwards.
  std::array<std::uint8_t, 16> b{};
  for (size_t i = 0; i < b.size(); i += 8) {
    std::uint64_t r = gen();
    for (size_t k = 0; k < 8; ++k) b[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
  }
  // These two lines overwrite only the marker bits and leave the rest random: 0xA7 in byte 6
  // becomes 0x47, and 0xFF in byte 8 becomes 0xBF.
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4: random
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string out;
  out.reserve(32);
  // The width of 02 keeps leading zeros (7 becomes "07"); without it the id could be shorter than
  // 32 digits.
  for (std::uint8_t v : b) out += fmt::format("{:02x}", v);
  return out;
}

// --- Placement ------------------------------------------------------------------------------

void KxUtils::setNodeTransform(engine::GameObject* widget, KxAdParame& param) {
  if (!widget) return;
  engine::Transform* parent = param.parentTransform();
  if (!parent) {
    engine::GameObject* canvas = engine::GameObject::Find("Canvas");
    if (!canvas) {
      showLog("没有找到Canvas，无法放置挂件", KxLogType::Warn);
      return;
    }
    parent = &canvas->transform();
    // The chosen canvas is written back into the caller's record, so the record names a parent
    // after this call. Callers holding a const record pass a copy.
    param.SetParent(parent);
  }
  widget->transform().SetParent(parent, false);

  // Positions run from the parent's centre to the widget's centre, and a negative margin means not
  // set, so a side pair left unset is centred. Example: parent 1920×1080, widget 200×100 at scale
  // 0.5, top 20, left 30. The scaled size is 100×50, so y = 540 - 25 - 20 = 495 and x = 30 + 50 -
  // 960 = -880. The margins themselves are not scaled.
  const glm::vec2 p = RectSize(parent->gameObject());
  const glm::vec2 w = RectSize(*widget) * param.scale;
  float y = 0.0f;
  if (param.top >= 0) {
    y = p.y / 2 - w.y / 2 - param.top;
  } else if (param.bottom >= 0) {
    y = -(p.y / 2 - w.y / 2 - param.bottom);
  }
  float x = 0.0f;
  if (param.left >= 0) {
    x = param.left + w.x / 2 - p.x / 2;
  } else if (param.right >= 0) {
    x = p.x / 2 - w.x / 2 - param.right;
  }
  widget->transform().SetLocalScale(glm::vec3(param.scale));
  widget->transform().SetLocalPosition(glm::vec3(x, y, 0.0f));
  // The UI lays rectangles out from their anchored position, not the transform's.
  if (auto* rt = widget->GetComponent<engine::RectTransform>()) rt->anchoredPosition = glm::vec2(x, y);
}

// --- Toast ----------------------------------------------------------------------------------

namespace {

// A toast lives three seconds of real time and fades over its last half second. Real time,
// not game time: a toast shown while the game stands still (a pause, a full-screen ad) or
// in the finish slow motion must still go when its three seconds are up.
class KxToastLife final : public engine::Component {
 protected:
  void Update() override {
    age_ += engine::Time::unscaledDeltaTime();
    if (age_ >= kLife) {
      engine::Destroy(&gameObject());
      return;
    }
    // Above 1 until the last half second, hence the clamp. At 2.75 seconds it is (3 - 2.75) / 0.5
    // = 0.5, and strip and text are both half transparent.
    const float fade = std::clamp((kLife - age_) / kFade, 0.0f, 1.0f);
    if (auto* img = gameObject().GetComponent<engine::Image>()) img->color.a = kStripAlpha * fade;
    if (auto* t = gameObject().GetComponentInChildren<engine::Text>()) t->color.a = fade;
  }

 private:
  static constexpr float kLife = 3.0f;
  static constexpr float kFade = 0.5f;
  // Opaque, as the publisher's toast is (its 122 is on a 0..1 scale): a see-through strip
  // let the panel's own texts show through the message.
  static constexpr float kStripAlpha = 1.0f;
  float age_ = 0.0f;
};

}  // namespace

void KxUtils::showMsg(std::string_view text) {
  // The runtime is tested before the scene is searched, so a message sent while no engine is
  // running is simply dropped.
  if (!openAd || !engine::Runtime::CurrentOrNull()) return;
  engine::GameObject* canvas = engine::GameObject::Find("Canvas");
  if (!canvas) return;
  // Sized against the canvas the strip sits on (the screen, on an unscaled canvas).
  glm::vec2 screen(static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height()));
  if (const auto* c = canvas->GetComponent<engine::Canvas>()) screen = c->size();
  // In landscape the strip takes 70% of the width, 1344 on a 1920×1080 canvas; in portrait, or on
  // a square canvas, it takes the full width.
  const float width = screen.y < screen.x ? screen.x * 0.7f : screen.x;

  // Earlier toasts are not tracked or replaced: a second message within three seconds gets its own
  // panel at the same place.
  engine::GameObject* panel = engine::GameObject::Create("KxToast", &canvas->transform());
  panel->SetLayer(5);  // UI
  auto* rt = panel->AddComponent<engine::RectTransform>();
  rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
  rt->sizeDelta = {width, 80.0f};
  rt->anchoredPosition = {0.0f, 0.0f};
  auto* img = panel->AddComponent<engine::Image>();
  img->color = engine::Color(0.0f, 0.0f, 0.0f, 1.0f);
  // The strip and its label don't take pointer hits, so controls underneath stay usable while the
  // toast is shown.
  img->raycastTarget = false;

  engine::GameObject* label = engine::GameObject::Create("Text", &panel->transform());
  label->SetLayer(5);
  auto* lr = label->AddComponent<engine::RectTransform>();
  lr->anchorMin = lr->anchorMax = lr->pivot = {0.5f, 0.5f};
  lr->sizeDelta = {screen.x, 60.0f};
  auto* t = label->AddComponent<engine::Text>();
  t->text = std::string(text);
  t->fontSize = 45;
  t->color = engine::Color(1.0f);
  t->alignment = engine::TextAnchor::MiddleCenter;
  t->horizontalOverflow = engine::HorizontalWrapMode::Overflow;
  t->raycastTarget = false;
  panel->transform().SetLocalPosition(glm::vec3(0.0f));

  engine::Trace::Event("toast", {{"text", std::string(text)}});
  // From here the panel looks after its own removal; no reference to it is kept.
  panel->AddComponent<KxToastLife>();
}

void KxUtils::sendGetRequest(std::string_view url, std::optional<HttpRequestCallBack> callback) {
  KxHttpRequest::GetRequest(url, std::move(callback));
}

void KxUtils::sendPostRequest(std::string_view url, const KxHttpRequest::Form& form,
                              std::optional<HttpRequestCallBack> callback) {
  KxHttpRequest::PostRequest(url, form, std::move(callback));
}

// --- Platform features ----------------------------------------------------------------------

void KxUtils::vibrate(VibrateType type) {
  if (openAd && kxTool) kxTool->vibrate(type);
}

void KxUtils::exitGame() {
  if (openAd && kxTool) kxTool->exitGame();
}

void KxUtils::showKxRealNameAuthPanel() {
  if (!openAd) return;
  if (!PlatUtils::isAndroid()) {
    showLog("当前平台不显示实名弹窗！");
    return;
  }
  // A missing or unreadable setting reads as 0 and therefore shows the panel; only a negative
  // number such as -1 keeps it away.
  if (getConfigIntValue("kx_game_real_name", 0) < 0) {
    showLog("服务器配置不显示实名弹窗！");
    return;
  }
  if (kxTool) kxTool->showKxRealNameAuthPanel();
}

void KxUtils::jumpToHp() {
  if (!PlatUtils::isAndroid()) return;
  // Goes straight to the host and not through kxTool, which exists only after a switched-on start.
  if (const auto host = AndroidJavaClassHelper::Instance()) {
    host->jumpToHp();
  } else {
    showLog("erro JNI类没有找到！ #msg=无法调用jumpToHp", KxLogType::Error);
  }
}

void KxUtils::jumpPravicy() {
  if (openAd && kxTool) kxTool->jumpPravicy();
}

void KxUtils::jumpMoreGame() {
  if (openAd && kxTool) kxTool->jumpMoreGame();
}

// --- The editor's imitation ads -------------------------------------------------------------

namespace {

// Hiding the object first takes it off the screen at once, whenever the destruction takes effect.
// The slot is cleared even if the object was already gone, so calling this on an empty slot is
// harmless.
void RemoveWidget(engine::Ref<engine::GameObject>& slot) {
  if (engine::GameObject* go = slot.Get()) {
    go->SetActive(false);
    engine::Destroy(go);
  }
  slot.Reset();
}

engine::GameObject* CanvasObject() {
  return engine::Runtime::CurrentOrNull() ? engine::GameObject::Find("Canvas") : nullptr;
}

}  // namespace

engine::GameObject* KxUtils::createNativeBanner() {
  showLog("[createNativeBanner]");
  if (!nativeBannerAdPrefabs) {
    showLog("原生Banner预制体不存在！");
    return nullptr;
  }
  engine::GameObject* canvas = CanvasObject();
  if (!canvas) return nullptr;
  // The old banner goes only after the template and canvas checks have passed, so a call that
  // fails leaves the current one standing. The interstitial and the icon keep the same order.
  RemoveWidget(_nativeBannerAd);
  engine::GameObject* go = engine::Runtime::Current().Instantiate(*nativeBannerAdPrefabs, &canvas->transform());
  // Screen canvases draw in canvas units already; only a world-space canvas would rescale.
  const float s = 1.0f;
  engine::Log::Info(fmt::format("{}", s));
  go->transform().SetLocalScale(glm::vec3(s));
  _nativeBannerAd = go;
  return go;
}

void KxUtils::destroyBanner() { RemoveWidget(_nativeBannerAd); }

engine::GameObject* KxUtils::createNativeIntersitial() {
  showLog("[createNativeIntersitial]");
  if (!nativeIntersitialAdPrefabs) {
    showLog("原生插屏预制体不存在！");
    return nullptr;
  }
  engine::GameObject* canvas = CanvasObject();
  if (!canvas) return nullptr;
  RemoveWidget(_nativeIntersitialAd);
  engine::GameObject* go = engine::Runtime::Current().Instantiate(*nativeIntersitialAdPrefabs, &canvas->transform());
  // The card is laid out for the 1920×1080 canvas the game's canvases scale to, so it
  // keeps scale 1 instead of the screen's whole multiple of 1920.
  go->transform().SetLocalScale(glm::vec3(1.0f));
  go->transform().SetLocalPosition(glm::vec3(0.0f));
  _nativeIntersitialAd = go;
  return go;
}

engine::GameObject* KxUtils::createNativeIcon(const KxAdParame& param) {
  if (!nativeIconAdPrefabs) return nullptr;
  engine::GameObject* canvas = CanvasObject();
  // A missing canvas is acceptable if the record names its own parent, since setNodeTransform
  // looks for "Canvas" only when there is none.
  if (!canvas && !param.parent) return nullptr;
  RemoveWidget(_nativeIconAd);
  engine::GameObject* go = engine::Runtime::Current().Instantiate(*nativeIconAdPrefabs);
  // setNodeTransform may write the parent into the record, so it works on a copy and the caller's
  // stays unchanged.
  KxAdParame placed = param;
  setNodeTransform(go, placed);
  _nativeIconAd = go;
  return go;
}

void KxUtils::destroyNativeIcon() { RemoveWidget(_nativeIconAd); }

// --- Tests and new runs ---------------------------------------------------------------------

void KxUtils::ResetStaticState() {
  openAd = false;
  shangbaoTest = false;
  directShowLog = false;
  instance.Reset();
  adManager.reset();
  kxTool.reset();
  configJsonData = KxJson();
  show_log_to_console = false;
  luanch_time = 0;
  commonIsInit = false;
  serverInitEvents.clear();
  config.reset();
  openAdSetting_ = false;
  clock_ = nullptr;
  KxTimer::ResetStaticState();
  AndroidJavaClassHelper::ResetStaticState();
  KxAdAgentNativeAndroid::androidJavaClass.reset();
  PlatUtils::ResetStaticState();
  KxGameAnalytics::ResetStaticState();
  KxHttpRequest::ResetStaticState();
  KxAESUtils::ResetStaticState();
  localConfigFile_.clear();
  // Reset only lets go of the widgets; unlike RemoveWidget it does not hide or destroy them.
  _privacyWidget.Reset();
  _moreGamesWidget.Reset();
  _crossPromotionWidget.Reset();
}
