#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/sdk/kx_types.h"

// Ad kinds as the host names them in its show notifications.
enum class VrAdType {
  BANNER = 1,
  INTERSTITIAL = 2,
  REWARD_VIDEO = 3,
  SPLASH = 4,
  NATIVE_BANNER = 5,
  NATIVE_INTERSTITIAL = 6,
  NATIVE_ICON = 7,
  INTERSTITIAL_VIDEO = 8,
  NATIVE = 9,
  NATIVE_TEMPLATE = 10,
  NATIVE_SPLASH = 11,
  NATIVE_TEMPLATE_SPLASH = 12,
  NATIVE_TEMPLATE_INTERSTITIAL = 13,
  NATIVE_TEMPLATE_BANNER = 14,
};

// What happened to an ad; 8 and 9 are not assigned.
enum class VrAdStatus {
  REQUEST = 0,
  REQUEST_SUCCESS = 1,
  REQUEST_FAIL = 2,
  SHOW_SUCCESS = 3,
  SHOW_FAIL = 4,
  CLICK = 5,
  REWARD_SUCCESS = 6,
  REWARD_FAIL = 7,
  AD_ID_REQUEST = 10,
  AD_ID_REQUEST_SUCCESS = 11,
  AD_ID_REQUEST_FAIL = 12,
};

// The server's banner and interstitial switches for one ad location; a location without an
// entry shows both.
class KxAdConfig {
 public:
  int location = -1;
  bool show_banner_ad = true;
  bool show_intersitial_ad = true;

  // "#location=4 #show_banner_ad=True #show_intersitial_ad=False"
  std::string ToString() const;
};

// Reads "ad_location_configs" into a map by location. Entries are taken in order; the
// first one that lacks a key, holds a value that does not read, or repeats a location
// ends the map there (what came before it stays), with a warning naming it.
std::map<int, KxAdConfig> ReadAdLocationConfigs(const KxJson& configs);
// The switches for a location: its entry, or both on (location -1 in the log line).
const KxAdConfig& AdConfigFor(const std::map<int, KxAdConfig>& configs, int location);

// The host's answer to a rewarded video: {"code": integer, "msg": text}.
struct RewardVideoAnswer {
  int code = 0;
  std::string msg;
};
// Null, with the reason in `problem`, for an answer that is not a JSON object, lacks an
// integer "code", or has a "msg" that is not text. A missing "msg" reads as "".
std::optional<RewardVideoAnswer> ParseRewardVideoAnswer(std::string_view text, std::string* problem = nullptr);
