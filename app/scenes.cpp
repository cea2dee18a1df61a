#include "app/runners.h"

#include "app/demo_ui_scene.h"
#include "engine/core/runtime.h"
#include "game/state/startup_objects.h"

namespace app {

void RegisterScenes(engine::Runtime& rt, const AppOptions& options) {
  // The first scene registered is where the run starts.
  if (options.demo == "ui") RegisterUiDemoScene(rt);
  // The start-up scene: the objects that live for the whole run.
  rt.RegisterScene("Boot", [](engine::Scene&) { BuildStartupObjects(); });
}

}  // namespace app
