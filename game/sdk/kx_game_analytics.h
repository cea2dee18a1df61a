#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/sdk/kx_ad_config.h"
#include "game/sdk/kx_types.h"

// The optional details of one ad event.
class AdEventParameter {
 public:
  AdEventParameter() = default;
  explicit AdEventParameter(std::string adId_) : adId(std::move(adId_)) {}
  AdEventParameter(std::string adId_, int code_, std::string msg_)
      : code(code_), msg(std::move(msg_)), adId(std::move(adId_)) {}
  AdEventParameter(std::string adId_, int code_, std::string msg_, std::string tag_)
      : code(code_), msg(std::move(msg_)), tag(std::move(tag_)), adId(std::move(adId_)) {}

  static constexpr int kUnsetCode = -999;
  int code = kUnsetCode;
  std::string msg;
  std::string tag;
  std::string adId;

  /// {"adId", then "code", "msg", "tag" when set}.
  KxJson toJsonData() const;
};

// One ad event waiting for upload; its time is taken when it is made.
class EventAdInfo {
 public:
  EventAdInfo(VrAdType type, VrAdStatus status, std::optional<AdEventParameter> parameter = std::nullopt);
  KxJson toJsonData() const;
  /// The event back from its toJsonData() form (as stored across a restart), or none when
  /// the object is not one: the stored text is outside input like any file.
  static std::optional<EventAdInfo> FromJsonData(const KxJson& j);

  VrAdType type() const { return adType; }
  VrAdStatus status() const { return adStatus; }
  std::int64_t timeMs() const { return time; }

 private:
  VrAdType adType;
  VrAdStatus adStatus;
  std::optional<AdEventParameter> adEventParameter;
  std::int64_t time;
};

// One level report; its time is taken when it is made.
class EventLevelInfo {
 public:
  EventLevelInfo(int levelID, std::string levelStatus);
  KxJson toJsonData() const;

 private:
  std::string levelStatus;
  std::int64_t time;
  int levelID;
};

// What the reporting server answered, read with care: the answer is outside input.
struct KxServerAnswer {
  bool json = false;                 ///< the body is a JSON object
  std::optional<std::int64_t> code;  ///< "code", when an integer
  std::optional<int> uid;            ///< "data"."uid", when an integer that fits
  std::optional<KxJson> appData;     ///< "app_data", when an object
  bool ok() const { return code && *code == 0; }
};
KxServerAnswer ParseServerAnswer(std::string_view body);

// Level, custom-event and ad-event reports to the publisher, and the login. On the phone
// every report is a call on the native host; on the desktop they go over HTTP to the
// analytics base URL (MAIN_URL); in the editor they are only logged. While the services
// are off every call is silent. The game passes its own level numbering (see
// GlobalValuesManager's reported level number) and "对战：" as the game name of races.
class KxGameAnalytics {
 public:
  // Level of the last GameStart.
  static inline int cur_level = 0;
  // Ad events waiting for upload, oldest first, and whether an upload is in flight.
  static inline std::vector<EventAdInfo> eventAdList;
  static inline bool isProcessQueue = false;
  // A server that never takes the queue must not grow it without end: past this many
  // waiting events new ones are dropped (with a warning). The queue is written to the
  // preference store ("st_key_ad_events") whenever it changes and read back by the
  // switched-on start-up, so events a dead server never took go out after a restart.
  static constexpr size_t kMaxQueuedAdEvents = 256;

  static void GameStart(int level, std::string_view gameName = "");
  static void GameWin(int level, std::string_view gameName = "");
  static void GameFail(int level, std::string_view gameName = "");
  static void EventWithName(std::string_view name);
  static void EventWithNameAndstringValue(std::string_view name, std::string_view value);
  static void EventWithNameAndIntValue(std::string_view name, float value);
  static void EventWithNameAndJsonValue(std::string_view name, const KxJson& value);
  static void EventAd(VrAdType type, VrAdStatus status);
  static void EventAdWithObj(VrAdType type, VrAdStatus status, const AdEventParameter& parameter);

  /// Logs in to the reporting server for a user id (and possibly a newer configuration);
  /// `callback(ok, answer)` once the answer is in. The editor answers success at once
  /// without a request.
  static void login(std::function<void(bool ok, const std::string& text)> callback);
  /// The ad a level result brings: every "auto_video_interval"th level of the kind
  /// "auto_video_show_type" names shows the "auto_video_type" video, every other result an
  /// interstitial at KxAdLocation::Over. Nothing while the services are off.
  static void showGameOverAd(std::string_view levelStatus, int level);

  /// Whether reports leave the game: never in the editor, always on the phone, elsewhere
  /// once the application id and the base URL are known.
  static bool checkSwitch();
  /// Appends the parameters every request carries (the installation id is made and stored
  /// by the first request that needs it).
  static void getStaticParame(KxJson& data);
  /// POSTs {"data": JSON text of data} to url; `callback(transport ok, body or error)`.
  static void connect(const std::string& url, const KxJson& data,
                      std::function<void(bool ok, const std::string& text)> callback);
  /// The upload of the ad-event queue every 10 s, started by a successful login.
  static void startEventAdTask();
  static void processEventAdQueue();
  /// The stored queue back in memory, once a run (desktop only; the phone's host reports
  /// its own ads); a stored text that does not read as events is dropped with a warning.
  /// An event queued first restores it before it is added, so it cannot overwrite it.
  static void restoreEventAdQueue();
  /// The events of a stored queue text, at most kMaxQueuedAdEvents; entries that do not
  /// read are skipped, and a text that is not a JSON array gives none.
  static std::vector<EventAdInfo> ReadStoredAdQueue(std::string_view text);
  /// What an answer to the login and to an upload of the first `n` queued ad events does.
  static void OnLoginAnswer(bool ok, const std::string& text);
  static void OnEventAdAnswer(size_t n, bool ok, const std::string& text);

  // The analytics base URL: the run's setting (--sdk-server) when given, else the local
  // configuration's "other"."analytics_url"; always ends in "/", empty when neither is set.
  static std::string MAIN_URL();
  static std::string LOGIN_URL() { return MAIN_URL() + "as/login/v2"; }
  static std::string EVENT_AD_URL() { return MAIN_URL() + "ae/ad"; }
  static std::string EVENT_URL() { return MAIN_URL() + "ae/event"; }
  static std::string EVENT_LEVEL_URL() { return MAIN_URL() + "ae/glevel"; }
  static void SetMainUrlSetting(std::string_view url) { mainUrlSetting_ = std::string(url); }
  static void SetConfiguredMainUrl(std::string_view url) { mainUrlConfigured_ = std::string(url); }

  static void ResetStaticState();

 private:
  static inline std::string mainUrlSetting_;
  static inline std::string mainUrlConfigured_;
  static inline int adTaskTimer_ = 0;
  static inline bool adQueueRestored_ = false;
};
