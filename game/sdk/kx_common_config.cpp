/*
 * Reads the SDK's local configuration into the holder for the platform the program runs on.
 * init_local_config creates one holder per call, for the mini-game, Android or debug case, and
 * leaves the others as they were. The mini-game path requires its full set of keys, the Android
 * path takes whichever are present, and the debug path accepts any object.
 */
#include "game/sdk/kx_common_config.h"

#include "engine/core/log.h"
#include "game/sdk/kx_utils.h"
#include "game/sdk/plat_utils.h"

namespace {

// Numbers and booleans stand in for text here as they do in the getters.
std::string TextOf(const KxJson& v) {
  // The number 12 becomes "12". The replace handler substitutes invalid UTF-8, where the default
  // one would throw.
  return v.is_string() ? v.get<std::string>() : v.dump(-1, ' ', false, KxJson::error_handler_t::replace);
}

}  // namespace

bool KxDebugConfig::init_config(const KxJson&) { return true; }

bool KxWechatConfig::init_config(const KxJson& data) {
  // Every key is checked before any field is written, since operator[] on a const object must not
  // be given a missing key.
  for (const char* key : {"app_id", "banner_configs", "version", "reward_video_pos_id", "interstitial_configs"}) {
    if (!data.contains(key)) {
      engine::Log::Error(std::string("本地配置数据不包含‘") + key + "’字段，联系运营获取并配置");
      return false;
    }
  }
  appId = TextOf(data["app_id"]);
  bannerAdConfigs = data["banner_configs"];
  version = TextOf(data["version"]);
  reward_video_pos_id = TextOf(data["reward_video_pos_id"]);
  intersitialAdConfigs = data["interstitial_configs"];
  return true;
}

bool KxCommonConfig::init_local_config(const KxJson& data) {
  // Anything but an object would make every later key lookup meaningless.
  if (!data.is_object()) {
    KxUtils::showLog("本地配置为空，验证失败！", KxLogType::Error);
    return false;
  }
  if (PlatUtils::isWechat) {
    wechatConfig = std::make_shared<KxWechatConfig>();
    return wechatConfig->init_config(data);
  }
  if (PlatUtils::isAndroid()) {
    androidConfig = std::make_shared<KxNativeAndroidConfig>();
    if (data.contains("app_id")) androidConfig->appId = TextOf(data["app_id"]);
    if (data.contains("version")) androidConfig->version = TextOf(data["version"]);
    if (data.contains("channel")) {
      androidConfig->channel = TextOf(data["channel"]);
      PlatUtils::native_channel = androidConfig->channel;
    }
    return true;
  }
  debugConfig = std::make_shared<KxDebugConfig>();
  return debugConfig->init_config(data);
}
