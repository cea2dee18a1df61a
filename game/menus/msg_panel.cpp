#include "game/menus/msg_panel.h"

#include "engine/core/game_object.h"
#include "engine/ui/text.h"
#include "game/state/global_values_manager.h"

MsgPanel::MsgPanel() { RegisterMethod("Close", [this] { Close(); }); }

void MsgPanel::OnEnable() {
  if (engine::Text* t = msgTxt.Get()) t->text = GlobalValuesManager::rewardStr;
  // A message shown again before the last one went gets its full time.
  CancelInvoke("Close");
  Invoke("Close", kShowSeconds);
}

void MsgPanel::Close() { gameObject().SetActive(false); }
