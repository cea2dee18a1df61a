#include "content/roots/level_roots.h"

#include "content/race/race_templates.h"
#include "content/ui/ui_build.h"
#include "content/ui/ui_templates.h"
#include "engine/core/game_object.h"
#include "engine/platform/resources.h"
#include "game/checkpoints/revive_panel.h"
#include "game/hud/input_panel.h"
#include "game/race/battle_jump_panel.h"
#include "game/race/match_panel.h"
#include "game/state/level_config.h"
#include "game/flow/ui_manager.h"

namespace content {
namespace {

engine::GameObject& BuildCanvasRoot(engine::GameObject& root) {
  return *ui::MakeCanvas("Canvas", &root.transform());
}

// A solo level's UI: the hub, the riding HUD, the countdown over it, the pause panel, the
// finish banner, progress screen and results, and the revive offer over everything.
void BuildLevelRoot(engine::GameObject& root) {
  engine::GameObject& canvas = BuildCanvasRoot(root);
  InputPanel* hud = ui::BuildLevelUi(canvas);
  ui::BuildResultsUi(canvas);
  auto* hub = canvas.AddComponent<UIManager>();
  hub->inputPanel = &hud->gameObject();
  hub->RevivePanel = &content::ui::BuildRevivePanel(canvas, &hud->gameObject())->gameObject();
  // The race invitation leads to the match screen, which loads the race.
  MatchPanel* match = race::BuildMatchPanel(canvas);
  if (BattleJumpPanel* invitation = canvas.GetComponentInChildren<BattleJumpPanel>(/*includeInactive=*/true)) {
    invitation->matchPanel = &match->gameObject();
  }
}

}  // namespace

void RegisterLevelRoots() {
  engine::Resources::RegisterTemplate(LevelConfig::LEVEL_ROOT_PATH, BuildLevelRoot);
  race::RegisterRaceContent();
  // The coin effect the menus create; registered with the roots so RegisterContent brings
  // every code-built UI template in at once.
  ui::RegisterUiTemplates();
}

}  // namespace content
