#pragma once

#include <chrono>
#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/sdk/kx_ad_manager.h"
#include "game/sdk/kx_ad_parame.h"
#include "game/sdk/kx_common_config.h"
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

  static void showMsg(std::string_view text);
  static void showPrivacyWidget(const KxAdParame& param);
  static void showMoreGamesWidget(const KxAdParame& param);

  // The active configuration object of the local file "KxConfig/configs" for this build,
  // or null (with an error line) when the file is missing, unreadable or lacks
  // "other"."vr_app_id". Records the application id in config->otherConfig.
  static KxJson loadConfig();

  // Every static back to its initial value, the run settings and PlatUtils included.
  static void ResetStaticState();

 protected:
  void Awake() override;

 private:
  void StartSwitchedOn();

  static inline bool openAdSetting_ = false;
};
