#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/gamepad.h"
#include "engine/core/key_code.h"

namespace engine {

/// One scripted input: a key going down or up, a pointer action on a UI object, or a game
/// controller being plugged in, pulled out, pressed or moved.
struct InputScriptEvent {
  enum class Kind { KeyDown, KeyUp, Tap, Press, Release, PadConnect, PadDisconnect, PadButton, PadAxis };

  /// Unscaled seconds since launch.
  double time = 0.0;
  Kind kind = Kind::KeyDown;
  /// Canonical key name for key events ("Space"), the button or axis name for pad events
  /// ("RightTrigger"), the UI object path otherwise.
  std::string target;
  /// 1-based line in the script, so a runner can point back at the source.
  int line = 0;
  /// The key for KeyDown/KeyUp; None for pointer events.
  KeyCode key = KeyCode::None;
  /// PadButton: the button, going down when `value` is 1 and up when it is 0.
  GamepadButton padButton = GamepadButton::Count;
  /// PadAxis: the axis, moved to `value` (sticks -1..1, triggers 0..1).
  GamepadAxis padAxis = GamepadAxis::Count;
  float value = 0.0f;
};

/// Either every event of a script or the first thing wrong with it, never a mix.
struct InputScriptResult {
  bool ok = false;
  /// "input script line N: ...", "input script: cannot read <path>" or "input script: <path>
  /// is larger than ..."; empty when ok. Words quoted from the script go through
  /// EscapeForMessage.
  std::string error;
  /// Sorted by time; events with equal times keep their order in the script.
  std::vector<InputScriptEvent> events;
};

/// Parses script text, one event per line; '#' starts a comment:
///   at <seconds> <down|up> <key>
///   at <seconds> <tap|press|release> <object path>
///   at <seconds> pad <down|up> <button or trigger>   (a trigger goes fully in or out)
///   at <seconds> pad axis <axis> <value>               (sticks -1..1, triggers 0..1)
///   at <seconds> pad <connect|disconnect>
/// A pad event before any "pad connect" plugs the scripted pad in.
InputScriptResult ParseInputScript(std::string_view text);

/// The most a script file may hold. Real scripts are a few hundred bytes; the limit keeps a
/// wrong path (a device, a log file) from being read for ever.
inline constexpr std::size_t kMaxInputScriptBytes = 1024 * 1024;

/// Reads and parses the script file at `path`, at most kMaxInputScriptBytes of it.
InputScriptResult LoadInputScript(const std::string& path);

/// `text` as an error message may quote it: control bytes, DEL and bytes that are not
/// UTF-8 become \xNN, a backslash \\; valid UTF-8 stays. Past `maxChars` characters it is
/// cut and ends in "…".
std::string EscapeForMessage(std::string_view text, std::size_t maxChars = 40);

}  // namespace engine
