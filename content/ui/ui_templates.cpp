#include "content/ui/ui_templates.h"

#include "content/ui/ui_art.h"
#include "content/ui/ui_build.h"
#include "engine/platform/resources.h"
#include "game/hud/input_panel.h"
#include "game/hud/speed_up_btn.h"
#include "game/hud/stop_panel.h"
#include "game/menus/ui_coin_tween_ctrl.h"
#include "game/race/start_panel_person.h"

#include <string>

namespace content::ui {

namespace {

constexpr glm::vec2 kCentre{0.5f, 0.5f};
constexpr float kCoinSide = 86.0f;
// Where the menus show their coin counter (top left of the reference screen); a menu
// with its counter elsewhere moves "icon" before the effect's first frame.
constexpr glm::vec2 kCounterAt{-790.0f, 455.0f};

void BuildCoinTween(engine::GameObject& root) {
  root.SetLayer(5);
  auto* rect = root.AddComponent<engine::RectTransform>();
  rect->Stretch();
  auto* effect = root.AddComponent<UI_CoinTween_Ctrl>();
  // Both points are bare markers: the menu draws the counter, the caller sets the start.
  effect->Root_Turntable = At("Root_Turntable", root, kCentre, {0.0f, 0.0f}, {10.0f, 10.0f});
  effect->icon = At("icon", root, kCentre, kCounterAt, {10.0f, 10.0f});
  engine::RectTransform* coins = Fill("CoinRoot", root);
  for (int i = 0; i < effect->childCount; ++i) {
    engine::RectTransform* coin =
        At(("Coin" + std::to_string(i + 1)).c_str(), coins->gameObject(), kCentre, {0.0f, 0.0f}, {kCoinSide, kCoinSide});
    Img(coin->gameObject(), art::Coin(), palette::kWhite);
  }
  effect->CoinRoot = &coins->gameObject();
}

}  // namespace

SpeedUpBtn* ThrottleOf(InputPanel& hud) {
  engine::Transform* t = hud.transform().Find("SpeedUp");
  return t ? t->gameObject().GetComponent<SpeedUpBtn>() : nullptr;
}

void RegisterUiTemplates() { engine::Resources::RegisterTemplate(UI_CoinTween_Ctrl::kTemplatePath, BuildCoinTween); }

InputPanel* BuildLevelUi(engine::GameObject& canvas) {
  InputPanel* hud = BuildHud(canvas);
  BuildSoloCountdown(canvas, ThrottleOf(*hud), hud);
  // Over the HUD and the countdown, under the pause panel.
  BuildGuidePanels(canvas, *hud);
  StopPanel* pause = BuildStopPanel(canvas);
  hud->stopPanel = &pause->gameObject();
  return hud;
}

}  // namespace content::ui
