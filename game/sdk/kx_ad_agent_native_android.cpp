/*
 * Forwards the ad calls to the native host, passing banner and icon parameters as JSON text.
 * Host() supplies the host for each call and logs an error when there is none, so a missing host
 * turns a request into a log line. Banners and interstitials are first checked against adConfigs,
 * which initAdConfig must have filled. Banner and icon requests are repeated by one timer each,
 * which the matching hide call stops.
 */
#include "game/sdk/kx_ad_agent_native_android.h"

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/render/render_service.h"
#include "game/sdk/android_java_class_helper.h"
#include "game/sdk/kx_constant.h"
#include "game/sdk/kx_timer.h"
#include "game/sdk/kx_utils.h"

KxAdAgentNativeAndroid::~KxAdAgentNativeAndroid() {
  // A replaced agent must not leave its refresh timers calling the host.
  if (refreshBannerTimer >= 0) KxTimer::ClearTimer(refreshBannerTimer);
  // This clear is essential: the icon timer's lambda holds this, and a later tick would use a
  // destroyed agent.
  if (refreshIconTimer >= 0) KxTimer::ClearTimer(refreshIconTimer);
}

// Looks the host up again as long as none is cached, so a host that appears after init is still
// found. The call name serves only the error message. The returned pointer is owned by
// androidJavaClass and is meant for immediate use, not for keeping.
KxNativeHost* KxAdAgentNativeAndroid::Host(const char* call) {
  if (!androidJavaClass) androidJavaClass = AndroidJavaClassHelper::Instance();
  if (!androidJavaClass) {
    KxUtils::showLog(fmt::format("erro JNI类没有找到！ #msg=无法调用{}", call), KxLogType::Error);
    return nullptr;
  }
  return androidJavaClass.get();
}

void KxAdAgentNativeAndroid::init() {
  // Replaces whatever was cached before. A failure is only logged here, because Host tries again
  // on the next call.
  androidJavaClass = AndroidJavaClassHelper::Instance();
  if (!androidJavaClass) {
    KxUtils::showLog("erro JNI类没有找到！ #msg=" + KxConstant::JniClassName + " 不可用", KxLogType::Error);
  }
}

void KxAdAgentNativeAndroid::initAdConfig() {
  const KxJson configs = KxUtils::getConfigJsonArryValue("ad_location_configs");
  engine::Log::Info("ad_location_configs:" + KxUtils::getConfigStrValue("ad_location_configs", "no value"));
  adConfigs = ReadAdLocationConfigs(configs);
  // Unlike the editor, the phone starts the automatic interstitial without location entries.
  const int period = KxUtils::getConfigIntValue("interval_time_show_cp", -1);
  // The default of -1 leaves the automatic interstitial off. The period is read as an int here,
  // where the editor's agent reads the same key as a float.
  if (period > 0) {
    KxTimer::SetInterval(
        static_cast<float>(period),
        [] {
          KxUtils::showLog("定时调用插屏广告！");
          KxUtils::adManager->showIntersititialAd(99999);
        },
        -1);
  }
}

void KxAdAgentNativeAndroid::showBannerAd(const KxAdParame& param) {
  const KxAdConfig& cfg = AdConfigFor(adConfigs, param.location);
  KxUtils::showLog("当前位置服务器Banner的配置：" + cfg.ToString());
  if (!cfg.show_banner_ad) {
    KxUtils::showLog("当前位置不显示Banner！");
    // Stops the refresh as well, so a banner from an earlier location does not come back on the
    // next tick.
    hideBannerAd();
    return;
  }
  // Copied out because the timer's lambda outlives the param reference.
  const int location = param.location;
  // The flag is false for this direct request and true for the repeats sent by the timer below.
  if (KxNativeHost* h = Host("showBanner")) h->showBanner(KxAdParame(location, false).ToJson().dump());
  if (refreshBannerTimer >= 0) KxTimer::ClearTimer(refreshBannerTimer);
  refreshBannerTimer = -1;
  const int period = KxUtils::getConfigIntValue("banner_refresh_time", -1);
  KxUtils::showLog(fmt::format("服务器Banner 配置：#refreshBannerTime{}", period));
  // With a period of 30 the host is asked now and then every 30 seconds; with the default of -1 it
  // is asked once. The timer does not look at adConfigs again.
  if (period > 0) {
    refreshBannerTimer = KxTimer::SetInterval(
        static_cast<float>(period),
        [period, location] {
          KxUtils::showLog(fmt::format("定时{}秒刷新Banner！", period));
          if (KxNativeHost* h = Host("showBanner")) h->showBanner(KxAdParame(location, true).ToJson().dump());
        },
        -1);
  }
}

void KxAdAgentNativeAndroid::hideBannerAd() {
  if (refreshBannerTimer >= 0) KxTimer::ClearTimer(refreshBannerTimer);
  refreshBannerTimer = -1;
  if (KxNativeHost* h = Host("hideBanner")) h->hideBanner("");
}

void KxAdAgentNativeAndroid::showIntersititialAd(const KxAdParame& param) {
  const KxAdConfig& cfg = AdConfigFor(adConfigs, param.location);
  KxUtils::showLog("当前位置服务器插屏的配置：" + cfg.ToString());
  if (!cfg.show_intersitial_ad) {
    KxUtils::showLog("当前位置不显示插屏！");
    return;
  }
  if (KxNativeHost* h = Host("showInterstitial")) h->showInterstitial();
}

// The callback is neither stored nor called here, in contrast to the editor's agent, which calls
// it at once.
void KxAdAgentNativeAndroid::showReardVideo(const RewardVideoCallBack*) {
  // The host answers later through the facade's rewardVideoAdCallBack.
  if (KxNativeHost* h = Host("showVideo")) h->showVideo();
}

// Works on a copy, so the caller's record keeps its parent and sizes. The screen size is read on
// every call, which lets a timed refresh send the current one, and the parent reference is dropped
// before the record becomes JSON.
void KxAdAgentNativeAndroid::ShowIconNow(const KxAdParame& param) {
  KxAdParame p = param;
  p.winSizeWidth = engine::Screen::width();
  p.winSizeHeight = engine::Screen::height();
  p.parent.Reset();
  if (KxNativeHost* h = Host("showNativeIcon")) h->showNativeIcon(p.ToJson().dump());
}

engine::GameObject* KxAdAgentNativeAndroid::showNativeIcon(const KxAdParame& param) {
  ShowIconNow(param);
  if (refreshIconTimer >= 0) KxTimer::ClearTimer(refreshIconTimer);
  refreshIconTimer = -1;
  int period = KxUtils::getConfigIntValue("native_icon_refresh_time", 15);
  KxUtils::showLog(fmt::format("服务器原生悬浮ICON 配置：#native_icon_refresh_time={}", period));
  // A period of 3 or less becomes 15 and 4 is kept, so the icon is refreshed even when the key is
  // absent.
  if (period <= 3) {
    KxUtils::showLog("悬浮ICON必须大于3秒，当前默认为15秒刷新");
    period = 15;
  }
  // The record is kept by value: the panel that asked may be gone by the next refresh.
  refreshIconTimer = KxTimer::SetInterval(
      static_cast<float>(period),
      [this, period, param] {
        KxUtils::showLog(fmt::format("定时{}秒刷新ICON！", period));
        ShowIconNow(param);
      },
      -1);
  // The host draws the icon, so there is no scene object to return.
  return nullptr;
}

void KxAdAgentNativeAndroid::hideNativeIcon() {
  // Cleared before the host is told to hide, and even when no host is found, so that no later tick
  // shows the icon again.
  if (refreshIconTimer >= 0) KxTimer::ClearTimer(refreshIconTimer);
  refreshIconTimer = -1;
  if (KxNativeHost* h = Host("hideNativeIcon")) h->hideNativeIcon();
}

// Takes no location, so adConfigs is not consulted and the request goes straight to the host.
void KxAdAgentNativeAndroid::showIntersititialVideoAd() {
  if (KxNativeHost* h = Host("showFullScreenVideo")) h->showFullScreenVideo();
}

// Custom ads are accepted and ignored: nothing reaches the host or the log.
void KxAdAgentNativeAndroid::showCustomAd(const KxAdParame&) {}
void KxAdAgentNativeAndroid::hideCustomAd(int) {}
