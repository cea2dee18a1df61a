/*
 * Answers the ad calls with widgets made by the KxUtils facade and reports each show as a success
 * or a failure. initAdConfig fills adConfigs, which then decides by location whether banners and
 * interstitials appear; icons are not checked against it. Banners and icons each keep one refresh
 * timer, replaced on every new show and cleared on hide and destruction.
 */
#include "game/sdk/kx_ad_agent_debug.h"

#include <fmt/format.h>

#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_timer.h"
#include "game/sdk/kx_utils.h"

namespace {

// Null while no facade exists, so callers check it; the show helpers then report a failed show.
KxUtils* Facade() { return KxUtils::instance.Get(); }

// The imitation ads stand in for a network's: each show is reported as one would be, a
// widget that could not be made (no "Canvas" in the scene) as a failed show.
void ReportShow(VrAdType type, engine::GameObject* shown) {
  KxGameAnalytics::EventAd(type, shown ? VrAdStatus::SHOW_SUCCESS : VrAdStatus::SHOW_FAIL);
}

// Used by the first show and by the refresh timer, so every refresh is reported as a show of its
// own.
void ShowBanner() {
  KxUtils* f = Facade();
  ReportShow(VrAdType::BANNER, f ? f->createNativeBanner() : nullptr);
}

void ShowIcon(const KxAdParame& param) {
  KxUtils* f = Facade();
  ReportShow(VrAdType::NATIVE_ICON, f ? f->createNativeIcon(param) : nullptr);
}

}  // namespace

KxAdAgentDebug::~KxAdAgentDebug() {
  if (refreshBannerTimer >= 0) KxTimer::ClearTimer(refreshBannerTimer);
  if (refreshIconTimer >= 0) KxTimer::ClearTimer(refreshIconTimer);
}

void KxAdAgentDebug::init() {}

void KxAdAgentDebug::initAdConfig() {
  const KxJson configs = KxUtils::getConfigJsonArryValue("ad_location_configs");
  adConfigs = ReadAdLocationConfigs(configs);
  // Without location entries the editor starts no automatic interstitial.
  if (configs.is_null() || (configs.is_string() && configs.get<std::string>().empty())) return;
  // The default of -1 leaves the automatic interstitial off. The value is read as a float, so a
  // fraction such as 0.5 still starts it.
  const float period = KxUtils::getConfigFloatValue("interval_time_show_cp", -1);
  if (period > 0) {
    KxTimer::SetInterval(
        period,
        [] {
          KxUtils::showLog("定时调用插屏广告！");
          // Going through the ad manager keeps the lambda free of any pointer to this agent.
          KxUtils::adManager->showIntersititialAd(99999);
        },
        -1);
  }
}

void KxAdAgentDebug::showBannerAd(const KxAdParame& param) {
  const KxAdConfig& cfg = AdConfigFor(adConfigs, param.location);
  KxUtils::showLog("当前位置服务器Banner的配置：" + cfg.ToString());
  if (!cfg.show_banner_ad) {
    KxUtils::showLog("当前位置不显示Banner！");
    // A location without a banner also takes down the one left by an earlier location, along with
    // its timer.
    hideBannerAd();
    return;
  }
  ShowBanner();
  if (refreshBannerTimer >= 0) KxTimer::ClearTimer(refreshBannerTimer);
  // Reset before the period is read, so with no positive period the id says that no timer runs and
  // the banner is shown just once.
  refreshBannerTimer = -1;
  const int period = KxUtils::getConfigIntValue("banner_refresh_time", -1);
  KxUtils::showLog(fmt::format("服务器Banner 配置：#refreshBannerTime:{}", period));
  if (period > 0) {
    refreshBannerTimer = KxTimer::SetInterval(
        static_cast<float>(period),
        [period] {
          KxUtils::showLog(fmt::format("定时{}秒刷新Banner！", period));
          ShowBanner();
        },
        -1);
  }
}

void KxAdAgentDebug::hideBannerAd() {
  // The timer has to stop too, or its next tick would create the banner again.
  if (refreshBannerTimer >= 0) KxTimer::ClearTimer(refreshBannerTimer);
  refreshBannerTimer = -1;
  if (KxUtils* f = Facade()) f->destroyBanner();
}

void KxAdAgentDebug::showIntersititialAd(const KxAdParame& param) {
  const KxAdConfig& cfg = AdConfigFor(adConfigs, param.location);
  KxUtils::showLog("当前位置服务器插屏的配置：" + cfg.ToString());
  if (!cfg.show_intersitial_ad) {
    KxUtils::showLog("当前位置不显示插屏！");
    return;
  }
  KxUtils* f = Facade();
  ReportShow(VrAdType::INTERSTITIAL, f ? f->createNativeIntersitial() : nullptr);
}

void KxAdAgentDebug::showReardVideo(const RewardVideoCallBack* callback) {
  // The reward is granted before this call returns; a null callback or an empty onSuccess is
  // skipped.
  if (callback && callback->onSuccess) callback->onSuccess();
}

engine::GameObject* KxAdAgentDebug::showNativeIcon(const KxAdParame& param) {
  ShowIcon(param);
  if (refreshIconTimer >= 0) KxTimer::ClearTimer(refreshIconTimer);
  refreshIconTimer = -1;
  int period = KxUtils::getConfigIntValue("native_icon_refresh_time", 15);
  KxUtils::showLog(fmt::format("服务器原生悬浮ICON 配置：#icon_jump_native={}", period));
  // Periods up to 3 are replaced, not clamped: 3 becomes 15, while 4 stays 4. An icon therefore
  // always gets a refresh timer, unlike a banner.
  if (period <= 3) {
    KxUtils::showLog("悬浮ICON必须大于3秒，当前默认为15秒刷新");
    period = 15;
  }
  refreshIconTimer = KxTimer::SetInterval(
      static_cast<float>(period),
      [period, param] {
        KxUtils::showLog(fmt::format("定时{}秒刷新ICON！", period));
        ShowIcon(param);
      },
      -1);
  // The widget is held by the facade and removed through destroyNativeIcon, so callers get no
  // object from here.
  return nullptr;
}

void KxAdAgentDebug::hideNativeIcon() {
  if (refreshIconTimer >= 0) KxTimer::ClearTimer(refreshIconTimer);
  refreshIconTimer = -1;
  if (KxUtils* f = Facade()) f->destroyNativeIcon();
}

void KxAdAgentDebug::showIntersititialVideoAd() {}
void KxAdAgentDebug::showCustomAd(const KxAdParame&) {}
void KxAdAgentDebug::hideCustomAd(int) {}
