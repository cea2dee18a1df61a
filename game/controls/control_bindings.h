#pragma once

#include <array>
#include <optional>
#include <vector>

#include "game/controls/action.h"
#include "game/controls/bind_result.h"
#include "game/controls/binding.h"

// Which inputs each action is bound to. Any number per action (the keyboard defaults give
// most actions two keys, the pad one or two inputs); no input belongs to two actions that
// are live at the same time.
class ControlBindings {
 public:
  // The game's defaults (see default_bindings.cpp).
  static ControlBindings Defaults();

  // The inputs of `action`, in the order they were bound; empty for Count.
  const std::vector<Binding>& Of(Action action) const;

  // Whether `b` may go to `action`: refused when it is not an input, the game keeps it, or
  // another action live at the same time has it.
  BindResult Check(Action action, const Binding& b) const;
  // Check, then bind: appended, or put where `replacing` was. Binding what the action
  // already has is accepted and changes nothing.
  BindResult Bind(Action action, const Binding& b, const std::optional<Binding>& replacing = std::nullopt);
  // Takes `b` off `action`; false when it did not have it.
  bool Unbind(Action action, const Binding& b);
  // Replaces every input of `action` as given, unchecked (loading, tests).
  void Set(Action action, std::vector<Binding> bindings);

  void ResetToDefaults();
  // The defaults of one action, less any another action has taken meanwhile; returns the
  // refusals of those left out.
  std::vector<BindResult> ResetToDefaults(Action action);

  // The actions `b` is bound to.
  std::vector<Action> ActionsBoundTo(const Binding& b) const;

  // Inputs no action can have.
  static bool IsReserved(const Binding& b);

  friend bool operator==(const ControlBindings& a, const ControlBindings& b) { return a.bindings_ == b.bindings_; }

 private:
  std::array<std::vector<Binding>, kActionCount> bindings_;
};
