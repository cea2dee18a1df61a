#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/key_code.h"

namespace engine {

/// One scripted input: a key going down or up, or a pointer action on a UI object.
struct InputScriptEvent {
  enum class Kind { KeyDown, KeyUp, Tap, Press, Release };

  /// Unscaled seconds since launch.
  double time = 0.0;
  Kind kind = Kind::KeyDown;
  /// Canonical key name for key events ("Space"), the UI object path otherwise.
  std::string target;
  /// 1-based line in the script, so a runner can point back at the source.
  int line = 0;
  /// The key for KeyDown/KeyUp; None for pointer events.
  KeyCode key = KeyCode::None;
};

/// Either every event of a script or the first thing wrong with it, never a mix.
struct InputScriptResult {
  bool ok = false;
  /// "input script line N: ..." or "input script: cannot read <path>"; empty when ok.
  std::string error;
  /// Sorted by time; events with equal times keep their order in the script.
  std::vector<InputScriptEvent> events;
};

/// Parses script text: "at <seconds> <down|up> <key>" or
/// "at <seconds> <tap|press|release> <object path>", one per line; '#' starts a comment.
InputScriptResult ParseInputScript(std::string_view text);

/// Reads and parses the script file at `path`.
InputScriptResult LoadInputScript(const std::string& path);

}  // namespace engine
