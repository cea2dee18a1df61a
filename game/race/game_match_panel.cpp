/*
 * Fills the match screen with the player's portrait and four different opponents, stores their
 * numbers as the colours' skin indices, and hands over to the inherited Reveal. Reveal ends by
 * calling StartRace, which resolves to the override here: it reports the start, resets the state
 * of the last race and loads the Game scene. The local arrays run blue, purple, yellow, white, so
 * one index means one colour throughout.
 */
#include "game/race/game_match_panel.h"

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/core/time.h"
#include "engine/platform/trace.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/race/race_results.h"
#include "game/race/race_sprites.h"
#include "game/race/ai/random_name_manager.h"
#include "game/sdk/kx_ad_manager.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_types.h"
#include "game/sdk/kx_utils.h"
#include "game/state/global_values_manager.h"

#include <exception>

namespace {
using GVM = GlobalValuesManager;
}

void GameMatchPanel::OnEnable() {
  KxUtils::adManager->showBannerAd(KxAdLocation::Level);
  OpenPanel();
  if (engine::Image* head = playerHead.Get()) {
    if (auto sprite = LoadSpriteCopy(kPlayerPath + std::to_string(GVM::choseBike))) head->sprite = sprite;
  }
  // The random source is passed in, so DrawOpponents can be run with a fixed one. The upper bound
  // of Range is exclusive: n = 11 gives 0 to 10.
  const std::array<int, 4> riders =
      DrawOpponents(GVM::choseBike, [](int n) { return engine::Random::Range(0, n); });
  int* skins[] = {&GVM::enemyBlueSkinIndex, &GVM::enemyPurpleSkinIndex, &GVM::enemyYellowSkinIndex,
                  &GVM::enemyWhiteSkinIndex};
  // The skin index is stored even when the slot has no icon to show it.
  for (std::size_t i = 0; i < riders.size(); ++i) {
    *skins[i] = riders[i];
    if (EnemyIcon* icon = enemyIcons[i].Get()) icon->Show(riders[i]);
  }
  engine::Text* labels[] = {EnemyBuleNameTxt.Get(), EnemyPurpleNameTxt.Get(), EnemyYellowNameTxt.Get(),
                            EnemyWhiteNameTxt.Get()};
  const std::string names[] = {RandomNameManager::EnemyBlueName, RandomNameManager::EnemyPurpleName,
                               RandomNameManager::EnemyYellowName, RandomNameManager::EnemyWhiteName};
  for (std::size_t i = 0; i < 4; ++i) {
    if (labels[i]) labels[i]->text = RandomNameManager::ShownName(names[i]);
  }
  StartCoroutine(Reveal());
}

void GameMatchPanel::StartRace() {
  // A failed report is only logged, so it cannot keep the race from starting.
  try {
    KxGameAnalytics::GameStart(race_results::AiReportedLevel(), "对战：");
  } catch (const std::exception& e) {
    engine::Log::Warningf("GameMatchPanel: the race start report failed: {}", e.what());
  }
  GVM::isBattle = true;
  GVM::isSpeedUp = false;
  GVM::IsGas = false;
  GVM::isGameOver = false;
  // FailPanel works out its coins from this count, so flips left from an earlier race would be
  // paid again.
  GVM::flips = 0;
  engine::Time::SetTimeScale(1.0f);
  engine::Trace::Event("race_start", {{"race", GVM::currentPVELevel}});
  engine::SceneManager::LoadScene("Game");
}
