#pragma once

namespace content {

/// Registers the UI roots created beside a level or a race track: "Prefabs/Level/LevelRoot"
/// and "Prefabs/PVE/PVERoot", each a root object holding a screen canvas named "Canvas"
/// that the HUD and panel templates fill.
void RegisterLevelRoots();

}  // namespace content
