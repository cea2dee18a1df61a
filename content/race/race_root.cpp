// "Prefabs/PVE/PVERoot": everything a race shows over its track, and the podium below it.
#include "content/race/race_art.h"
#include "content/race/race_templates.h"
#include "content/ui/ui_build.h"
#include "content/ui/ui_templates.h"
#include "engine/core/game_object.h"
#include "engine/platform/resources.h"
#include "game/checkpoints/revive_panel.h"
#include "game/hud/input_panel.h"
#include "game/hud/stop_panel.h"
#include "game/race/fail_panel.h"
#include "game/race/match_panel.h"
#include "game/race/rank_mgr.h"
#include "game/race/win_panel.h"
#include "game/state/level_config.h"
#include "game/flow/ui_manager.h"

namespace content::race {

namespace {

// Over the track, from the bottom up: the HUD with the standings, the countdown, the
// pause panel, the finish banner and messages, the revive offer, the result screens, and
// the match screen a rematch opens, over everything.
void BuildRaceRoot(engine::GameObject& root) {
  PrizePlatformMsg* podium = BuildPodium(root);
  engine::GameObject& canvas = *ui::MakeCanvas("Canvas", &root.transform());
  engine::GameObject* ranks = engine::GameObject::Create("RankMgr", &canvas.transform());
  auto* rankMgr = ranks->AddComponent<RankMgr>();
  InputPanel* hud = BuildRaceHud(canvas, *rankMgr);
  ui::BuildRaceCountdown(canvas, ui::ThrottleOf(*hud), hud);
  StopPanel* pause = ui::BuildStopPanel(canvas);
  hud->stopPanel = &pause->gameObject();
  ui::BuildResultsUi(canvas);
  auto* hub = canvas.AddComponent<UIManager>();
  hub->inputPanel = &hud->gameObject();
  hub->RevivePanel = &ui::BuildRevivePanel(canvas, &hud->gameObject())->gameObject();
  BuildWinPanel(canvas, podium);
  BuildFailPanel(canvas, rankMgr);
  BuildMatchPanel(canvas);
}

}  // namespace

void RegisterRaceContent() {
  art::RegisterRaceSprites();
  engine::Resources::RegisterTemplate(LevelConfig::PVE_ROOT_PATH, BuildRaceRoot);
}

}  // namespace content::race
