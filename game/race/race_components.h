#pragma once

namespace engine {
class ComponentRegistry;
}

// Describes the race tracks' own component types for level documents: the AI riders'
// places (`EnemySpawnPosition`), their controller (`EnemyControl`) and a track's own
// background (`TrackBackground`).
void RegisterRaceComponents(engine::ComponentRegistry& registry);
