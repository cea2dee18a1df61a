/*
 * Answers a race invitation by hiding its own page and then starting either the solo countdown or
 * the match screen.
 */
#include "game/race/battle_jump_panel.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/trace.h"
#include "game/audio/music_manager.h"
#include "game/race/start_panel_person.h"

void BattleJumpPanel::StartGame() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
  OFFPanel();
  if (StartPanelPerson* countdown = startPanelPerson.Get()) countdown->StartGame();
}

void BattleJumpPanel::OFFPanel() { gameObject().SetActive(false); }

void BattleJumpPanel::BattleJump() {
  // Checked before the click and the hiding: StartGame does both itself, so a later check would
  // sound the click twice.
  engine::GameObject* match = matchPanel.Get();
  if (!match) {
    engine::Log::Warning("BattleJumpPanel: no match screen to go to; the level is played instead");
    StartGame();
    return;
  }
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
  OFFPanel();
  engine::Trace::Event("race_invitation_taken");
  match->SetActive(true);
}
