#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/sdk/host/kx_native_host.h"

namespace engine {
class GameObject;
class RectTransform;
class Text;
}  // namespace engine

class AndroidSimHost;

// What the phone's screen shows of the host, drawn over the game on the persistent object
// "AndroidSimHost": a banner across the top ("Banner"), an icon ad ("Icon"), and the full-screen ads and
// pages ("Interstitial", "RewardVideo", "FullScreenVideo", "Page"), each closed by its
// "BtnClose". While a full-screen one is up game time stands still (time scale 0, put
// back when the last one closes); the video countdown runs on the unscaled clock.
class AndroidSimOverlay final : public engine::Component {
 public:
  /// Seconds a video runs before its reward is earned.
  static constexpr float kVideoSeconds = 5.0f;
  /// The answer's code for a video closed before its end (1 is granted).
  static constexpr int kCodeClosedEarly = 0;

  void ShowBanner();
  void HideBanner();
  void ShowInterstitial();
  void ShowIcon(float left, float top, float right, float bottom, float scale);
  void HideIcon();
  /// False when a video is already up (the host's one answer is still to come).
  bool ShowVideo(bool rewarded);
  void ShowPage(const char* titleKey);

  bool bannerShown() const;
  bool iconShown() const;
  bool videoShown() const;
  /// Seconds left of the video up, 0 when it has run out or none is up.
  float videoRemaining() const { return videoRemaining_; }
  /// Full-screen ads and pages up.
  int fullScreenCount() const;

  /// Where a rewarded video's answer goes ({"code","msg"} text).
  std::function<void(const std::string& answer)> sendAnswer;

 protected:
  void Update() override;
  void LateUpdate() override;

 private:
  engine::GameObject* Replace(engine::Ref<engine::GameObject>& slot, const char* name);
  void Close(engine::Ref<engine::GameObject>& slot);
  void FreezeGameTime();
  void CloseVideo();

  engine::Ref<engine::GameObject> banner_, icon_, interstitial_, video_, page_;
  engine::Ref<engine::Text> countdown_;
  engine::Ref<engine::RectTransform> progress_;
  bool videoRewarded_ = false;
  float videoRemaining_ = 0.0f;
  int shownSeconds_ = -1;
  int variant_ = 0;
  bool frozen_ = false;
  float savedTimeScale_ = 1.0f;
  std::optional<std::string> pendingAnswer_;
  std::int64_t answerFrame_ = 0;
};

// The phone's host class, living in the desktop process (--platform android-sim): the
// configuration comes from a file, ads show as overlays, a rewarded video is answered a
// frame after it closes through "rewardVideoAdCallBack" on the facade's object "KxUtils",
// vibration rumbles the game controller, and reports are written to the log (lines
// starting "[AndroidSim]") and the trace (event "sdk_host").
class AndroidSimHost final : public KxNativeHost, public std::enable_shared_from_this<AndroidSimHost> {
 public:
  /// The text resource read when no file is set.
  static constexpr const char* kConfigResource = "KxConfig/android_host";
  /// The object the answers are addressed to.
  static constexpr const char* kFacadeObject = "KxUtils";
  /// Milliseconds of rumble for the short and long vibration.
  static constexpr int kShortVibrateMs = 60;
  static constexpr int kLongVibrateMs = 400;

  /// The file "getLocalConfig" answers with (--sdk-config); empty: the resource.
  static void SetConfigFile(std::string path);

  std::string getLocalConfig() override;
  void showBanner(const std::string& adParameJson) override;
  void hideBanner(const std::string& unused) override;
  void showInterstitial() override;
  void showFullScreenVideo() override;
  void showVideo() override;
  void showNativeIcon(const std::string& adParameJson) override;
  void hideNativeIcon() override;
  void eventLevel(int level, const std::string& status, const std::optional<std::string>& gameName) override;
  void eventWithName(const std::string& name) override;
  void eventWithNameAndstringValue(const std::string& name, const std::string& value) override;
  void eventWithNameAndIntValue(const std::string& name, float value) override;
  void eventWithNameAndJsonValue(const std::string& name, const std::string& json) override;
  void vibrateShort() override;
  void vibrateLong() override;
  void gameExit() override;
  void showNativeMoreGame() override;
  void showPrivacyAgreement() override;
  void showRealNameAuthPanel(const std::string& unused) override;
  void jumpToHp() override;

  /// The overlay of the current runtime, made on first use; null without a runtime.
  AndroidSimOverlay* overlay();

 private:
  static inline std::string configFile_;
  engine::Ref<AndroidSimOverlay> overlay_;
};
