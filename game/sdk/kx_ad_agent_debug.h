#pragma once

#include <map>

#include "game/sdk/kx_ad_agent.h"
#include "game/sdk/kx_ad_config.h"

// The editor and other builds without the native host: banners, interstitials and icons
// are imitation widgets drawn by the facade, rewarded videos are granted at once.
class KxAdAgentDebug final : public AdAgent {
 public:
  std::map<int, KxAdConfig> adConfigs;
  int refreshBannerTimer = -1;  ///< KxTimer id, -1 when none
  int refreshIconTimer = -1;    ///< KxTimer id, -1 when none

  ~KxAdAgentDebug() override;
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
};
