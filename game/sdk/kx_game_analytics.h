#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/sdk/kx_types.h"

// Level and custom-event reports to the publisher. While the services are off every call
// is silent; the game passes its own level numbering (see GlobalValuesManager's reported
// level number) and "对战：" as the game name of races.
class KxGameAnalytics {
 public:
  // Level of the last GameStart.
  static inline int cur_level = 0;

  static void GameStart(int level, std::string_view gameName = "");
  static void GameWin(int level, std::string_view gameName = "");
  static void GameFail(int level, std::string_view gameName = "");
  static void EventWithName(std::string_view name);
  static void EventWithNameAndstringValue(std::string_view name, std::string_view value);
  static void EventWithNameAndIntValue(std::string_view name, float value);
  static void EventWithNameAndJsonValue(std::string_view name, const KxJson& value);

  /// Logs in to the reporting server for a user id (and possibly a newer configuration);
  /// `callback(ok, answer)`. The editor answers success at once without a request.
  static void login(std::function<void(bool ok, const std::string& text)> callback);
  /// The ad a level result brings: every "auto_video_interval"th level of the kind
  /// "auto_video_show_type" names shows the "auto_video_type" video, every other result an
  /// interstitial at KxAdLocation::Over. Nothing while the services are off.
  static void showGameOverAd(std::string_view levelStatus, int level);

  static void ResetStaticState();
};
