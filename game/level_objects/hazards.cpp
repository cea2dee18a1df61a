#include "game/level_objects/hazards.h"

#include "game/level_objects/acanthosphere.h"
#include "game/level_objects/barrel.h"
#include "game/level_objects/brickthorns.h"
#include "game/level_objects/gear.h"
#include "game/level_objects/rotate_icon.h"
#include "game/level_objects/saw_blade.h"
#include "game/level_objects/stone.h"

void RegisterHazardComponents(engine::ComponentRegistry& registry) {
  RegisterSawBladeComponents(registry);
  RegisterAcanthosphereComponents(registry);
  RegisterGearComponents(registry);
  RegisterBarrelComponents(registry);
  RegisterBrickthornsComponents(registry);
  RegisterStoneComponents(registry);
  RegisterRotateComponents(registry);
}
