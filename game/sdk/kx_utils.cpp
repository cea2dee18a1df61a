#include "game/sdk/kx_utils.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>
#include <random>

#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/json_text.h"
#include "engine/platform/resources.h"
#include "engine/ui/rect_transform.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/plat_utils.h"

namespace {

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Values are read through their text, so 30 and "30" are the same setting. Text that is not
// UTF-8 (a configuration not read by our parser) is printed with replacement characters
// rather than thrown about.
std::string ValueText(const KxJson& v) {
  return v.is_string() ? v.get<std::string>() : v.dump(-1, ' ', false, KxJson::error_handler_t::replace);
}

std::optional<int> ParseInt(std::string_view text) {
  std::string_view s = Trim(text);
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
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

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
  if (!KxUtils::openAd || !KxUtils::configJsonData.is_object()) return nullptr;
  const auto it = KxUtils::configJsonData.find(key);
  return it == KxUtils::configJsonData.end() ? nullptr : &*it;
}

void LogMissing(std::string_view key) { KxUtils::showLog("配置中没有" + std::string(key) + "参数！"); }

template <class T, class Parse>
T ReadConfig(std::string_view key, T defaultValue, Parse parse) {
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

glm::vec2 RectSize(const engine::GameObject& go) {
  if (const auto* rt = go.GetComponent<engine::RectTransform>()) return rt->rect().size();
  return glm::vec2(0.0f);
}

}  // namespace

KxUtils::KxUtils() : OpenAD(openAdSetting_) {}

void KxUtils::Awake() {
  openAd = OpenAD;
  shangbaoTest = Shangbao;
  if (!openAd) {
    engine::Log::Info("广告已手动关闭。");
    adManager = std::make_shared<KxAdManager>();
    return;
  }
  StartSwitchedOn();
}

void KxUtils::StartSwitchedOn() {
  luanch_time = ConvertDateTimeToLong();
  if (instance) return;
  // Until the switched-on start-up exists the services stay uninitialised: no manager, so
  // every ad call, rewarded videos included, is refused rather than half-served.
  showLog("switched-on services start-up is not available in this build; services stay uninitialised",
          KxLogType::Error);
}

// --- Configuration ------------------------------------------------------------------------

std::string KxUtils::getConfigStrValue(std::string_view key, std::string_view defaultValue) {
  const KxJson* v = ConfigValue(key);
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
  return *v;
}

bool KxUtils::checkConfigHashKey(std::string_view key) {
  return configJsonData.is_object() && configJsonData.contains(key);
}

KxJson KxUtils::loadConfig() {
  if (!config) config = std::make_shared<KxCommonConfig>();
  if (PlatUtils::isAndroid()) {
    // The Android configuration comes from the native host, which a desktop run lacks.
    showLog("获取原生端服务器配置失败：原生端不可用", KxLogType::Error);
    return KxJson();
  }
  const auto file = engine::Resources::Load<engine::TextAsset>("KxConfig/configs");
  if (!file) return KxJson();
  KxJson root;
  engine::JsonTextOptions options;
  options.comments = false;
  engine::JsonTextError problem;
  if (!engine::ParseJsonText(file->text, options, root, problem)) {
    // A syntax error carries its line and column; numbers and nesting say where they are.
    const std::string place =
        problem.kind == engine::JsonTextError::Kind::Syntax ? "" : engine::DescribeJsonPlace(problem);
    showLog("KxConfig/configs: " + (place.empty() ? "" : place + ": ") + problem.message, KxLogType::Error);
    showLog("本地配置文件不是有效的JSON：KxConfig/configs", KxLogType::Error);
    return KxJson();
  }
  const bool hasAppId =
      root.is_object() && root.contains("other") && root["other"].is_object() && root["other"].contains("vr_app_id");
  if (!hasAppId) {
    engine::Log::Error("vr_app_id 未配置！组件不执行初始化！");
    return KxJson();
  }
  config->otherConfig->vr_app_id = ValueText(root["other"]["vr_app_id"]);
  const char* active = PlatUtils::isWechat ? "wechat" : "test";
  return root.contains(active) ? root[active] : KxJson();
}

// --- Log ------------------------------------------------------------------------------------

void KxUtils::showLog(std::string_view message, KxLogType level) {
  const bool print = PlatUtils::isDebug() || level == KxLogType::Error || (commonIsInit && show_log_to_console) ||
                     directShowLog || shangbaoTest;
  if (!print) return;
  const std::string text = "[KxCommon]:" + std::string(message);
  if (level == KxLogType::Info) {
    engine::Log::Info(text);
  } else {
    engine::Log::Error(text);
  }
}

// --- Server init ----------------------------------------------------------------------------

void KxUtils::registerServerInitEvent(std::function<void()> action) {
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

std::int64_t KxUtils::ConvertDateTimeToLong() { return ConvertDateTimeToLong(std::chrono::system_clock::now()); }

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
  std::array<std::uint8_t, 16> b{};
  for (size_t i = 0; i < b.size(); i += 8) {
    std::uint64_t r = gen();
    for (size_t k = 0; k < 8; ++k) b[i + k] = static_cast<std::uint8_t>(r >> (8 * k));
  }
  b[6] = static_cast<std::uint8_t>((b[6] & 0x0F) | 0x40);  // version 4: random
  b[8] = static_cast<std::uint8_t>((b[8] & 0x3F) | 0x80);  // RFC 4122 variant
  std::string out;
  out.reserve(32);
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
    param.SetParent(parent);
  }
  widget->transform().SetParent(parent, false);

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

// --- Game-facing calls answered by the switched-on services only -------------------------

// The toast and the privacy and more-games widgets exist only with the services on; with
// them off these calls do nothing, and the switched-on services bring their own bodies.
void KxUtils::showMsg(std::string_view) {}
void KxUtils::showPrivacyWidget(const KxAdParame&) {}
void KxUtils::showMoreGamesWidget(const KxAdParame&) {}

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
  PlatUtils::ResetStaticState();
  KxGameAnalytics::ResetStaticState();
}
