#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <memory>
#include <optional>

#include "engine/core/object.h"
#include "game/sdk/kx_ad_agent.h"
#include "game/sdk/kx_ad_config.h"
#include "game/sdk/kx_ad_parame.h"
#include "game/sdk/kx_types.h"

namespace engine {
class GameObject;
}

// Every ad the game asks for goes through here (KxUtils::adManager). While the services are
// switched off it is inert: nothing is shown and rewarded videos pay out at once, so the
// game plays the same with or without the publisher's services. Switched on it decides
// each request by its gates (services initialised, time since launch, interstitial
// spacing; the agent adds the per-location switches) and hands it to the platform's agent.
// Operations are virtual so that a test double can take its place.
class KxAdManager {
 public:
  /// An inert manager, with no agent.
  KxAdManager() = default;
  /// The manager a start-up makes: inert while the services are off, otherwise with the
  /// agent of the platform (the native host on Android, imitation ads elsewhere), its
  /// init() run.
  static std::shared_ptr<KxAdManager> Create();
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

  /// Builds the agent's per-location switches and starts the automatic interstitial; run
  /// once, at server init.
  void initAdConfig();
  /// The host's answer to a rewarded video, {"code", "msg"}: code 1 grants the pending
  /// reward, any other code fails it with the message. An answer that does not read, or
  /// one with no video pending (a repeat, a stray), is logged and changes nothing.
  void rewardVideoAdCallBack(std::string_view result);
  /// The host's show notifications: counts banners shown and keeps their height.
  void adShowListener(VrAdType type, VrAdStatus status, const KxJson& data);
  /// The mini-game build's banner-button rule; elsewhere it lifts the button and shows.
  void ShowMoveBtnBanner(int location, engine::GameObject* button);
  void moveBannerAdButton();
  /// Runs `action` at once: no build of this game has the mini-game loading-page ad.
  void showLoadPageWechatInterstitialAd(std::string_view id, const std::function<void()>& action);

  /// False before server init, and until "first_show_ad_time" seconds after launch.
  bool checkShowAdTime();
  /// False until "interstitial_show_interval_time" seconds after the last accepted
  /// interstitial; true takes the time as the new last one.
  bool checkInsertAdTime();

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
