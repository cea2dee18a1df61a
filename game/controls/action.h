#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

// What the player can do with a key, a pad or a finger, whatever is bound to it.
enum class Action {
  Brake,
  Throttle,
  Boost,
  LeanForward,  // clockwise, nose down
  LeanBack,     // counter-clockwise, nose up
  Pause,
  Confirm,  // presses the focused button of a menu or panel
  Back,     // closes the open panel; in a level with none open, pauses
  MenuUp,
  MenuDown,
  MenuLeft,
  MenuRight,
  Count,
};

// When an action is live. Two actions may share an input only when they are never live at
// the same time (throttle and the menus' "right" both on the right arrow), or when they
// mean the same there (pause and back both stop the ride).
enum ActionContext : unsigned {
  kRiding = 1u << 0,  // a level's HUD is up and no panel has the focus
  kMenus = 1u << 1,   // a menu or panel has the focus
};

struct ActionInfo {
  Action action;
  // Stable name: preference keys and logs ("lean_forward"). Never shown to the player.
  std::string_view id;
  // Key of the action's name in the game's text table, for the controls page.
  std::string_view textKey;
  unsigned contexts;
};

inline constexpr std::size_t kActionCount = static_cast<std::size_t>(Action::Count);

// Every action, in the order the controls page lists them.
const std::array<ActionInfo, kActionCount>& AllActions();
// The entry of `action`; the first entry for Count and out-of-range values.
const ActionInfo& InfoOf(Action action);
std::optional<Action> ActionFromId(std::string_view id);
// Whether `a` and `b` may be bound to the same input.
bool MayShareInput(Action a, Action b);
