#pragma once

#include "app/options.h"

namespace engine {
class Runtime;
}

namespace app {

/// Registers the scenes of the build; the first one registered is where a run starts.
void RegisterScenes(engine::Runtime& rt, const AppOptions& options);

/// Runs on the virtual clock until --seconds / --frames; returns the process exit code.
int RunHeadless(engine::Runtime& rt, const AppOptions& options);

/// Runs in a window on the real clock until it is closed; returns the process exit code.
int RunWindowed(engine::Runtime& rt, const AppOptions& options);

}  // namespace app
