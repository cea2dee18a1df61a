#pragma once

#include <optional>
#include <vector>

#include "game/controls/action.h"
#include "game/controls/bind_result.h"
#include "game/controls/binding.h"
#include "game/controls/binding_capture.h"
#include "game/controls/control_bindings.h"

// The game's controls as the rest of the game sees them: the live bindings, what each
// action reads this frame on the current runtime's input, and what the controls page needs
// to change them (every change is stored at once and survives a restart).
//
// Riding code asks Held / Pressed; it never looks at keys or pad buttons itself, so a
// rebound input drives the bike and the old one stops doing so.
class Controls {
 public:
  Controls() = delete;

  // The stored bindings (the defaults where none are stored); the start-up objects load
  // them once the preference store is there.
  static void Load();
  static const ControlBindings& bindings();

  // Any input of `action` is down / went down / came up this frame.
  static bool Held(Action action);
  static bool Pressed(Action action);
  static bool Released(Action action);

  // --- The controls page ----------------------------------------------------------------
  // Binds and stores, or refuses and changes nothing (see ControlBindings::Bind).
  static BindResult Bind(Action action, const Binding& b, const std::optional<Binding>& replacing = std::nullopt);
  static bool Unbind(Action action, const Binding& b);
  static void ResetToDefaults();
  static std::vector<BindResult> ResetToDefaults(Action action);

  // Listens for the next input for `action` from the next frame on. While it listens, and
  // on the frame it caught something, the menus ignore their actions, so the press being
  // captured does not also confirm or go back.
  static void BeginCapture(Action action, BindingCapture::Devices devices = BindingCapture::Devices::Any);
  static void CancelCapture();
  static bool capturing();
  // What the capture caught, handed over once: nullopt while it listens on, when none
  // runs, and after the catch has been taken. Binding it is the page's call.
  static std::optional<Binding> PollCapture();

  // A menu or panel on screen has the focus: the riding actions stand down.
  static bool MenuHasFocus();

  // Defaults again, no capture (tests, a new run). Leaves the store alone.
  static void ResetStaticState();
};
