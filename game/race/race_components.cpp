/*
 * Gathers the race's component registrations behind one call, passing the same registry to three
 * registration functions in turn.
 */
#include "game/race/race_components.h"

#include "game/race/ai/enemy_control.h"
#include "game/race/ai/enemy_spawn_position.h"
#include "game/race/track_background.h"

void RegisterRaceComponents(engine::ComponentRegistry& registry) {
  RegisterEnemySpawnComponents(registry);
  RegisterEnemyControlComponents(registry);
  RegisterTrackBackgroundComponents(registry);
}
