#include "game/state/interim_menu.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/trace.h"
#include "game/audio/music_manager.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/state/global_values_manager.h"
#include "game/texts/localized_text.h"
#include "game/texts/text_keys.h"

#include <exception>
#include <string>

void InterimMainMenu::Awake() {
  if (MusicManager* music = MusicManager::instance.Get()) music->PlayBkMusic();
  if (engine::Button* play = playBtn.Get()) play->onClick.AddListener([this] { LoadScene(); });
  if (engine::Button* set = setBtn.Get()) set->onClick.AddListener([this] { SetBtnClick(); });
}

void InterimMainMenu::SetBtnClick() {
  if (MusicManager* music = MusicManager::instance.Get()) music->PlayClickSound();
  if (engine::GameObject* panel = setPanel.Get()) panel->SetActive(true);
}

void InterimMainMenu::OnEnable() { Refresh(); }

// Rewards (a video, the lucky wheel) change the balance while the menu is up.
void InterimMainMenu::Update() {
  if (shownCoins_ != GlobalValuesManager::coin || shownLevel_ != GlobalValuesManager::currentLevel) Refresh();
}

void InterimMainMenu::Refresh() {
  shownCoins_ = GlobalValuesManager::coin;
  shownLevel_ = GlobalValuesManager::currentLevel;
  if (engine::Text* text = cointxt.Get()) text->text = std::to_string(shownCoins_);
  if (engine::Text* text = levelTxt.Get()) Localize(*text, std::string(text_keys::kLevel), {std::to_string(shownLevel_)});
}

void InterimMainMenu::LoadScene() {
  using GVM = GlobalValuesManager;
  // Past the last level every Play is a random level, never the one just ridden. With a
  // single level there is nothing else to draw.
  if (GVM::passLevel >= GVM::maxLevel) GVM::DrawFreePlayLevel();
  GVM::isGameOver = false;
  GVM::revivePoint = glm::vec3(0.0f);
  GVM::flips = 0;
  GVM::isBattle = false;
  if (MusicManager* music = MusicManager::instance.Get()) music->PlayClickSound();
  engine::PlayerPrefs::SetInt("CurrentLevel", GVM::currentLevel);
  // A report that fails must never keep the player out of the level.
  try {
    KxGameAnalytics::GameStart(GVM::ReportedLevelNumber());
  } catch (const std::exception& e) {
    engine::Log::Warningf("InterimMainMenu: the level start report failed: {}", e.what());
  }
  engine::Trace::Event("level_start", {{"level", GVM::currentLevel}});
  engine::SceneManager::LoadScene(kGameScene);
}
