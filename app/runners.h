#pragma once

#include "app/options.h"

#include <memory>

namespace engine {
class InputScriptPlayer;
class Runtime;
}  // namespace engine

namespace app {

/// Registers the scenes of the build; the first one registered is where a run starts.
void RegisterScenes(engine::Runtime& rt, const AppOptions& options);

/// The player of --input, or null without one. A script that does not parse is logged and
/// sets `ok` false: the run must not start.
std::unique_ptr<engine::InputScriptPlayer> LoadScriptedInput(const AppOptions& options, bool& ok);

/// Runs on the virtual clock until --seconds / --frames; returns the process exit code.
int RunHeadless(engine::Runtime& rt, const AppOptions& options);

/// Runs in a window on the real clock until it is closed; returns the process exit code.
int RunWindowed(engine::Runtime& rt, const AppOptions& options);

}  // namespace app
