#include "game/race/win_panel.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/trace.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/results/finish.h"
#include "game/state/global_values_manager.h"
#include "game/texts/texts.h"

using GVM = GlobalValuesManager;

int WinPanel::PlaceReward(int place) {
  switch (place) {
    case 1:
      return 2000;
    case 2:
      return 1500;
    case 3:
      return 1000;
    default:
      return 0;
  }
}

void WinPanel::OnEnable() {
  const Finish* line = Finish::instance.Get();
  ranking = line ? line->PlayerPlace() : 0;
  const int reward = PlaceReward(ranking);
  sumCoin = GVM::flips * 100 + reward;
  if (engine::Text* t = placeText.Get()) t->text = Texts::Format("race.place", std::max(ranking, 1));
  if (engine::Text* t = rankCoin.Get()) t->text = std::to_string(reward);
  if (engine::Text* t = filpCoin.Get()) t->text = std::to_string(GVM::flips * 100);
  if (engine::Text* t = totalCoin.Get()) t->text = std::to_string(sumCoin);
  engine::Trace::Event("race_results", {{"panel", "WinPanel"}, {"place", ranking}, {"coins", sumCoin}});
}

bool WinPanel::Pay() {
  // One way out, one payment: a second press while the scene loads pays nothing more.
  if (paid_) return false;
  paid_ = true;
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
  GVM::AddCoin(sumCoin);
  engine::Trace::Event("race_paid", {{"place", ranking}, {"coins", sumCoin}});
  return true;
}

void WinPanel::HomeBtnClick() {
  if (!Pay()) return;
  GVM::isBattle = false;
  GVM::isSpeedUp = false;
  GVM::currentPVELevel += 1;
  engine::PlayerPrefs::SetInt("CurrentPVELevel", GVM::currentPVELevel);
  engine::SceneManager::LoadScene("Main");
}

void WinPanel::ReMatch() {
  // Two wins in a row open the harder tracks.
  if (GVM::FirstWin) {
    GVM::SecondWin = true;
  } else {
    GVM::FirstWin = true;
  }
  if (!Pay()) return;
  GVM::currentPVELevel += 1;
  engine::PlayerPrefs::SetInt("CurrentPVELevel", GVM::currentPVELevel);
  gameObject().SetActive(false);
  if (engine::GameObject* match = GameMatchPanel.Get()) {
    match->SetActive(true);
  } else {
    // No match screen on this race root: the next race starts as the match screen would.
    GVM::isSpeedUp = false;
    GVM::IsGas = false;
    GVM::isGameOver = false;
    GVM::flips = 0;
    engine::SceneManager::LoadScene("Game");
  }
}
