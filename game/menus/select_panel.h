#pragma once

#include "engine/core/object.h"
#include "engine/ui/event_system.h"
#include "game/menus/panel_ui_layer.h"

class MainPanel;
class MsgPanel;

// The level select: a paged grid of every level of the ladder over the menu. Only
// unlocked levels start; a level the game has no content for yet says so and stays.
class SelectPanel : public PanelUILayer, public engine::ICancelHandler {
 public:
  engine::Ref<MainPanel> mainPanel;
  // Why a level did not start, shown over the grid.
  engine::Ref<MsgPanel> noticePanel;

  // Starts level `levelnum` (the cell's level): fresh run state, stored, reported, "Game"
  // loaded. A locked level or one without content is refused (logged; the notice shows).
  void LoadScene(int levelnum);
  // Starts `currentLevel` the same way.
  void StartGame();
  void Close();
  void ShowAd();
  void OnCancel() override { Close(); }

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  bool Refuses(int level);
  bool closing_ = false;
};
