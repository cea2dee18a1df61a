#pragma once

#include <string>

#include "game/controls/action.h"
#include "game/controls/control_bindings.h"

// The player's bindings in the preference store: one string key per action,
// "Controls.<action id>", holding its inputs' names joined by commas
// ("Key:A,Key:Left,Pad:LeftTrigger"). An action without a key has its defaults; an empty
// value is an action the player left without inputs.
class BindingStore {
 public:
  BindingStore() = delete;

  static constexpr const char* kKeyPrefix = "Controls.";
  static std::string KeyOf(Action action);

  // The stored bindings over the defaults. What cannot be used is left out with a
  // warning: names that are no input, reserved inputs, and an input a hand-edited store
  // gives to two actions live at the same time (the first in the action list keeps it).
  static ControlBindings Load();
  // Writes every action's key.
  static void Save(const ControlBindings& bindings);
  // Deletes every action's key: defaults again from the next Load.
  static void Clear();
};
