#pragma once

#include "game/sdk/kx_ad_parame.h"
#include "game/sdk/kx_types.h"

namespace engine {
class GameObject;
}

// The platform side of the ads: the native host on Android, imitation ads in the editor.
// The ad manager owns one while the services are switched on, none while they are off.
class AdAgent {
 public:
  virtual ~AdAgent() = default;
  virtual void init() = 0;
  virtual void showBannerAd(const KxAdParame& param) = 0;
  virtual void hideBannerAd() = 0;
  virtual void showIntersititialAd(const KxAdParame& param) = 0;
  virtual void showReardVideo(const RewardVideoCallBack* callback) = 0;
  virtual engine::GameObject* showNativeIcon(const KxAdParame& param) = 0;
  virtual void hideNativeIcon() = 0;
  virtual void showIntersititialVideoAd() = 0;
  virtual void initAdConfig() = 0;
  virtual void showCustomAd(const KxAdParame& param) = 0;
  virtual void hideCustomAd(int location) = 0;
};
