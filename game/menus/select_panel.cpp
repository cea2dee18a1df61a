/*
 * Takes a level from the grid or from the start button to the game scene. Both routes pass the
 * Refuses gate, clear the leftovers of the last run and load the same scene; the chosen level
 * reaches that scene through GlobalValuesManager, not as an argument. Opening and closing share
 * the closing_ flag, which OnEnable has to reset before the panel can be closed again.
 */
#include "game/menus/select_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene_manager.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/trace.h"
#include "game/audio/music_manager.h"
#include "game/menus/main_panel.h"
#include "game/menus/msg_panel.h"
#include "game/sdk/kx_ad_manager.h"
#include "game/sdk/kx_ad_parame.h"
#include "game/sdk/kx_game_analytics.h"
#include "game/sdk/kx_utils.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"
#include "game/flow/level_notice.h"

#include <exception>

namespace {

using GVM = GlobalValuesManager;

void Click() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
}

void FreshRun() {
  GVM::isGameOver = false;
  GVM::revivePoint = glm::vec3(0.0f);
  GVM::flips = 0;
}

// Swallows a failed report after logging it. LoadScene reports before it loads the scene, so an
// escaping exception would keep the level from starting.
void ReportStart(int level) {
  try {
    KxGameAnalytics::GameStart(level);
  } catch (const std::exception& e) {
    engine::Log::Warningf("SelectPanel: the level start report failed: {}", e.what());
  }
}

}  // namespace

void SelectPanel::Awake() {
  PanelUILayer::Awake();
  if (!mainPanel.Get()) mainPanel = engine::FindObjectOfType<MainPanel>(true);
}

void SelectPanel::OnEnable() {
  closing_ = false;
  OpenPanel();
}

// True means the caller must stop. With unlockLevel 5, levels 0 and 6 are only logged and refused,
// while 5 goes on to the content check, which is the case that also shows a notice.
bool SelectPanel::Refuses(int level) {
  if (level > GVM::unlockLevel || level < 1) {
    engine::Log::Warningf("SelectPanel: level {} is locked, so it is not started", level);
    return true;
  }
  if (LevelConfig::HasLevel(level)) return false;
  LevelNotice::NoLevel(level, "SelectPanel");
  const std::string text = LevelNotice::TakePending();
  engine::Trace::Event("menu_notice", {{"text", text}});
  if (MsgPanel* panel = noticePanel.Get()) {
    // The text is stored before the panel is switched on, so it is in place when the panel wakes.
    GVM::rewardStr = text;
    // Off and on again, so a notice that is still open from an earlier refusal is enabled afresh.
    panel->gameObject().SetActive(false);
    panel->gameObject().SetActive(true);
  }
  return true;
}

void SelectPanel::LoadScene(int levelnum) {
  Click();
  if (Refuses(levelnum)) return;
  FreshRun();
  GVM::currentLevel = levelnum;
  engine::PlayerPrefs::SetInt("CurrentLevel", levelnum);
  ReportStart(GVM::currentLevel);
  engine::Trace::Event("level_start", {{"level", levelnum}});
  engine::SceneManager::LoadScene(MainPanel::kGameScene);
}

void SelectPanel::StartGame() {
  Click();
  if (Refuses(GVM::currentLevel)) return;
  FreshRun();
  GVM::isBattle = false;
  engine::Trace::Event("level_start", {{"level", GVM::currentLevel}});
  engine::SceneManager::LoadScene(MainPanel::kGameScene);
  ReportStart(GVM::currentLevel);
}

void SelectPanel::Close() {
  // A second call while the panel is closing would repeat the widgets, the click and the closing.
  if (closing_) return;
  closing_ = true;
  ShowAd();
  Click();
  ClosePanel([this] { gameObject().SetActive(false); });
}

// One try covers all three widgets in order, so a throw from one skips those after it, but Close
// still carries on.
void SelectPanel::ShowAd() {
  try {
    if (MainPanel* m = mainPanel.Get()) KxUtils::showMoreGamesWidget(KxAdParame(&m->transform(), 0, 400, -1, -1, 0.8f));
    KxUtils::adManager->showNativeIconAd(KxAdParame(nullptr, -1, 300, 0, -1));
    KxUtils::showPrivacyWidget(KxAdParame(&transform(), -1, -1, 0, 400));
  } catch (const std::exception& e) {
    engine::Log::Warningf("SelectPanel: the widgets failed: {}", e.what());
  }
}
