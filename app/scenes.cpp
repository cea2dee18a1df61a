#include "app/runners.h"

#include "app/demo_ui_scene.h"
#include "content/scenes/scenes.h"
#include "engine/core/runtime.h"
#include "game/state/startup_objects.h"

namespace app {

void RegisterScenes(engine::Runtime& rt, const AppOptions& options) {
  content::scenes::RegisterSceneTemplates();
  // The first scene registered is where the run starts.
  if (options.demo == "ui") RegisterUiDemoScene(rt);
  // The start-up scene: the objects that live for the whole run, and the loading screen
  // that moves on to the menu. It is never loaded again.
  rt.RegisterScene(content::scenes::kStartupScene, [](engine::Scene&) {
    BuildStartupObjects();
    content::scenes::BuildLoadingScreen();
  });
  rt.RegisterScene("Main", [](engine::Scene&) { content::scenes::BuildMenuScene(); });
  rt.RegisterScene("Game", [](engine::Scene&) { content::scenes::BuildGameScene(); });
  // The menu as builds that fetch their content in bundles enter it.
  rt.RegisterScene("MainNew", [](engine::Scene&) { content::scenes::BuildMenuScene(); });
}

}  // namespace app
