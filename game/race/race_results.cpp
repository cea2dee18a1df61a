/*
 * Works out the player's place and pay from a finished race, drives the visuals of the result
 * screens and leads on to the next race. The functions keep no state of their own: the paid flag
 * belongs to the calling panel, and the coins, flips and race count live in GlobalValuesManager.
 * PlayerPlace gives the place that PlaceReward and SumCoin price, and its 0 for a missing player
 * earns no place coins.
 */
#include "game/race/race_results.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/trace.h"
#include "engine/core/transform.h"
#include "engine/render/animator.h"
#include "engine/tween/tweens.h"
#include "engine/ui/text.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"

#include <fmt/format.h>

#include <algorithm>

namespace race_results {

int PlaceReward(int ranking) {
  switch (ranking) {
    case 1:
      return kFirstPlaceCoins;
    case 2:
      return kSecondPlaceCoins;
    case 3:
      return kThirdPlaceCoins;
    default:
      return 0;
  }
}

// A negative flip count is taken as none. Second place with 3 flips pays 300 + 1500 = 1800.
int SumCoin(int ranking, int flips) { return std::max(0, flips) * kCoinsPerFlip + PlaceReward(ranking); }

int PlayerPlace(const std::vector<std::string>& finalRankList) {
  const auto it = std::find(finalRankList.begin(), finalRankList.end(), "Player");
  if (it == finalRankList.end()) return 0;
  return std::min(static_cast<int>(it - finalRankList.begin()) + 1, 5);
}

void LineUp(const std::vector<engine::Ref<engine::GameObject>>& rankPerson, const std::vector<int>& riderByPlace) {
  for (std::size_t place = 0; place < rankPerson.size(); ++place) {
    engine::GameObject* slot = rankPerson[place].Get();
    if (!slot) continue;
    // A place without an entry gets -1, which matches no child, so the whole slot is hidden.
    const int rider = place < riderByPlace.size() ? riderByPlace[place] : -1;
    engine::Transform& t = slot->transform();
    for (int k = 0; k < t.childCount(); ++k) {
      engine::GameObject& child = t.GetChild(k)->gameObject();
      const bool shown = k == rider;
      // The child is switched on before its cheer is played on it.
      child.SetActive(shown);
      if (!shown) continue;
      if (engine::Animator* cheer = child.GetComponent<engine::Animator>()) {
        cheer->Play(fmt::format("A_C_Cheer_{0}", place + 1));
      }
    }
  }
}

engine::TweenPtr CountUp(engine::Text* label, int to, float seconds) {
  if (!label) return nullptr;
  // Set at once so that the label doesn't show its old text until the first step.
  label->text = "0";
  // The step holds a Ref rather than the raw pointer, so a label destroyed during the count is
  // skipped instead of written to.
  const engine::Ref<engine::Text> t(label);
  return engine::Tweens::To([] { return 0; },
                            [t](int v) {
                              if (engine::Text* x = t.Get()) x->text = std::to_string(v);
                            },
                            to, seconds, label)
      ->SetEase(engine::Ease::Linear);
}

// A count of 0 reports level 1; a count equal to LEVEL_COUNT reports 20001, the next one 20002.
int AiReportedLevel() {
  const int count = GlobalValuesManager::AiLevelCount;
  return count < LevelConfig::LEVEL_COUNT ? count + 1 : count - LevelConfig::LEVEL_COUNT + 20001;
}

void OpenMatchScreen(engine::GameObject* match) {
  if (match) {
    match->SetActive(true);
    return;
  }
  engine::Log::Warning("race results: this race has no match screen; the next race starts straight away");
  GlobalValuesManager::isSpeedUp = false;
  GlobalValuesManager::IsGas = false;
  GlobalValuesManager::isGameOver = false;
  GlobalValuesManager::flips = 0;
  engine::SceneManager::LoadScene("Game");
}

bool PayOnLeaving(bool& paid, int coins, int place) {
  if (paid) return false;
  // The flag is set before the coins are added, so a repeated press finds it set and pays nothing.
  paid = true;
  GlobalValuesManager::AddCoin(coins);
  engine::Trace::Event("race_paid", {{"coins", coins}, {"place", place}});
  return true;
}

}  // namespace race_results
