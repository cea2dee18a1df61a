/*
 * Offers one random item the player does not own and grants it on request. OnEnable gathers the
 * pictures whose unlock key is still 0 and switches one on; WatchVideoToGetIt later finds the
 * active picture and sets its key. The picture's index in showImgArray is the only link between
 * the two, so that array must keep the order of kKeys.
 */
#include "game/daily/skin_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/trace.h"

namespace {

constexpr const char* kKeys[8] = {"UnlockCharacter2", "UnlockCharacter3", "UnlockCharacter4", "UnlockCharacter5",
                                  "UnlockBike2",      "UnlockBike3",      "UnlockBike4",      "UnlockBike5"};

}  // namespace

const char* SkinPanel::KeyOf(int index) { return index >= 0 && index < 8 ? kKeys[index] : ""; }

void SkinPanel::OnEnable() {
  // The candidates of this opening only: an item bought since, or one listed at an earlier
  // opening, must not come round again.
  unlockSkinList.clear();
  for (int n = 2; n <= 5; ++n) {
    // Bikes sit at n + 2: for n = 3 that is picture 5 and key UnlockBike3. The size test skips
    // items without a picture.
    if (engine::PlayerPrefs::GetInt(KeyOf(n + 2), 0) == 0 && n + 2 < static_cast<int>(showImgArray.size())) {
      unlockSkinList.push_back(showImgArray[n + 2]);
    }
  }
  for (int n = 2; n <= 5; ++n) {
    if (engine::PlayerPrefs::GetInt(KeyOf(n - 2), 0) == 0 && n - 2 < static_cast<int>(showImgArray.size())) {
      unlockSkinList.push_back(showImgArray[n - 2]);
    }
  }
  // One picture at a time, so the grant knows what was shown.
  for (const auto& img : showImgArray) {
    if (engine::GameObject* g = img.Get()) g->SetActive(false);
  }
  if (unlockSkinList.empty()) return;
  const int k = engine::Random::Range(0, static_cast<int>(unlockSkinList.size()));
  if (engine::GameObject* g = unlockSkinList[k].Get()) g->SetActive(true);
}

bool SkinPanel::WatchVideoToGetIt() {
  int shown = -1;
  // Stops at 8 because KeyOf has no key beyond index 7.
  for (int i = 0; i < static_cast<int>(showImgArray.size()) && i < 8; ++i) {
    const engine::GameObject* g = showImgArray[i].Get();
    if (g && g->activeSelf()) shown = i;
  }
  if (shown < 0) {
    engine::Log::Info("SkinPanel: no item is shown, so none is granted");
    return false;
  }
  engine::PlayerPrefs::SetInt(KeyOf(shown), 1);
  engine::Trace::Event("skin_granted", {{"key", KeyOf(shown)}});
  return true;
}
