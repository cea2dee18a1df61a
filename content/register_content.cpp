/*
 * Fills the global component registry and the resource tables, so that documents and code can ask
 * for game content by name. One function does it in two stages: component types are described once
 * per process, then template and loader registration runs on each call. The second stage leans on
 * the first, because the document loader is handed the same registry the types went into.
 */
#include "content/register_content.h"

#include "content/backgrounds/backgrounds.h"
#include "content/level_objects/force_object_art.h"
#include "content/level_objects/mechanism_art.h"
#include "content/levels/hazard_art.h"
#include "content/levels/level_art.h"
#include "content/riders/assembly_templates.h"
#include "content/riders/bike_content.h"
#include "content/roots/level_roots.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/template_document.h"
#include "game/checkpoints/revive_point.h"
#include "game/level_objects/force_objects.h"
#include "game/level_objects/guides.h"
#include "game/level_objects/hazards.h"
#include "game/level_objects/breakables.h"
#include "content/levels/breakable_art.h"
#include "game/level_objects/mechanisms.h"
#include "game/race/race_components.h"
#include "game/results/finish.h"
#include "game/camera/change_camera_trigger.h"
#include "game/state/level_components.h"
#include "game/state/level_config.h"

// A second call skips the guarded block and repeats everything after it, so resources can be
// filled again without describing a type twice.
void RegisterContent() {
  // The component registry outlives Resources::Reset; describe the types only once.
  static const bool described = [] {
    RegisterLevelComponents(engine::ComponentRegistry::Global());
    RegisterCameraComponents(engine::ComponentRegistry::Global());
    RegisterCheckpointComponents(engine::ComponentRegistry::Global());
    content::levels::RegisterLevelArt(engine::ComponentRegistry::Global());
    RegisterFinishComponents(engine::ComponentRegistry::Global());
    RegisterForceObjectComponents(engine::ComponentRegistry::Global());
    content::level_objects::RegisterForceObjectArt(engine::ComponentRegistry::Global());
    RegisterHazardComponents(engine::ComponentRegistry::Global());
    RegisterGuideComponents(engine::ComponentRegistry::Global());
    content::levels::RegisterHazardArt(engine::ComponentRegistry::Global());
    // Breakables, props and their sounds.
    RegisterBreakableComponents(engine::ComponentRegistry::Global());
    content::levels::RegisterBreakableArt(engine::ComponentRegistry::Global());
    RegisterMechanismComponents(engine::ComponentRegistry::Global());
    content::level_objects::RegisterMechanismArt(engine::ComponentRegistry::Global());
    RegisterRaceComponents(engine::ComponentRegistry::Global());
    return true;
  }();
  (void)described;

  // These calls stay outside the guard because what they register has to be put back after
  // Resources::Reset.
  engine::RegisterTemplateDocumentLoader(engine::ComponentRegistry::Global());
  LevelConfig::RegisterResourceLoader();
  content::bg::RegisterBackgrounds();
  content::RegisterLevelRoots();
  content::levels::RegisterHazardTemplates();
  content::levels::RegisterBreakableTemplates();
  content::riders::RegisterBikeContent();
  // Keeps a once-only guard of its own for the spawn point type, which is why that type is not in
  // the list above.
  content::riders::RegisterRiderContent();
}
