#include "game/race/fail_panel.h"

#include <algorithm>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/trace.h"
#include "engine/ui/text.h"
#include "game/audio/music_manager.h"
#include "game/results/finish.h"
#include "game/state/global_values_manager.h"
#include "game/texts/texts.h"

using GVM = GlobalValuesManager;

void FailPanel::OnEnable() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlaySound("SFX_GameOver", false, 1.0f);
  const Finish* line = Finish::instance.Get();
  ranking = std::min(line ? line->PlayerPlace() : 5, 5);
  sumCoin = GVM::flips * 100;
  if (engine::Text* t = placeText.Get()) t->text = Texts::Format("race.place", std::max(ranking, 1));
  if (engine::Text* t = filpCoin.Get()) t->text = std::to_string(sumCoin);
  if (engine::Text* t = totalCoin.Get()) t->text = std::to_string(sumCoin);
  engine::Trace::Event("race_results", {{"panel", "FailPanel"}, {"place", ranking}, {"coins", sumCoin}});
}

bool FailPanel::Pay() {
  if (paid_) return false;
  paid_ = true;
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
  GVM::AddCoin(sumCoin);
  engine::Trace::Event("race_paid", {{"place", ranking}, {"coins", sumCoin}});
  return true;
}

void FailPanel::HomeBtnClick() {
  if (!Pay()) return;
  GVM::isBattle = false;
  GVM::isSpeedUp = false;
  GVM::IsGas = false;
  engine::SceneManager::LoadScene("Main");
}

void FailPanel::ReMatch() {
  engine::Time::SetTimeScale(1.0f);
  // The win streak is broken.
  GVM::FirstWin = false;
  GVM::SecondWin = false;
  if (!Pay()) return;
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
