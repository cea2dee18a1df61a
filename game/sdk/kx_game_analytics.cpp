/*
 * Reports level results, custom events and ad events for analytics, through the native host on
 * Android and by HTTP posts elsewhere. Level and custom reports go out at once, while ad events
 * collect in eventAdList, which is mirrored to the preference store and uploaded in batches by a
 * timer that a successful login starts. getStaticParame adds the identity fields to a request and
 * connect posts it. isProcessQueue keeps a single batch in flight, and an accepted answer removes
 * that batch from the front of the list.
 */
#include "game/sdk/kx_game_analytics.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <optional>

#include "engine/platform/json_text.h"
#include "game/sdk/android_java_class_helper.h"
#include "game/sdk/kx_constant.h"
#include "game/sdk/kx_http_request.h"
#include "game/sdk/kx_local_storage.h"
#include "game/sdk/kx_timer.h"
#include "game/sdk/kx_utils.h"
#include "game/sdk/plat_utils.h"

namespace {

constexpr std::string_view kTag = "[VrAnalytics] --- ";

void AnalyticsLog(const std::string& message) { KxUtils::showLog(std::string(kTag) + message); }

// Compact one-line JSON. Event names and values come from callers, so invalid UTF-8 is replaced
// here instead of raising an exception in the middle of a report.
std::string JsonText(const KxJson& j) { return j.dump(-1, ' ', false, KxJson::error_handler_t::replace); }

// "GameStart #level=5" for solo levels, "GameStart 游戏名: 对战：, 关卡数：5" for races.
void LogLevelReport(std::string_view what, int level, std::string_view gameName) {
  if (gameName.empty()) {
    KxUtils::showLog(fmt::format("{} #level={}", what, level));
  } else {
    KxUtils::showLog(fmt::format("{} 游戏名: {}, 关卡数：{}", what, gameName, level));
  }
}

// Null has two meanings: silently, that this is not Android, and with an error line, that the host
// object is absent. Callers test the pointer before use.
KxNativeHost* ReportHost() {
  if (!PlatUtils::isAndroid()) return nullptr;
  KxNativeHost* h = AndroidJavaClassHelper::Instance().get();
  if (!h) KxUtils::showLog("erro JNI类没有找到！ #msg=无法上报", KxLogType::Error);
  return h;
}

// Empty when the configuration or its otherConfig is absent; checkSwitch and login both take empty
// as "do not send".
std::string AppId() { return KxUtils::config && KxUtils::config->otherConfig ? KxUtils::config->otherConfig->vr_app_id : ""; }

void ReportLevel(int level, const std::string& status, std::string_view gameName) {
  if (!KxGameAnalytics::checkSwitch()) return;
  if (PlatUtils::isAndroid()) {
    if (KxNativeHost* h = ReportHost()) {
      // An empty game name marks a solo level and reaches the host as no value at all. The HTTP
      // record below carries only level, status and time.
      h->eventLevel(level, status, gameName.empty() ? std::nullopt : std::optional<std::string>(gameName));
    }
    return;
  }
  KxJson data = EventLevelInfo(level, status).toJsonData();
  KxGameAnalytics::getStaticParame(data);
  KxGameAnalytics::connect(KxGameAnalytics::EVENT_LEVEL_URL(), data, [](bool ok, const std::string& text) {
    AnalyticsLog((ok ? "上报关卡事件成功:" : "上报关卡事件失败:") + KxHttpRequest::LogExcerpt(text));
  });
}

// The custom-event request: event_value is added only for the valued kinds.
void PostCustomEvent(std::string_view name, const std::optional<KxJson>& value, int valueType) {
  KxJson data = KxJson::object();
  data["event_key"] = std::string(name);
  data["event_type"] = 2;
  if (value) data["event_value"] = *value;
  data["event_value_type"] = valueType;
  KxGameAnalytics::getStaticParame(data);
  KxGameAnalytics::connect(KxGameAnalytics::EVENT_URL(), data, [](bool ok, const std::string& text) {
    AnalyticsLog((ok ? "上报自定义事件成功:" : "上报自定义事件失败:") + KxHttpRequest::LogExcerpt(text));
  });
}

std::optional<int> LevelStatusNumber(std::string_view status) {
  if (status == LevelStatus::GameStart) return 1;
  if (status == LevelStatus::GameWin) return 2;
  if (status == LevelStatus::GameFail) return 3;
  if (status == LevelStatus::GameSkip) return 4;
  // An unknown status has no number, and EventLevelInfo::toJsonData then leaves the "status" key
  // out.
  return std::nullopt;
}

// The queue as it stands, in the preference store, so that a restart does not lose it.
void SaveAdQueue() {
  KxJson events = KxJson::array();
  for (const EventAdInfo& e : KxGameAnalytics::eventAdList) events.push_back(e.toJsonData());
  KXLocalStorage::setStringItem(KxConstant::ST_KEY_AD_EVENTS, JsonText(events));
}

void QueueAdEvent(EventAdInfo info) {
  if (!KxUtils::openAd || !KxGameAnalytics::checkSwitch()) return;
  // The phone's host shows the ads and reports them itself; nothing would ever upload a
  // queue there (the upload follows an HTTP login), so it is not kept.
  if (PlatUtils::isAndroid()) return;
  // Must come before the size test and the push. Stored events count towards the limit and belong
  // ahead of this one, and saving without having read them would overwrite them.
  KxGameAnalytics::restoreEventAdQueue();
  if (KxGameAnalytics::eventAdList.size() >= KxGameAnalytics::kMaxQueuedAdEvents) {
    // The oldest entries may be in flight; the newest is the one that can go.
    AnalyticsLog(fmt::format("广告事件队列已满，丢弃新事件 #length={}", KxGameAnalytics::eventAdList.size()));
    return;
  }
  AnalyticsLog(fmt::format("广告事件入队：#type={} #status={}", static_cast<int>(info.type()),
                           static_cast<int>(info.status())));
  KxGameAnalytics::eventAdList.push_back(std::move(info));
  SaveAdQueue();
}

// Accepts integers from 0 to 1000 and gives no value for anything else, including a missing key.
std::optional<int> SmallInt(const KxJson& j, std::string_view key) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_number_integer()) return std::nullopt;
  // An unsigned value beyond the signed range could turn negative in a plain conversion. It is
  // capped at 1 << 20 first, which is still above 1000 and so is refused below.
  const auto v = it->is_number_unsigned() ? static_cast<std::int64_t>(std::min<std::uint64_t>(it->get<std::uint64_t>(), 1u << 20))
                                          : it->get<std::int64_t>();
  if (v < 0 || v > 1000) return std::nullopt;
  return static_cast<int>(v);
}

// Unlike a getter with a default, this does not convert: a number under the key counts as no text.
std::optional<std::string> TextOf(const KxJson& j, std::string_view key) {
  const auto it = j.find(key);
  if (it == j.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

}  // namespace

// --- Records --------------------------------------------------------------------------------

KxJson AdEventParameter::toJsonData() const {
  KxJson j = KxJson::object();
  // Written even when empty, because FromJsonData refuses an ad_info object without an adId
  // string. The optional fields below are left out when unset.
  j["adId"] = adId;
  if (code != kUnsetCode) j["code"] = code;
  if (!msg.empty()) j["msg"] = msg;
  if (!tag.empty()) j["tag"] = tag;
  return j;
}

// The time is taken at construction, so an event that waits in the queue still reports when it
// happened, not when it was uploaded.
EventAdInfo::EventAdInfo(VrAdType type, VrAdStatus status, std::optional<AdEventParameter> parameter)
    : adType(type), adStatus(status), adEventParameter(std::move(parameter)), time(KxUtils::ConvertDateTimeToLong()) {}

KxJson EventAdInfo::toJsonData() const {
  try {
    KxJson j = KxJson::object();
    j["ad_type"] = static_cast<int>(adType);
    j["ad_status"] = static_cast<int>(adStatus);
    if (adEventParameter) {
      // The id goes out twice, here at the top level and inside ad_info. FromJsonData reads back
      // only the nested one.
      if (!adEventParameter->adId.empty()) j["ad_id"] = adEventParameter->adId;
      j["ad_info"] = adEventParameter->toJsonData();
    }
    j["time"] = time;
    return j;
  } catch (const std::exception& e) {
    KxUtils::showLog(std::string("EventAdInfo toJsonData erro msg =") + e.what(), KxLogType::Error);
    return KxJson::object();
  }
}

// Rebuilds an event from what toJsonData wrote. One required field missing, or one optional field
// of the wrong type, rejects the whole entry, so no half-filled event enters the queue; unknown
// keys are ignored.
std::optional<EventAdInfo> EventAdInfo::FromJsonData(const KxJson& j) {
  if (!j.is_object()) return std::nullopt;
  const auto type = SmallInt(j, "ad_type");
  const auto status = SmallInt(j, "ad_status");
  const auto t = j.find("time");
  if (!type || !status || t == j.end() || !t->is_number_integer()) return std::nullopt;
  // The JSON library keeps non-negative integers as unsigned. A value above the signed 64-bit
  // maximum would change when read as int64 below, so it is refused here.
  if (t->is_number_unsigned() && t->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return std::nullopt;
  }
  std::optional<AdEventParameter> parameter;
  if (const auto info = j.find("ad_info"); info != j.end()) {
    if (!info->is_object()) return std::nullopt;
    const auto adId = TextOf(*info, "adId");
    if (!adId) return std::nullopt;
    AdEventParameter p(*adId);
    if (const auto c = info->find("code"); c != info->end()) {
      if (!c->is_number_integer()) return std::nullopt;
      // The unsigned test comes first for the same reason as with the time: a huge code could
      // otherwise wrap to a small number and pass the signed range check that follows.
      if (c->is_number_unsigned() && c->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        return std::nullopt;
      }
      const auto v = c->get<std::int64_t>();
      if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return std::nullopt;
      p.code = static_cast<int>(v);
    }
    if (info->contains("msg")) {
      const auto m = TextOf(*info, "msg");
      if (!m) return std::nullopt;
      p.msg = *m;
    }
    if (info->contains("tag")) {
      const auto g = TextOf(*info, "tag");
      if (!g) return std::nullopt;
      p.tag = *g;
    }
    parameter = std::move(p);
  }
  EventAdInfo e(static_cast<VrAdType>(*type), static_cast<VrAdStatus>(*status), std::move(parameter));
  // The constructor has just stamped the present moment; the stored time replaces it so that a
  // restart does not shift the event.
  e.time = t->get<std::int64_t>();
  return e;
}

EventLevelInfo::EventLevelInfo(int levelID_, std::string levelStatus_)
    : levelStatus(std::move(levelStatus_)), time(KxUtils::ConvertDateTimeToLong()), levelID(levelID_) {}

KxJson EventLevelInfo::toJsonData() const {
  try {
    KxJson j = KxJson::object();
    j["level_id"] = levelID;
    if (const auto n = LevelStatusNumber(levelStatus)) j["status"] = *n;
    j["time"] = time;
    return j;
  } catch (const std::exception& e) {
    KxUtils::showLog(std::string("EventLevelInfo toJsonData erro msg =") + e.what(), KxLogType::Error);
    return KxJson::object();
  }
}

// Reads each part of the answer on its own: an unusable uid does not discard the code or app_data,
// and a part that is missing or of the wrong type keeps its default. The json flag lets callers
// tell a body that is no JSON object from an object whose code signals refusal.
KxServerAnswer ParseServerAnswer(std::string_view body) {
  KxServerAnswer a;
  KxJson root;
  engine::JsonTextOptions options;
  options.comments = false;
  engine::JsonTextError problem;
  if (!engine::ParseJsonText(body, options, root, problem) || !root.is_object()) return a;
  a.json = true;
  if (const auto it = root.find("code"); it != root.end() && it->is_number_integer()) {
    if (it->is_number_unsigned()) {
      const auto u = it->get<std::uint64_t>();
      if (u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) a.code = static_cast<std::int64_t>(u);
    } else {
      a.code = it->get<std::int64_t>();
    }
  }
  if (const auto d = root.find("data"); d != root.end() && d->is_object()) {
    if (const auto u = d->find("uid"); u != d->end() && u->is_number_integer()) {
      // Signed and unsigned values are compared separately, since mixing them would convert a
      // negative number to a huge one. A uid of 3000000000 is above the int maximum of 2147483647,
      // so it stays unset.
      const bool fits = u->is_number_unsigned() ? u->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                                                : (u->get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                                   u->get<std::int64_t>() <= std::numeric_limits<int>::max());
      if (fits) a.uid = static_cast<int>(u->get<std::int64_t>());
    }
  }
  if (const auto ad = root.find("app_data"); ad != root.end() && ad->is_object()) a.appData = *ad;
  return a;
}

// --- Level and custom reports ---------------------------------------------------------------

void KxGameAnalytics::GameStart(int level, std::string_view gameName) {
  if (!KxUtils::openAd) return;
  // Only a start moves cur_level; GameWin and GameFail work with the level they are given.
  cur_level = level;
  LogLevelReport("GameStart", level, gameName);
  ReportLevel(level, LevelStatus::GameStart, gameName);
}

void KxGameAnalytics::GameWin(int level, std::string_view gameName) {
  if (!KxUtils::openAd) return;
  LogLevelReport("GameWin", level, gameName);
  // Runs before the report and does not depend on it: showGameOverAd tests only openAd, so the ad
  // is still requested when checkSwitch turns the report down.
  showGameOverAd(LevelStatus::GameWin, level);
  ReportLevel(level, LevelStatus::GameWin, gameName);
}

void KxGameAnalytics::GameFail(int level, std::string_view gameName) {
  if (!KxUtils::openAd) return;
  LogLevelReport("GameFail", level, gameName);
  showGameOverAd(LevelStatus::GameFail, level);
  ReportLevel(level, LevelStatus::GameFail, gameName);
}

void KxGameAnalytics::EventWithName(std::string_view name) {
  if (!KxUtils::openAd) return;
  // Logged before checkSwitch, so the event shows in the log even when nothing is sent. The
  // variants with a value log only after the check has passed.
  AnalyticsLog("上报自定义事件:" + std::string(name));
  if (!checkSwitch()) return;
  if (PlatUtils::isAndroid()) {
    if (KxNativeHost* h = ReportHost()) h->eventWithName(std::string(name));
    return;
  }
  PostCustomEvent(name, std::nullopt, 0);
}

void KxGameAnalytics::EventWithNameAndstringValue(std::string_view name, std::string_view value) {
  if (!KxUtils::openAd || !checkSwitch()) return;
  AnalyticsLog(fmt::format("上报带字符串参数自定义事件:#name={} #value={}", name, value));
  if (PlatUtils::isAndroid()) {
    if (KxNativeHost* h = ReportHost()) h->eventWithNameAndstringValue(std::string(name), std::string(value));
    return;
  }
  PostCustomEvent(name, KxJson(std::string(value)), 2);
}

void KxGameAnalytics::EventWithNameAndIntValue(std::string_view name, float value) {
  if (!KxUtils::openAd || !checkSwitch()) return;
  AnalyticsLog(fmt::format("上报带数字参数自定义事件:#name={} #value={}", name, value));
  if (PlatUtils::isAndroid()) {
    if (KxNativeHost* h = ReportHost()) h->eventWithNameAndIntValue(std::string(name), value);
    return;
  }
  // The float is widened to double for JSON, so 0.1f goes out as roughly 0.100000001 and not as
  // 0.1.
  PostCustomEvent(name, KxJson(static_cast<double>(value)), 1);
}

void KxGameAnalytics::EventWithNameAndJsonValue(std::string_view name, const KxJson& value) {
  if (!KxUtils::openAd || !checkSwitch()) return;
  const std::string text = JsonText(value);
  AnalyticsLog(fmt::format("上报带JSON对象参数自定义事件:#name={} #value={}", name, text));
  if (PlatUtils::isAndroid()) {
    if (KxNativeHost* h = ReportHost()) h->eventWithNameAndJsonValue(std::string(name), text);
    return;
  }
  // The value travels as a string holding JSON text, not as a nested object, which matches what
  // the Android host receives.
  PostCustomEvent(name, KxJson(text), 3);
}

void KxGameAnalytics::EventAd(VrAdType type, VrAdStatus status) { QueueAdEvent(EventAdInfo(type, status)); }

void KxGameAnalytics::EventAdWithObj(VrAdType type, VrAdStatus status, const AdEventParameter& parameter) {
  QueueAdEvent(EventAdInfo(type, status, parameter));
}

// Picks the ad for the end of a level. A video is shown only when the interval and the result
// filter both match; otherwise the ordinary interstitial is shown.
void KxGameAnalytics::showGameOverAd(std::string_view levelStatus, int level) {
  if (!KxUtils::openAd) return;
  const int n = KxUtils::getConfigIntValue("auto_video_interval", -1);
  const std::string showType = KxUtils::getConfigStrValue("auto_video_show_type", "all");
  const std::string videoType = KxUtils::getConfigStrValue("auto_video_type", "full_video");
  const bool kindMatches = showType == "all" || (showType == "success" && levelStatus == LevelStatus::GameWin) ||
                           (showType == "fail" && levelStatus == LevelStatus::GameFail);
  // n > 0 is tested first, which keeps the remainder from dividing by zero and makes the default
  // of -1 switch the video off. With n = 3, levels 3 and 6 qualify and level 4 does not; with
  // showType "success", a failed level 3 also falls through to the interstitial.
  if (n > 0 && level % n == 0 && kindMatches) {
    // Any value other than "reward_video" selects the interstitial video.
    if (videoType == "reward_video") {
      KxUtils::showLog("结算显示激励视频广告！");
      KxUtils::adManager->showReardVideoAd(std::nullopt);
    } else {
      KxUtils::showLog("结算显示插屏视频广告！");
      KxUtils::adManager->showIntersitialVideoAd();
    }
    return;
  }
  KxUtils::showLog("结算显示插屏广告！");
  KxUtils::adManager->showIntersititialAd(KxAdLocation::Over);
}

// --- Protocol -------------------------------------------------------------------------------

bool KxGameAnalytics::checkSwitch() {
  if (PlatUtils::isDebug()) {
    AnalyticsLog("测试模式下，不进行服务器上报！");
    return false;
  }
  if (PlatUtils::isAndroid()) return true;
  if (AppId().empty()) {
    AnalyticsLog("vr_app_id 未配置，不进行上报！");
    return false;
  }
  // The desktop build talks to the server itself; without an address there is nowhere to send.
  if (MAIN_URL().empty()) {
    AnalyticsLog("analytics_url 未配置，不进行上报！");
    return false;
  }
  return true;
}

// Adds the common fields in place, so a caller's own key of the same name would be overwritten if
// it was set before this call.
void KxGameAnalytics::getStaticParame(KxJson& data) {
  std::string uuid = KXLocalStorage::getStringItem(KxConstant::ST_KEY_UUID, "");
  // Generated once and stored, so later requests and later runs carry the same identifier.
  if (uuid.empty()) {
    uuid = KxUtils::agenerteUUID();
    KXLocalStorage::setStringItem(KxConstant::ST_KEY_UUID, uuid);
  }
  data["app_id"] = AppId();
  data["sdk_version"] = KxUtils::version;
  data["app_type"] = 3;
  data["country"] = "CN";
  data["uuid"] = uuid;
  // -1 until OnLoginAnswer has stored the uid the server assigned.
  data["uid"] = KXLocalStorage::getIntItem(KxConstant::ST_KEY_UID, -1);
  data["is_aes"] = false;
  if (PlatUtils::isDebug()) {
    data["channel"] = "test";
    data["app_version"] = "1.0.0";
    data["kyx_app_id"] = "test";
  }
}

void KxGameAnalytics::connect(const std::string& url, const KxJson& data,
                              std::function<void(bool ok, const std::string& text)> callback) {
  // With openAd off nothing is sent and the callback is not called.
  if (!KxUtils::openAd) return;
  const std::string text = JsonText(data);
  AnalyticsLog("connect: #url" + url + " #paramer:" + text);
  // The success and failure handlers need the same callback, so both hold one shared copy, which
  // lives as long as either handler does. An empty callback is allowed.
  auto cb = std::make_shared<std::function<void(bool, const std::string&)>>(std::move(callback));
  // The JSON is posted as the text of a single field named "data".
  KxUtils::sendPostRequest(url, {{"data", text}},
                           HttpRequestCallBack([cb](const std::string& body) { if (*cb) (*cb)(true, body); },
                                               [cb](const std::string& error) { if (*cb) (*cb)(false, error); }));
}

void KxGameAnalytics::startEventAdTask() {
  // A second successful login must not start a second upload loop.
  if (adTaskTimer_ && KxTimer::GetTimer(adTaskTimer_)) return;
  adTaskTimer_ = KxTimer::SetInterval(10, [] { processEventAdQueue(); }, -1);
}

void KxGameAnalytics::processEventAdQueue() {
  AnalyticsLog(fmt::format("处理广告事件队列：#length={} #isProcessQueue={}", eventAdList.size(),
                           isProcessQueue ? "True" : "False"));
  if (isProcessQueue || eventAdList.empty()) return;
  // Set before the request leaves, so that a timer tick during the upload returns early and does
  // not send the same events again. OnEventAdAnswer clears it on success and failure alike.
  isProcessQueue = true;
  // The count is fixed now and travels with the callback, because events may be appended before
  // the answer arrives.
  const size_t n = eventAdList.size();
  KxJson data = KxJson::object();
  getStaticParame(data);
  KxJson events = KxJson::array();
  for (size_t i = 0; i < n; ++i) events.push_back(eventAdList[i].toJsonData());
  // The batch is itself serialised to text, so ad_data is a string inside the outer JSON.
  data["ad_data"] = JsonText(events);
  connect(EVENT_AD_URL(), data, [n](bool ok, const std::string& text) { OnEventAdAnswer(n, ok, text); });
}

// Parses without touching the live queue. Text that is not a JSON array gives an empty list, a
// malformed entry is skipped while its neighbours are kept, and reading stops at the queue limit.
std::vector<EventAdInfo> KxGameAnalytics::ReadStoredAdQueue(std::string_view text) {
  std::vector<EventAdInfo> events;
  KxJson root;
  engine::JsonTextOptions options;
  options.comments = false;
  engine::JsonTextError problem;
  if (!engine::ParseJsonText(text, options, root, problem) || !root.is_array()) return events;
  for (const KxJson& j : root) {
    if (events.size() >= kMaxQueuedAdEvents) break;
    if (auto e = EventAdInfo::FromJsonData(j)) events.push_back(std::move(*e));
  }
  return events;
}

void KxGameAnalytics::restoreEventAdQueue() {
  // These tests come before the flag is set, so a call made while openAd is off does not use up
  // the single restore.
  if (adQueueRestored_ || !KxUtils::openAd || PlatUtils::isAndroid() || PlatUtils::isDebug()) return;
  adQueueRestored_ = true;
  const std::string text = KXLocalStorage::getStringItem(KxConstant::ST_KEY_AD_EVENTS, "");
  if (text.empty()) return;
  std::vector<EventAdInfo> stored = ReadStoredAdQueue(text);
  // "[]" is what SaveAdQueue writes for an emptied queue, so only an empty result from other text
  // counts as a loss.
  if (stored.empty() && text != "[]") {
    KxUtils::showLog(std::string(kTag) + "保存的广告事件队列无法读取，已丢弃", KxLogType::Warn);
  }
  // Anything queued before the restore is newer than what was stored.
  for (EventAdInfo& e : eventAdList) {
    // Stored events take the places first. With the limit reached, the remaining newer ones are
    // dropped, in line with QueueAdEvent, which also gives up the newest.
    if (stored.size() >= kMaxQueuedAdEvents) break;
    stored.push_back(std::move(e));
  }
  eventAdList = std::move(stored);
  AnalyticsLog(fmt::format("恢复广告事件队列：#length={}", eventAdList.size()));
  // Writes the merged list back, which also removes entries that could not be read from the store.
  SaveAdQueue();
}

// Takes the answer to a batch of n events from the front of the queue. A failed transport or a
// refusal leaves the list as it is, and the next timer tick sends those events again.
void KxGameAnalytics::OnEventAdAnswer(size_t n, bool ok, const std::string& text) {
  // Cleared before any return; left set, it would stop all later uploads.
  isProcessQueue = false;
  if (!ok) {
    AnalyticsLog("上报广告事件队列失败！");
    return;
  }
  if (ParseServerAnswer(text).ok()) {
    // Events queued while the upload was in flight stay for the next one.
    eventAdList.erase(eventAdList.begin(), eventAdList.begin() + static_cast<std::ptrdiff_t>(std::min(n, eventAdList.size())));
    SaveAdQueue();
    AnalyticsLog("上报广告事件队列成功!");
  } else {
    AnalyticsLog("上报广告事件队列失败！");
  }
}

void KxGameAnalytics::login(std::function<void(bool ok, const std::string& text)> callback) {
  AnalyticsLog("调用登录接口");
  if (PlatUtils::isDebug()) {
    // Debug mode is answered at once as a success with empty text, and no request is made.
    if (callback) callback(true, "");
    return;
  }
  KxJson data = KxJson::object();
  getStaticParame(data);
  if (!KxUtils::kxTool) {
    AnalyticsLog("获取设备信息失败");
    return;
  }
  // The callback writes this local by reference and the test below reads it straight away, so
  // getDeviceInfo has to call back before it returns. A later call would write to a variable that
  // is gone.
  bool deviceInfo = false;
  KxUtils::kxTool->getDeviceInfo(data, [&deviceInfo](bool ok, const std::string&) {
    if (ok) AnalyticsLog("获取设备信息完成！");
    deviceInfo = ok;
  });
  if (!deviceInfo) {
    AnalyticsLog("获取设备信息失败");
    return;
  }
  if (AppId().empty() || MAIN_URL().empty()) {
    // Nothing to log in to: answered as a failed transport, so the start-up goes on.
    AnalyticsLog("登录失败!");
    if (callback) callback(false, "");
    return;
  }
  connect(LOGIN_URL(), data, [callback](bool ok, const std::string& text) {
    // Runs before the caller's callback, so the uid and the server's configuration are already in
    // place when the caller continues.
    OnLoginAnswer(ok, text);
    if (callback) callback(ok, text);
  });
}

// Applies a login answer: stores the uid, takes over the server's configuration and starts the ad
// upload. Any other outcome leaves the stored values as they were.
void KxGameAnalytics::OnLoginAnswer(bool ok, const std::string& text) {
  if (ok) {
    const KxServerAnswer answer = ParseServerAnswer(text);
    if (answer.ok()) {
      if (answer.uid) {
        AnalyticsLog("登录成功! >>result:" + KxHttpRequest::LogExcerpt(text) + " #uid=" + std::to_string(*answer.uid));
        KXLocalStorage::setIntItem(KxConstant::ST_KEY_UID, *answer.uid);
      } else {
        // A login accepted without a usable uid still counts as successful: the stored uid stays,
        // a warning is logged, and the steps below run all the same.
        AnalyticsLog("登录成功! >>result:" + KxHttpRequest::LogExcerpt(text) + " #uid=");
        KxUtils::showLog(std::string(kTag) + "登录应答没有有效的uid", KxLogType::Warn);
      }
      if (answer.appData) {
        // Replaces the configuration as a whole and does not merge it. The console flag is a copy
        // of one of its values, so it has to be read again afterwards.
        KxUtils::configJsonData = *answer.appData;
        KxUtils::show_log_to_console = KxUtils::getConfigBooleanValue("show_log_to_console", false);
      }
      startEventAdTask();
    } else if (!answer.json) {
      KxUtils::showLog(std::string(kTag) + "登录应答不是JSON对象：" + KxHttpRequest::LogExcerpt(text), KxLogType::Warn);
    }
  } else {
    AnalyticsLog("登录失败!");
  }
}

// mainUrlSetting_ wins over mainUrlConfigured_. A slash is added only where it is missing, and an
// empty address stays empty, because checkSwitch and login recognise a missing server by that.
std::string KxGameAnalytics::MAIN_URL() {
  std::string url = mainUrlSetting_.empty() ? mainUrlConfigured_ : mainUrlSetting_;
  if (!url.empty() && url.back() != '/') url += '/';
  return url;
}

void KxGameAnalytics::ResetStaticState() {
  cur_level = 0;
  eventAdList.clear();
  isProcessQueue = false;
  mainUrlSetting_.clear();
  mainUrlConfigured_.clear();
  adTaskTimer_ = 0;
  // The stored queue is not erased here, so the next restore reads it from the preference store
  // again.
  adQueueRestored_ = false;
}
