#pragma once

#include <memory>
#include <string>

#include "game/sdk/kx_types.h"

// The publisher's application id, sent with every report.
class KxOtherConfig {
 public:
  std::string vr_app_id;
};

// Filled from the configuration the Android host hands over.
class KxNativeAndroidConfig {
 public:
  std::string appId;
  std::string version = "1.0.0";
  std::string channel = "1.0.0";
};

class KxDebugConfig {
 public:
  std::string appId;
  std::string version = "1.0.0";
  // The editor and desktop builds need nothing from the configuration here.
  bool init_config(const KxJson& data);
};

// The mini-game build's own object of the local file.
class KxWechatConfig {
 public:
  std::string appId;
  std::string version = "1.0.0";
  std::string reward_video_pos_id;
  KxJson bannerAdConfigs;
  KxJson intersitialAdConfigs;
  // False, with the operator-facing error line, at the first required key that is missing.
  bool init_config(const KxJson& data);
};

// Model of one platform object of the local file; only app_id is ever read.
class LocalConfigModel {
 public:
  std::string app_id;
  std::string package_name;
  std::string banner_id;
  std::string intersititial_id;
  std::string reward_video_id;
};

class LocalConfigJsonArryModel {
 public:
  LocalConfigModel wechat;
  LocalConfigModel test;
};

class KxCommonConfig {
 public:
  std::shared_ptr<KxWechatConfig> wechatConfig;
  std::shared_ptr<KxDebugConfig> debugConfig;
  std::shared_ptr<KxNativeAndroidConfig> androidConfig;
  std::shared_ptr<KxOtherConfig> otherConfig = std::make_shared<KxOtherConfig>();

  // Checks the active configuration object for the running platform and keeps what the
  // platform needs from it. A configuration that is missing or not an object fails.
  bool init_local_config(const KxJson& data);
};
