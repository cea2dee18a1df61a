#include "game/flow/main_root.h"

#include "engine/core/asset.h"
#include "engine/core/runtime.h"
#include "engine/platform/resources.h"

void MainRoot::Awake() {
  // A missing template has been logged by Resources; the scene stays empty rather than
  // falling over.
  if (engine::TemplatePtr menu = engine::Resources::Load<engine::Template>(kMenuTemplate)) engine::Instantiate(*menu);
}
