#include "game/controls/controls_router.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/ui/ui_navigation.h"
#include "game/controls/controls.h"
#include "game/hud/input_panel.h"
#include "game/hud/stop_panel.h"

namespace {

struct Move {
  Action action;
  engine::MoveDirection direction;
};
constexpr std::array<Move, 4> kMoves = {{
    {Action::MenuUp, engine::MoveDirection::Up},
    {Action::MenuDown, engine::MoveDirection::Down},
    {Action::MenuLeft, engine::MoveDirection::Left},
    {Action::MenuRight, engine::MoveDirection::Right},
}};

// The level's pause panel when one is open and not already on its way out.
StopPanel* OpenPausePanel(InputPanel& hud) {
  engine::GameObject* go = hud.stopPanel.Get();
  StopPanel* panel = go && go->activeSelf() ? go->GetComponent<StopPanel>() : nullptr;
  return panel && !panel->closing() ? panel : nullptr;
}

}  // namespace

void ControlsRouter::Awake() { Controls::Load(); }

void ControlsRouter::Update() {
  // A key being captured for the controls page is not also a menu press.
  if (Controls::capturing()) {
    heldFor_.fill(0.0f);
    return;
  }
  Navigate();
  BackAndPause();
}

void ControlsRouter::Navigate() {
  engine::UiNavigation* nav = engine::UiNavigation::current();
  if (!nav) return;
  // Real time: menus are used while the game is paused.
  const float dt = engine::Time::unscaledDeltaTime();
  for (std::size_t i = 0; i < kMoves.size(); ++i) {
    if (!Controls::Held(kMoves[i].action)) {
      heldFor_[i] = 0.0f;
      continue;
    }
    if (Controls::Pressed(kMoves[i].action)) {
      heldFor_[i] = 0.0f;
      nav->Move(kMoves[i].direction);
      continue;
    }
    const float before = heldFor_[i];
    heldFor_[i] += dt;
    // Every interval boundary crossed past the delay is one more step.
    if (heldFor_[i] >= kRepeatDelay) {
      const auto steps = [](float t) {
        return t < kRepeatDelay ? -1 : static_cast<int>((t - kRepeatDelay) / kRepeatInterval);
      };
      for (int n = steps(before); n < steps(heldFor_[i]); ++n) nav->Move(kMoves[i].direction);
    }
  }
  if (Controls::Pressed(Action::Confirm)) nav->Submit();
}

void ControlsRouter::BackAndPause() {
  const bool back = Controls::Pressed(Action::Back);
  const bool pause = Controls::Pressed(Action::Pause);
  if (!back && !pause) return;
  engine::UiNavigation* nav = engine::UiNavigation::current();
  // The player is on keys or a pad: the panel this opens shows where the focus is.
  if (nav) nav->SetRingVisible(true);
  // A panel with the focus closes itself (the pause panel resumes).
  if (back && nav && nav->Cancel()) return;
  InputPanel* hud = InputPanel::instance();
  if (!hud) return;
  if (StopPanel* paused = OpenPausePanel(*hud)) {
    paused->Close();
  } else if (hud->gameObject().activeInHierarchy()) {
    engine::GameObject* stop = hud->stopPanel.Get();
    if (!stop || !stop->activeSelf()) hud->StopBtnClick();
  }
}
