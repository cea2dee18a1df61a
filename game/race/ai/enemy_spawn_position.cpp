/*
 * Places one AI rider when the spawn point wakes: the colour gives a template path, the template
 * is loaded and a copy is made at the point's position. The colour's root name is used twice, to
 * complete the path and to look for a rider already on the track. The copy is left with its
 * assembly root and an added EnemyControl both disabled, waiting for the race countdown.
 */
#include "game/race/ai/enemy_spawn_position.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/resources.h"
#include "engine/platform/trace.h"
#include "game/race/ai/enemy_control.h"
#include "game/riding/bike_and_character.h"

// An empty result means nobody is to be placed. The player is refused before its name is looked
// up, and a colour without a root name ends the same way, so Awake needs a single test.
std::string EnemySpawnPosition::TemplatePath(EnemyColorType colour) {
  if (colour == EnemyColorType::player) return {};
  const std::string name = AssemblyRootName(colour);
  return name.empty() ? std::string() : "Prefabs/Riders/" + name;
}

void EnemySpawnPosition::Awake() {
  const std::string path = TemplatePath(selfColorType);
  if (path.empty()) {
    engine::Log::Warningf("EnemySpawnPosition \"{}\": colour {} is no AI rider; nobody is placed", gameObject().Path(),
                          static_cast<int>(selfColorType));
    return;
  }
  const std::string name = AssemblyRootName(selfColorType);
  if (engine::GameObject* existing = engine::GameObject::Find(name)) {
    engine::Log::Warningf("EnemySpawnPosition: the track already holds \"{}\"; no second one is made",
                          existing->Path());
    return;
  }
  const engine::TemplatePtr templ = engine::Resources::Load<engine::Template>(path);
  if (!templ) return;
  const glm::vec3 at = transform().position();
  // The rotation is the identity (w = 1), so a turned spawn point still gives an unturned rider.
  engine::GameObject* copy = engine::Instantiate(*templ, at, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  if (!copy) return;
  rider = copy;
  // Waiting at the start until the countdown releases it: the root's input mapping would
  // hold the throttle down from the first frame.
  if (auto* root = copy->GetComponent<BikeAndCharacter>()) root->SetEnabled(false);
  // Added and switched off in the same call, so no frame passes with the control running.
  auto* control = copy->AddComponent<EnemyControl>();
  control->SetEnabled(false);
  engine::Trace::Event("rider_spawned", {{"template", path}, {"name", copy->name}, {"x", at.x}, {"y", at.y}});
}

void RegisterEnemySpawnComponents(engine::ComponentRegistry& registry) {
  // The player is not among the names a level document can use; Awake still checks for it, since
  // code can set the public field.
  registry.Register<EnemySpawnPosition>("EnemySpawnPosition")
      .Enum("selfColorType", &EnemySpawnPosition::selfColorType,
            {{"EnemyBlue", EnemyColorType::EnemyBlue},
             {"EnemyPurple", EnemyColorType::EnemyPurple},
             {"EnemyYellow", EnemyColorType::EnemyYellow},
             {"EnemyWhite", EnemyColorType::EnemyWhite}},
            EnemyColorType::EnemyBlue);
}
