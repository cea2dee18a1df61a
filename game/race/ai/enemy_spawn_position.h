#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "game/riding/enemy_color_type.h"

namespace engine {
class ComponentRegistry;
class GameObject;
}  // namespace engine

class EnemyControl;

// Places one AI rider of a race track: when the track is created it makes the AI assembly
// of its colour ("Prefabs/Riders/EnemyBlue", ...) at its own position, waiting at the
// start: the assembly root switched off and an EnemyControl, switched off, that the race
// countdown enables at GO.
class EnemySpawnPosition : public engine::Component {
 public:
  EnemyColorType selfColorType = EnemyColorType::EnemyBlue;
  // The rider made, empty until then (or when its template is missing).
  engine::Ref<engine::GameObject> rider;

  // "Prefabs/Riders/" + the colour's root name; "" for the player and other values.
  static std::string TemplatePath(EnemyColorType colour);

 protected:
  void Awake() override;
};

// Describes `EnemySpawnPosition` for level documents (field `selfColorType`: "EnemyBlue",
// "EnemyPurple", "EnemyYellow", "EnemyWhite").
void RegisterEnemySpawnComponents(engine::ComponentRegistry& registry);
