#include "content/roots/level_roots.h"

#include "content/ui/ui_build.h"
#include "content/ui/ui_templates.h"
#include "engine/core/game_object.h"
#include "engine/platform/resources.h"
#include "game/checkpoints/revive_panel.h"
#include "game/hud/input_panel.h"
#include "game/hud/speed_up_btn.h"
#include "game/hud/stop_panel.h"
#include "game/race/rank_mgr.h"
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
}

// A race's UI: the hub, the riding HUD with its pause panel, the race countdown, the
// standings, the finish banner, the results and the revive offer over everything.
void BuildRaceRoot(engine::GameObject& root) {
  engine::GameObject& canvas = BuildCanvasRoot(root);
  InputPanel* hud = ui::BuildHud(canvas);
  engine::Transform* throttle = hud->transform().Find("SpeedUp");
  ui::BuildRaceCountdown(canvas, throttle ? throttle->gameObject().GetComponent<SpeedUpBtn>() : nullptr, hud);
  StopPanel* pause = ui::BuildStopPanel(canvas);
  hud->stopPanel = &pause->gameObject();
  ui::Fill("RankMgr", canvas)->gameObject().AddComponent<RankMgr>();
  ui::BuildFinishBanner(canvas);
  ui::BuildRaceResults(canvas);
  auto* hub = canvas.AddComponent<UIManager>();
  hub->inputPanel = &hud->gameObject();
  hub->RevivePanel = &content::ui::BuildRevivePanel(canvas, &hud->gameObject())->gameObject();
}

}  // namespace

void RegisterLevelRoots() {
  engine::Resources::RegisterTemplate(LevelConfig::LEVEL_ROOT_PATH, BuildLevelRoot);
  engine::Resources::RegisterTemplate(LevelConfig::PVE_ROOT_PATH, BuildRaceRoot);
  // The coin effect the menus create; registered with the roots so RegisterContent brings
  // every code-built UI template in at once.
  ui::RegisterUiTemplates();
}

}  // namespace content
