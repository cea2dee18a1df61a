#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/sdk/kx_ad_manager.h"
#include "game/sdk/kx_ad_parame.h"
#include "game/sdk/kx_common_config.h"
#include "game/sdk/kx_http_request.h"
#include "game/sdk/kx_tool.h"
#include "game/sdk/kx_types.h"

namespace engine {
class GameObject;
}

// The publisher services' single entry point: one component on a persistent object of the
// start-up scene, and the static state and calls the rest of the game uses. The master
// switch is read once, when the component is created; with it off every call answers as a
// switched-off service does for the rest of the run.
class KxUtils : public engine::Component {
 public:
  KxUtils();

  // Master switch; starts from the run's setting (--sdk), as the editor value would.
  bool OpenAD = false;
  // Report-test switch; forces the services' log on.
  bool Shangbao = false;

  static inline bool openAd = false;
  static inline bool shangbaoTest = false;
  static inline bool directShowLog = false;
  static inline engine::Ref<KxUtils> instance;
  static inline KxAdManagerHandle adManager;
  static inline std::shared_ptr<KxTool> kxTool;
  static inline const std::string version = "1.0.8";
  static inline KxJson configJsonData;
  static inline bool show_log_to_console = false;
  static inline std::int64_t luanch_time = 0;
  static inline bool commonIsInit = false;
  static inline std::vector<std::function<void()>> serverInitEvents;
  static inline std::shared_ptr<KxCommonConfig> config;

  // The value OpenAD takes in every facade created from now on.
  static void SetOpenADSetting(bool on) { openAdSetting_ = on; }
  static bool OpenADSetting() { return openAdSetting_; }

  // Configuration values. While the services are off, or the key is missing, the caller's
  // default comes back; a value that does not read as the asked type does too.
  static std::string getConfigStrValue(std::string_view key, std::string_view defaultValue = "");
  static int getConfigIntValue(std::string_view key, int defaultValue = -1);
  static float getConfigFloatValue(std::string_view key, float defaultValue = -1);
  static bool getConfigBooleanValue(std::string_view key, bool defaultValue = false);
  // A null value when off or missing.
  static KxJson getConfigJsonArryValue(std::string_view key);
  static bool checkConfigHashKey(std::string_view key);

  static void showLog(std::string_view message, KxLogType level = KxLogType::Info);
  template <class J>
  requires std::same_as<J, KxJson>
  static void showLog(const J& message, KxLogType level = KxLogType::Info) {
    showLog(std::string_view(message.dump()), level);
  }
  template <class T>
  requires requires(const T& t) {
    { t.ToString() } -> std::convertible_to<std::string>;
  }
  static void showLog(const T& message, KxLogType level = KxLogType::Info) {
    showLog(std::string_view(message.ToString()), level);
  }

  static void registerServerInitEvent(std::function<void()> action);
  static void emitServerInit();
  static bool checkCommonIsInit();

  // Unix epoch milliseconds (UTC).
  static std::int64_t ConvertDateTimeToLong();
  static std::int64_t ConvertDateTimeToLong(std::chrono::system_clock::time_point t);
  // 32 lowercase hexadecimal digits, no hyphens.
  static std::string agenerteUUID();

  // Puts a widget on its parent (the "Canvas" object when the record names none) by the
  // record's margins and scale; top wins over bottom, left over right.
  static void setNodeTransform(engine::GameObject* widget, KxAdParame& param);

  // A toast: the text on a dark strip across the middle of the "Canvas" object for three
  // real seconds, fading at the end. Nothing while the services are off or without a canvas.
  static void showMsg(std::string_view text);
  // The privacy and more-games widgets (kx_widgets.h): shown only once initialised and
  // when the server configuration allows them ("is_privacy", "is_more_game"); at most one
  // of each, a new one replacing the last.
  static void showPrivacyWidget(const KxAdParame& param);
  static void hidePrivacyWidget();
  static bool isShowPrivacyWidget();
  static void showMoreGamesWidget(const KxAdParame& param);
  static void hideMoreGamesWidget();
  static bool isShowMoreGamesWidget();
  // Opening another game is only logged in this build.
  static void goMiniGame(std::string_view gameId);
  engine::TemplatePtr privacyWidgetPrefabs;
  engine::TemplatePtr moreGamesWidgetPrefabs;
  static inline engine::Ref<engine::GameObject> _privacyWidget;
  static inline engine::Ref<engine::GameObject> _moreGamesWidget;
  // The cross-promotion icon (RecommentIcon) where a panel asks for it, when the
  // configuration's "is_cross_promotion" allows; it opens "cross_promotion_game_id".
  static void showCrossPromotionWidget(const KxAdParame& param);
  static void hideCrossPromotionWidget();
  static inline engine::Ref<engine::GameObject> _crossPromotionWidget;

  // HTTP for the services (KxHttpRequest): started at once, answered from a later frame.
  static void sendGetRequest(std::string_view url, std::optional<HttpRequestCallBack> callback);
  static void sendPostRequest(std::string_view url, const KxHttpRequest::Form& form,
                              std::optional<HttpRequestCallBack> callback);

  // A file read in place of the resource "KxConfig/configs" outside the phone (--sdk-config).
  static void SetLocalConfigFile(std::string path) { localConfigFile_ = std::move(path); }

  // The active configuration object of the local file "KxConfig/configs" for this build,
  // or null (with an error line) when the file is missing, unreadable or lacks
  // "other"."vr_app_id". Records the application id in config->otherConfig, and takes the
  // analytics base URL ("other"."analytics_url") and the cipher settings (the root's
  // "cipher" object: "password", "iv", "salt") when present; neither reaches the log.
  static KxJson loadConfig();

  // Platform features through the platform tool; nothing while the services are off or
  // before a tool exists.
  static void vibrate(VibrateType type = VibrateType::Short);
  static void exitGame();
  // On Android unless the server configures "kx_game_real_name" below 0.
  static void showKxRealNameAuthPanel();
  // The publisher's home page (Android host only); this one asks even with the services off.
  static void jumpToHp();
  // What the privacy and more-games widgets open when clicked.
  static void jumpPravicy();
  static void jumpMoreGame();

  // The host's rewarded-video answer ({"code","msg"}), addressed to this object by name.
  void rewardVideoAdCallBack(std::string_view result);
  // Host notifications the game does not use.
  void KyxEventAd(std::string_view) {}
  void KyxEventAdWithObj(std::string_view) {}
  static void showKyxBannerAd(int) {}
  static void showKyxIntersititialAd(int) {}
  static void hideKyxBannerAd() {}
  static void showKyxCustomAd(std::string_view) {}
  static void hideKyxCustomAd(int) {}

  // The editor's imitation ads (KxAdAgentDebug): at most one of each, on "Canvas".
  engine::TemplatePtr nativeBannerAdPrefabs;
  engine::TemplatePtr nativeIntersitialAdPrefabs;
  engine::TemplatePtr nativeIconAdPrefabs;
  engine::Ref<engine::GameObject> _nativeBannerAd;
  engine::Ref<engine::GameObject> _nativeIntersitialAd;
  engine::Ref<engine::GameObject> _nativeIconAd;
  engine::GameObject* createNativeBanner();
  void destroyBanner();
  engine::GameObject* createNativeIntersitial();
  engine::GameObject* createNativeIcon(const KxAdParame& param);
  void destroyNativeIcon();

  // The clock ConvertDateTimeToLong() reads (Unix epoch milliseconds); null: the system
  // clock. Tests set one to stand at a chosen time after launch.
  static void SetClock(std::function<std::int64_t()> clock) { clock_ = std::move(clock); }

  // Every static back to its initial value, the run settings and PlatUtils included.
  static void ResetStaticState();

 protected:
  void Awake() override;

 private:
  void StartSwitchedOn();

  static inline bool openAdSetting_ = false;
  static inline std::string localConfigFile_;
  static inline std::function<std::int64_t()> clock_;
};
