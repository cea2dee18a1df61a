#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

// JSON as the services read and write it: key order is kept, so logged and sent texts
// read back in the order the configuration was written.
using KxJson = nlohmann::ordered_json;

enum class KxLogType { Info = 0, Warn = 1, Error = 2 };

// Ad placements; the automatic interstitial uses 99999, outside this list.
struct KxAdLocation {
  static constexpr int None = 0;
  static constexpr int Home = 1;
  static constexpr int Level = 2;
  static constexpr int Skin = 3;
  static constexpr int Game = 4;
  static constexpr int Pause = 5;
  static constexpr int Over = 6;
};

// Status words of the level reports, as the reporting server expects them.
struct LevelStatus {
  static inline const std::string GameStart = "start";
  static inline const std::string GameWin = "complete";
  static inline const std::string GameFail = "fail";
  static inline const std::string GameSkip = "skip";
};

// What a rewarded offer does once the video has been watched, or could not be.
class RewardVideoCallBack {
 public:
  RewardVideoCallBack() = default;
  RewardVideoCallBack(std::function<void()> success, std::function<void(const std::string&)> fail)
      : onSuccess(std::move(success)), onFail(std::move(fail)) {}

  std::function<void()> onSuccess;
  std::function<void(const std::string& message)> onFail;
};
