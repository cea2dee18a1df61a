#include "app/runners.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/input_script_player.h"

#include <cmath>
#include <memory>

namespace app {

int RunHeadless(engine::Runtime& rt, const AppOptions& options) {
  std::unique_ptr<engine::InputScriptPlayer> player;
  if (!options.inputScript.empty()) {
    engine::InputScriptResult script = engine::LoadInputScript(options.inputScript);
    if (!script.ok) {
      engine::Log::Error(script.error);
      return 2;
    }
    player = std::make_unique<engine::InputScriptPlayer>(std::move(script.events));
  }

  // Without a limit a headless run would never end; ten seconds is a useful smoke run.
  long frameLimit = options.frames ? *options.frames : -1;
  if (options.seconds) frameLimit = static_cast<long>(std::llround(*options.seconds / options.dt));
  if (frameLimit < 0) frameLimit = static_cast<long>(std::llround(10.0 / options.dt));

  for (long frame = 0; frame < frameLimit; ++frame) {
    if (player && !player->Feed(rt, rt.time().unscaledTime)) {
      engine::Log::Error(player->error());
      return 2;
    }
    rt.Tick(options.dt);
  }
  return 0;
}

}  // namespace app
