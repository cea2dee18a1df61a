#include "game/sdk/kx_game_analytics.h"

#include <fmt/format.h>

#include <optional>

#include "game/sdk/android_java_class_helper.h"
#include "game/sdk/kx_utils.h"
#include "game/sdk/plat_utils.h"

namespace {

constexpr std::string_view kTag = "[VrAnalytics] --- ";

void AnalyticsLog(const std::string& message) { KxUtils::showLog(std::string(kTag) + message); }

// "GameStart #level=5" for solo levels, "GameStart 游戏名: 对战：, 关卡数：5" for races.
void LogLevelReport(std::string_view what, int level, std::string_view gameName) {
  if (gameName.empty()) {
    KxUtils::showLog(fmt::format("{} #level={}", what, level));
  } else {
    KxUtils::showLog(fmt::format("{} 游戏名: {}, 关卡数：{}", what, gameName, level));
  }
}

}  // namespace

// On the phone every report is a call on the native host. Elsewhere only the log lines
// exist so far: the HTTP reporting of the other builds is not part of this build.
namespace {

KxNativeHost* ReportHost() {
  if (!PlatUtils::isAndroid()) return nullptr;
  KxNativeHost* h = AndroidJavaClassHelper::Instance().get();
  if (!h) KxUtils::showLog("erro JNI类没有找到！ #msg=无法上报", KxLogType::Error);
  return h;
}

void ReportLevel(int level, const std::string& status, std::string_view gameName) {
  if (KxNativeHost* h = ReportHost()) {
    h->eventLevel(level, status, gameName.empty() ? std::nullopt : std::optional<std::string>(gameName));
  }
}

}  // namespace

void KxGameAnalytics::GameStart(int level, std::string_view gameName) {
  if (!KxUtils::openAd) return;
  cur_level = level;
  LogLevelReport("GameStart", level, gameName);
  ReportLevel(level, LevelStatus::GameStart, gameName);
}

void KxGameAnalytics::GameWin(int level, std::string_view gameName) {
  if (!KxUtils::openAd) return;
  LogLevelReport("GameWin", level, gameName);
  showGameOverAd(LevelStatus::GameWin, level);
  ReportLevel(level, LevelStatus::GameWin, gameName);
}

void KxGameAnalytics::GameFail(int level, std::string_view gameName) {
  if (!KxUtils::openAd) return;
  LogLevelReport("GameFail", level, gameName);
  showGameOverAd(LevelStatus::GameFail, level);
  ReportLevel(level, LevelStatus::GameFail, gameName);
}

void KxGameAnalytics::EventWithName(std::string_view name) {
  if (!KxUtils::openAd) return;
  AnalyticsLog("上报自定义事件:" + std::string(name));
  if (KxNativeHost* h = ReportHost()) h->eventWithName(std::string(name));
}

void KxGameAnalytics::EventWithNameAndstringValue(std::string_view name, std::string_view value) {
  if (!KxUtils::openAd) return;
  AnalyticsLog(fmt::format("上报带字符串参数自定义事件:#name={} #value={}", name, value));
  if (KxNativeHost* h = ReportHost()) h->eventWithNameAndstringValue(std::string(name), std::string(value));
}

void KxGameAnalytics::EventWithNameAndIntValue(std::string_view name, float value) {
  if (!KxUtils::openAd) return;
  AnalyticsLog(fmt::format("上报带数字参数自定义事件:#name={} #value={}", name, value));
  if (KxNativeHost* h = ReportHost()) h->eventWithNameAndIntValue(std::string(name), value);
}

void KxGameAnalytics::EventWithNameAndJsonValue(std::string_view name, const KxJson& value) {
  if (!KxUtils::openAd) return;
  const std::string text = value.dump(-1, ' ', false, KxJson::error_handler_t::replace);
  AnalyticsLog(fmt::format("上报带JSON对象参数自定义事件:#name={} #value={}", name, text));
  if (KxNativeHost* h = ReportHost()) h->eventWithNameAndJsonValue(std::string(name), text);
}

void KxGameAnalytics::showGameOverAd(std::string_view levelStatus, int level) {
  if (!KxUtils::openAd) return;
  const int n = KxUtils::getConfigIntValue("auto_video_interval", -1);
  const std::string showType = KxUtils::getConfigStrValue("auto_video_show_type", "all");
  const std::string videoType = KxUtils::getConfigStrValue("auto_video_type", "full_video");
  const bool kindMatches = showType == "all" || (showType == "success" && levelStatus == LevelStatus::GameWin) ||
                           (showType == "fail" && levelStatus == LevelStatus::GameFail);
  if (n > 0 && level % n == 0 && kindMatches) {
    if (videoType == "reward_video") {
      KxUtils::showLog("结算显示激励视频广告！");
      KxUtils::adManager->showReardVideoAd(std::nullopt);
    } else {
      KxUtils::showLog("结算显示插屏视频广告！");
      KxUtils::adManager->showIntersitialVideoAd();
    }
    return;
  }
  KxUtils::showLog("结算显示插屏广告！");
  KxUtils::adManager->showIntersititialAd(KxAdLocation::Over);
}

void KxGameAnalytics::login(std::function<void(bool ok, const std::string& text)> callback) {
  AnalyticsLog("调用登录接口");
  if (PlatUtils::isDebug()) {
    if (callback) callback(true, "");
    return;
  }
  if (!KxUtils::kxTool) {
    AnalyticsLog("获取设备信息失败");
    return;
  }
  bool deviceInfo = false;
  KxUtils::kxTool->getDeviceInfo(KxJson::object(), [&deviceInfo](bool ok, const std::string&) {
    if (ok) AnalyticsLog("获取设备信息完成！");
    deviceInfo = ok;
  });
  if (!deviceInfo) {
    AnalyticsLog("获取设备信息失败");
    return;
  }
  // This build has no HTTP transport for the reporting server, so the request cannot be
  // sent: it answers as a transport failure does.
  AnalyticsLog("登录失败!");
  if (callback) callback(false, "");
}

void KxGameAnalytics::ResetStaticState() { cur_level = 0; }
