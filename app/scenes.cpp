#include "app/runners.h"

#include "app/demo_ui_scene.h"
#include "engine/core/runtime.h"

namespace app {

void RegisterScenes(engine::Runtime& rt, const AppOptions& options) {
  // The first scene registered is where the run starts.
  if (options.demo == "ui") RegisterUiDemoScene(rt);
  // The start-up scene. Game systems attach to it as they are built.
  rt.RegisterScene("Boot", [](engine::Scene&) { engine::GameObject::Create("Boot"); });
}

}  // namespace app
