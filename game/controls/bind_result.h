#pragma once

#include <string_view>

#include "game/controls/action.h"
#include "game/controls/binding.h"

// Why a binding was refused. The controls page shows the text table's message for it
// (messageKey), with the other action's name for a clash.
enum class BindRefusal {
  None,      // accepted
  Clash,     // another action live at the same time already has the input
  Reserved,  // the game keeps the input for itself (F11: fullscreen)
  Invalid,   // not an input at all (no key, a trigger pulled the wrong way, no such action)
};

// The answer to binding an input to an action.
struct BindResult {
  BindRefusal refusal = BindRefusal::None;
  // The input asked for.
  Binding binding;
  // Clash only: the action that keeps the input.
  Action clashesWith = Action::Count;

  bool ok() const { return refusal == BindRefusal::None; }
  // Key of the message in the game's text table: "controls.refused.clash" and so on;
  // empty when accepted.
  std::string_view messageKey() const;
};
