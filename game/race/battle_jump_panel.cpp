#include "game/race/battle_jump_panel.h"

#include "engine/core/game_object.h"
#include "game/audio/music_manager.h"
#include "game/race/start_panel_person.h"

void BattleJumpPanel::StartGame() {
  if (MusicManager* m = MusicManager::instance.Get()) m->PlayClickSound();
  OFFPanel();
  if (StartPanelPerson* countdown = startPanelPerson.Get()) countdown->StartGame();
}

void BattleJumpPanel::OFFPanel() { gameObject().SetActive(false); }

void BattleJumpPanel::BattleJump() {}
