#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "engine/core/object.h"
#include "game/sdk/kx_ad_agent.h"
#include "game/sdk/kx_ad_parame.h"
#include "game/sdk/kx_types.h"

namespace engine {
class GameObject;
}

// Every ad the game asks for goes through here (KxUtils::adManager). While the services are
// switched off it is inert: nothing is shown and rewarded videos pay out at once, so the
// game plays the same with or without the publisher's services. Operations are virtual so
// that the switched-on manager, or a test double, can take the inert one's place.
class KxAdManager {
 public:
  KxAdManager() = default;
  virtual ~KxAdManager() = default;
  KxAdManager(const KxAdManager&) = delete;
  KxAdManager& operator=(const KxAdManager&) = delete;

  std::optional<RewardVideoCallBack> rewardVideoCallBackObj;
  std::shared_ptr<AdAgent> adAgent;
  int bannerShowCount = 0;
  int interstitialShowCount = 0;
  int rewardVideoShowCount = 0;
  float bannerHeight = 315;
  std::int64_t _insertLastShowTime = 0;
  int moveBtnBannerShowCount = 0;
  int moveBtnBannerRequestCount = 0;
  bool isMoveBtnBanner = false;
  engine::Ref<engine::GameObject> moveButton;

  virtual void showBannerAd(int location = 0);
  virtual void hideBannerAd();
  virtual void showIntersititialAd(int location);
  virtual void showIntersitialVideoAd();
  // Off: the reward is granted before this returns. Without a callback nothing happens.
  virtual void showReardVideoAd(std::optional<RewardVideoCallBack> callback = std::nullopt);
  // Always none: icons are drawn by the host or the agent, never handed to the game.
  virtual engine::GameObject* showNativeIconAd(const KxAdParame& param);
  virtual void hideNativeIcon();
  virtual void showCustomAd(const KxAdParame& param);
  virtual void hideCustomAd(int location);

  // Stands in while no manager exists (a switched-on start-up that failed): it refuses
  // everything, rewarded videos included, as a missing manager does.
  static KxAdManager& Absent();
};

// KxUtils::adManager. Reaching through an empty one lands on KxAdManager::Absent(), so a
// call made before or without a manager does nothing instead of crashing the game.
class KxAdManagerHandle {
 public:
  KxAdManagerHandle() = default;
  KxAdManagerHandle(std::shared_ptr<KxAdManager> m) : manager_(std::move(m)) {}
  KxAdManagerHandle& operator=(std::shared_ptr<KxAdManager> m) {
    manager_ = std::move(m);
    return *this;
  }

  KxAdManager* operator->() const { return manager_ ? manager_.get() : &KxAdManager::Absent(); }
  KxAdManager& operator*() const { return *operator->(); }
  explicit operator bool() const { return manager_ != nullptr; }
  KxAdManager* get() const { return manager_.get(); }
  void reset() { manager_.reset(); }

 private:
  std::shared_ptr<KxAdManager> manager_;
};
