#include "game/sdk/kx_game_analytics.h"

#include <fmt/format.h>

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

// Only the log lines exist so far with the services on; sending to the host or the
// analytics server belongs to the switched-on reporting.
void KxGameAnalytics::GameStart(int level, std::string_view gameName) {
  if (!KxUtils::openAd) return;
  cur_level = level;
  LogLevelReport("GameStart", level, gameName);
}

void KxGameAnalytics::GameWin(int level, std::string_view gameName) {
  if (!KxUtils::openAd) return;
  showGameOverAd(LevelStatus::GameWin, level);
  LogLevelReport("GameWin", level, gameName);
}

void KxGameAnalytics::GameFail(int level, std::string_view gameName) {
  if (!KxUtils::openAd) return;
  showGameOverAd(LevelStatus::GameFail, level);
  LogLevelReport("GameFail", level, gameName);
}

void KxGameAnalytics::EventWithName(std::string_view name) {
  if (!KxUtils::openAd) return;
  AnalyticsLog("上报自定义事件:" + std::string(name));
}

void KxGameAnalytics::EventWithNameAndstringValue(std::string_view name, std::string_view value) {
  if (!KxUtils::openAd) return;
  AnalyticsLog(fmt::format("上报带字符串参数自定义事件:#name={} #value={}", name, value));
}

void KxGameAnalytics::EventWithNameAndIntValue(std::string_view name, float value) {
  if (!KxUtils::openAd) return;
  AnalyticsLog(fmt::format("上报带数字参数自定义事件:#name={} #value={}", name, value));
}

void KxGameAnalytics::EventWithNameAndJsonValue(std::string_view name, const KxJson& value) {
  if (!KxUtils::openAd) return;
  AnalyticsLog(fmt::format("上报带JSON对象参数自定义事件:#name={} #value={}", name, value.dump()));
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
