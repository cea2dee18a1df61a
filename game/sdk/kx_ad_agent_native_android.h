#pragma once

#include <map>
#include <memory>

#include "game/sdk/kx_ad_agent.h"
#include "game/sdk/kx_ad_config.h"

class KxNativeHost;

// Android: every ad goes to the native host, which owns the ad networks. Banner and icon
// refresh and the automatic interstitial run on the services' timers.
class KxAdAgentNativeAndroid final : public AdAgent {
 public:
  std::map<int, KxAdConfig> adConfigs;
  int refreshBannerTimer = -1;  ///< KxTimer id, -1 when none
  int refreshIconTimer = -1;    ///< KxTimer id, -1 when none
  /// The host class, obtained by init().
  static inline std::shared_ptr<KxNativeHost> androidJavaClass;

  ~KxAdAgentNativeAndroid() override;
  void init() override;
  void showBannerAd(const KxAdParame& param) override;
  void hideBannerAd() override;
  void showIntersititialAd(const KxAdParame& param) override;
  void showReardVideo(const RewardVideoCallBack* callback) override;
  engine::GameObject* showNativeIcon(const KxAdParame& param) override;
  void hideNativeIcon() override;
  void showIntersititialVideoAd() override;
  void initAdConfig() override;
  void showCustomAd(const KxAdParame& param) override;
  void hideCustomAd(int location) override;

 private:
  // The host, or null with an error line naming the call that could not be made.
  static KxNativeHost* Host(const char* call);
  void ShowIconNow(const KxAdParame& param);
};
