#include "game/sdk/kx_ad_manager.h"

#include "game/sdk/kx_utils.h"

namespace {

// Off means off for the whole run: nothing is shown, nothing is asked of an agent.
bool Live() { return KxUtils::openAd; }

// Before the server-init event every switched-on ad request is refused.
AdAgent* ReadyAgent(const KxAdManager& m) {
  if (!KxUtils::checkCommonIsInit()) return nullptr;
  return m.adAgent.get();
}

class AbsentAdManager final : public KxAdManager {
 public:
  void showBannerAd(int) override {}
  void hideBannerAd() override {}
  void showIntersititialAd(int) override {}
  void showIntersitialVideoAd() override {}
  void showReardVideoAd(std::optional<RewardVideoCallBack>) override {}
  engine::GameObject* showNativeIconAd(const KxAdParame&) override { return nullptr; }
  void hideNativeIcon() override {}
  void showCustomAd(const KxAdParame&) override {}
  void hideCustomAd(int) override {}
};

}  // namespace

KxAdManager& KxAdManager::Absent() {
  static AbsentAdManager absent;
  return absent;
}

void KxAdManager::showBannerAd(int location) {
  if (!Live()) return;
  KxUtils::showLog("展示Banner广告 #location=" + std::to_string(location));
  if (AdAgent* a = ReadyAgent(*this)) a->showBannerAd(KxAdParame(location, false));
}

void KxAdManager::hideBannerAd() {
  if (!Live() || !KxUtils::commonIsInit) return;
  KxUtils::showLog("隐藏Banner广告");
  if (adAgent) adAgent->hideBannerAd();
}

void KxAdManager::showIntersititialAd(int location) {
  if (!Live()) return;
  KxUtils::showLog("展示插屏广告 #location=" + std::to_string(location));
  if (AdAgent* a = ReadyAgent(*this)) a->showIntersititialAd(KxAdParame(location, false));
}

void KxAdManager::showIntersitialVideoAd() {
  if (!Live()) return;
  KxUtils::showLog("展示插屏视频广告");
  if (AdAgent* a = ReadyAgent(*this)) a->showIntersititialVideoAd();
}

void KxAdManager::showReardVideoAd(std::optional<RewardVideoCallBack> callback) {
  if (!Live()) {
    // The player is never made to wait for a video that cannot exist.
    if (callback && callback->onSuccess) callback->onSuccess();
    return;
  }
  KxUtils::showLog("展示激励视频广告");
  if (!KxUtils::commonIsInit) {
    if (callback && callback->onFail) callback->onFail("激励视频加载失败！");
    return;
  }
  // A request without a callback leaves the pending one to receive the host's answer.
  if (callback) rewardVideoCallBackObj = callback;
  if (adAgent) adAgent->showReardVideo(callback ? &*callback : nullptr);
}

engine::GameObject* KxAdManager::showNativeIconAd(const KxAdParame& param) {
  if (!Live()) return nullptr;
  KxUtils::showLog("展示原生悬浮ICON广告");
  if (AdAgent* a = ReadyAgent(*this)) a->showNativeIcon(param);
  return nullptr;
}

void KxAdManager::hideNativeIcon() {
  if (!Live() || !KxUtils::commonIsInit) return;
  KxUtils::showLog("隐藏原生悬浮ICON广告");
  if (adAgent) adAgent->hideNativeIcon();
}

void KxAdManager::showCustomAd(const KxAdParame& param) {
  if (!Live()) return;
  if (AdAgent* a = ReadyAgent(*this)) {
    KxUtils::showLog("显示原生模版广告: " + std::to_string(param.location));
    a->showCustomAd(param);
  }
}

void KxAdManager::hideCustomAd(int location) {
  if (!Live() || !KxUtils::commonIsInit) return;
  KxUtils::showLog("隐藏原生模版广告: " + std::to_string(location));
  if (adAgent) adAgent->hideCustomAd(location);
}
