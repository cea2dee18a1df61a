/*
 * Holds the constant table that describes each action and answers questions about it by action, by
 * id and by pair. The table is indexed by enum value, which a compile-time check enforces, so
 * InfoOf is a plain array access while ActionFromId has to scan. MayShareInput compares the rows'
 * context bits to decide whether two actions can hold the same input.
 */
#include "game/controls/action.h"

namespace {

// The text keys are the text table's: the table holds what the player reads.
constexpr std::array<ActionInfo, kActionCount> kActions = {{
    {Action::Brake, "brake", "controls.action.brake", kRiding},
    {Action::Throttle, "throttle", "controls.action.throttle", kRiding},
    {Action::Boost, "boost", "controls.action.boost", kRiding},
    {Action::LeanForward, "lean_forward", "controls.action.lean_forward", kRiding},
    {Action::LeanBack, "lean_back", "controls.action.lean_back", kRiding},
    // Pause also resumes from the pause panel, which has the focus.
    {Action::Pause, "pause", "controls.action.pause", kRiding | kMenus},
    {Action::Confirm, "confirm", "controls.action.confirm", kMenus},
    // Back pauses a ride as well as closing panels.
    {Action::Back, "back", "controls.action.back", kRiding | kMenus},
    {Action::MenuUp, "menu_up", "controls.action.menu_up", kMenus},
    {Action::MenuDown, "menu_down", "controls.action.menu_down", kMenus},
    {Action::MenuLeft, "menu_left", "controls.action.menu_left", kMenus},
    {Action::MenuRight, "menu_right", "controls.action.menu_right", kMenus},
}};

// A forgotten row fails this too: the array's tail is zero-filled, so its last entry reads as
// Brake (0) at index 11.
constexpr bool InOrder() {
  for (std::size_t i = 0; i < kActions.size(); ++i) {
    if (static_cast<std::size_t>(kActions[i].action) != i) return false;
  }
  return true;
}
static_assert(InOrder(), "kActions is indexed by Action");

}  // namespace

const std::array<ActionInfo, kActionCount>& AllActions() { return kActions; }

const ActionInfo& InfoOf(Action action) {
  const auto i = static_cast<std::size_t>(action);
  return i < kActionCount ? kActions[i] : kActions[0];
}

std::optional<Action> ActionFromId(std::string_view id) {
  for (const ActionInfo& a : kActions) {
    if (a.id == id) return a.action;
  }
  return std::nullopt;
}

bool MayShareInput(Action a, Action b) {
  if (a == b) return true;
  const bool pauseAndBack = (a == Action::Pause && b == Action::Back) || (a == Action::Back && b == Action::Pause);
  if (pauseAndBack) return true;
  // Throttle (1) and MenuRight (2) have no bit in common and may share; Boost (1) and Back (3)
  // overlap in riding and may not.
  return (InfoOf(a).contexts & InfoOf(b).contexts) == 0;
}
