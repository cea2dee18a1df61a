/*
 * Forwards platform requests to the native host, mostly writing a log line first. Each forwarding
 * method gets the host through Host() and skips the call when there is none, so a missing host
 * costs an error line and not a crash.
 */
#include "game/sdk/kx_tool_native_android.h"

#include <exception>

#include "game/sdk/android_java_class_helper.h"
#include "game/sdk/kx_utils.h"

namespace {

// The host, or null with the line that says which call could not be made.
KxNativeHost* Host(const char* call) {
  // Looked up again for every call and not kept, so no pointer here can go stale.
  KxNativeHost* h = AndroidJavaClassHelper::Instance().get();
  if (!h) KxUtils::showLog(std::string("erro JNI类没有找到！ #msg=无法调用") + call, KxLogType::Error);
  return h;
}

}  // namespace

void KxToolNativeAndroid::init(const KxJson& c) {
  // Stored before emitServerInit(), so the configuration is in place for whatever that call sets
  // off.
  config = c;
  try {
    KxUtils::emitServerInit();
  } catch (const std::exception& e) {
    // An action queued for server init must not take the start-up down with it.
    KxUtils::showLog(std::string("erro 初始化安卓端工具类异常！ #msg=") + e.what(), KxLogType::Error);
  }
}

void KxToolNativeAndroid::jumpMoreGame() {
  KxUtils::showLog("点击了更多游戏挂件");
  if (KxNativeHost* h = Host("showNativeMoreGame")) h->showNativeMoreGame();
}

void KxToolNativeAndroid::jumpPravicy() {
  KxUtils::showLog("点击了隐私协议挂件");
  if (KxNativeHost* h = Host("showPrivacyAgreement")) h->showPrivacyAgreement();
}

void KxToolNativeAndroid::exitGame() {
  KxUtils::showLog("调用退出游戏功能");
  if (KxNativeHost* h = Host("gameExit")) h->gameExit();
}

// Anything other than Short takes the long branch. The name given to Host() serves only the error
// line.
void KxToolNativeAndroid::vibrate(VibrateType type) {
  if (type == VibrateType::Short) {
    KxUtils::showLog("调用了短震动");
    if (KxNativeHost* h = Host("vibrateShort")) h->vibrateShort();
  } else {
    KxUtils::showLog("调用了长震动");
    if (KxNativeHost* h = Host("vibrateLong")) h->vibrateLong();
  }
}

void KxToolNativeAndroid::getDeviceInfo(const KxJson&, std::function<void(bool, const std::string&)>) {}

void KxToolNativeAndroid::showKxRealNameAuthPanel() {
  KxUtils::showLog("调用原生实名制认证弹窗");
  if (KxNativeHost* h = Host("showRealNameAuthPanel")) h->showRealNameAuthPanel("");
}
