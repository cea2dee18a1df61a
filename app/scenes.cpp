#include "app/runners.h"

#include "app/demo_ui_scene.h"
#include "content/scenes/scenes.h"
#include "engine/core/runtime.h"
#include "game/flow/startup_objects.h"

namespace app {

void RegisterScenes(engine::Runtime& rt, const AppOptions& options) {
  content::scenes::RegisterSceneTemplates();
  // The first scene registered is where the run starts.
  if (options.demo == "ui") RegisterUiDemoScene(rt);
  // The start-up scene: the objects that live for the whole run, and the loading screen
  // that moves on to the menu. It is never loaded again.
  // With --level or --race the run goes from the start-up objects straight into the level,
  // so the loading screen (which moves on to the menu) is left out.
  const bool straightToLevel = options.level.has_value() || options.race.has_value();
  if (!options.bundles.empty()) {
    // A bundle build has no content before its bundles are in: the start-up scene is the
    // loading screen and the bundle manager alone; "MainNew" brings up the rest.
    const bool remote = options.bundles == "remote";
    rt.RegisterScene(content::scenes::kStartupScene,
                     [remote](engine::Scene&) { content::scenes::BuildBundleLoadingScreen(remote); });
  } else {
    rt.RegisterScene(content::scenes::kStartupScene, [straightToLevel](engine::Scene&) {
      BuildStartupObjects();
      if (!straightToLevel) content::scenes::BuildLoadingScreen();
    });
  }
  if (options.level) InstallStartLevel(rt, *options.level);
  if (options.race) InstallStartRace(rt, *options.race);
  rt.RegisterScene("Main", [](engine::Scene&) { content::scenes::BuildMenuScene(); });
  rt.RegisterScene("Game", [](engine::Scene&) { content::scenes::BuildGameScene(); });
  // The menu as builds that fetch their content in bundles enter it.
  // The objects that live for the whole run read their content as they come up, so in a
  // bundle build they come up here, once the bundles are in (each is made only once).
  rt.RegisterScene("MainNew", [](engine::Scene&) {
    BuildStartupObjects();
    content::scenes::BuildMenuScene();
  });
}

}  // namespace app
