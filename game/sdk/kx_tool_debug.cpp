/*
 * Replaces platform features with log lines; only init() starts real work, the reporting login.
 */
#include "game/sdk/kx_tool_debug.h"

#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_utils.h"

// The configuration is ignored. Server init is emitted inside the login's callback, so it comes
// only once the login has answered.
void KxToolDebug::init(const KxJson&) {
  KxGameAnalytics::login([](bool ok, const std::string&) {
    if (ok) {
      KxUtils::showLog("测试模式拉取配置成功");
    } else {
      KxUtils::showLog("测试模式拉取配置失败", KxLogType::Error);
    }
    // Ads do not wait on the reporting login: server init follows either way.
    KxUtils::emitServerInit();
  });
}

void KxToolDebug::jumpMoreGame() { KxUtils::showLog("点击了更多游戏挂件"); }
void KxToolDebug::jumpPravicy() { KxUtils::showLog("点击了隐私协议挂件"); }
void KxToolDebug::exitGame() { KxUtils::showLog("调用退出游戏功能"); }

void KxToolDebug::vibrate(VibrateType type) {
  KxUtils::showLog(type == VibrateType::Short ? "调用了短震动" : "调用了长震动");
}

// Answers success before returning, so the caller's callback must be ready by then.
void KxToolDebug::getDeviceInfo(const KxJson&, std::function<void(bool, const std::string&)> callback) {
  if (callback) callback(true, "微信获取设备信息完成");
}

void KxToolDebug::showKxRealNameAuthPanel() {}
