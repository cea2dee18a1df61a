#include "game/sdk/kx_game_analytics.h"

#include <fmt/format.h>

#include "game/sdk/kx_utils.h"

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
  LogLevelReport("GameWin", level, gameName);
}

void KxGameAnalytics::GameFail(int level, std::string_view gameName) {
  if (!KxUtils::openAd) return;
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

void KxGameAnalytics::ResetStaticState() { cur_level = 0; }
