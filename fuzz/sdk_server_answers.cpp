// What the analytics server answers, as a broken or hostile server could send it: the
// body through ParseServerAnswer, the login's handling of it and the ad-event upload's. A
// second reading by the JSON library alone decides what each must do: the user id and the
// configuration change only for {"code": 0, ...} with an integer uid that fits and an
// "app_data" object, and the queue loses its first entries only for code 0. The same text
// is also read as the ad-event queue stored across a restart: never more than the bound,
// and every event read comes back the same through its stored form.

#include <memory>
#include <optional>

#include "engine/platform/json_text.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "fuzz/fuzz_support.h"
#include "game/sdk/kx_constant.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_local_storage.h"
#include "game/sdk/kx_utils.h"

namespace {

// The library's own reading: the object, or none when it is not one (or nests too deep for
// the game's reader, which refuses those).
std::optional<nlohmann::json> Alone(std::string_view text) {
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded() || !j.is_object() || fuzz::NestingOf(j) > engine::kMaxJsonNesting) return std::nullopt;
  return j;
}

bool CodeZero(const nlohmann::json& j) {
  const auto it = j.find("code");
  return it != j.end() && it->is_number_integer() && !it->is_number_unsigned() ? it->get<std::int64_t>() == 0
         : it != j.end() && it->is_number_unsigned() ? it->get<std::uint64_t>() == 0
                                                     : false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string shown = fuzz::Shown(text);
  KxUtils::ResetStaticState();
  engine::PlayerPrefs::Use(engine::PrefsStore::CreateInMemory());
  KxUtils::openAd = true;
  KxUtils::configJsonData = KxJson{{"before", true}};

  const KxServerAnswer answer = ParseServerAnswer(text);
  const auto alone = Alone(text);
  FUZZ_CHECK(answer.json == alone.has_value(), shown);
  FUZZ_CHECK(answer.ok() == (alone && CodeZero(*alone)), shown);
  if (answer.appData) FUZZ_CHECK(answer.appData->is_object(), shown);

  KxGameAnalytics::OnLoginAnswer(true, text);
  const int uid = KXLocalStorage::getIntItem(KxConstant::ST_KEY_UID, -1);
  if (!answer.ok()) {
    FUZZ_CHECK(uid == -1, shown);
    FUZZ_CHECK(KxUtils::configJsonData == (KxJson{{"before", true}}), shown);
  } else {
    FUZZ_CHECK(uid == answer.uid.value_or(-1), shown);
    FUZZ_CHECK(KxUtils::configJsonData == (answer.appData ? *answer.appData : KxJson{{"before", true}}), shown);
  }

  for (int i = 0; i < 3; ++i) KxGameAnalytics::eventAdList.emplace_back(VrAdType::BANNER, VrAdStatus::CLICK);
  KxGameAnalytics::isProcessQueue = true;
  KxGameAnalytics::OnEventAdAnswer(2, true, text);
  FUZZ_CHECK(!KxGameAnalytics::isProcessQueue, shown);
  FUZZ_CHECK(KxGameAnalytics::eventAdList.size() == (answer.ok() ? 1u : 3u), shown);
  fuzz::Note(answer.ok() ? "code 0" : answer.json ? "object, refused" : "not an object");

  const std::vector<EventAdInfo> stored = KxGameAnalytics::ReadStoredAdQueue(text);
  FUZZ_CHECK(stored.size() <= KxGameAnalytics::kMaxQueuedAdEvents, shown);
  for (const EventAdInfo& e : stored) {
    const auto again = EventAdInfo::FromJsonData(e.toJsonData());
    FUZZ_CHECK(again && again->toJsonData() == e.toJsonData(), shown);
  }
  if (!stored.empty()) fuzz::Note("stored ad events");
  KxUtils::ResetStaticState();
  return 0;
}
