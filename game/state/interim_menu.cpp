#include "game/state/interim_menu.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/trace.h"
#include "game/audio/music_manager.h"
#include "game/menus/msg_panel.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"
#include "game/state/level_notice.h"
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

void InterimMainMenu::OnEnable() {
  Refresh();
  ShowNotice();
}

// Rewards (a video, the lucky wheel) change the balance while the menu is up.
void InterimMainMenu::Update() {
  if (shownCoins_ != GlobalValuesManager::coin || shownLevel_ != GlobalValuesManager::currentLevel) Refresh();
  if (LevelNotice::HasPending()) ShowNotice();
}

// A level that could not start, here or in the scene the game came back from.
void InterimMainMenu::ShowNotice() {
  const std::string text = LevelNotice::TakePending();
  if (text.empty()) return;
  engine::Trace::Event("menu_notice", {{"text", text}});
  MsgPanel* panel = noticePanel.Get();
  if (!panel) return;
  GlobalValuesManager::rewardStr = text;
  // The panel reads its text as it comes on: a notice over a notice starts afresh.
  panel->gameObject().SetActive(false);
  panel->gameObject().SetActive(true);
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
  if (MusicManager* music = MusicManager::instance.Get()) music->PlayClickSound();
  if (!LevelConfig::HasLevel(GVM::currentLevel)) {
    LevelNotice::NoLevel(GVM::currentLevel, "InterimMainMenu");
    ShowNotice();
    return;
  }
  GVM::isGameOver = false;
  GVM::revivePoint = glm::vec3(0.0f);
  GVM::flips = 0;
  GVM::isBattle = false;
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
