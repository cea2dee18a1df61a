#include "app/runners.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/input_script_player.h"
#include "engine/platform/window.h"
#include "engine/render/render_service.h"

#include <cmath>
#include <memory>

namespace app {

int RunHeadless(engine::Runtime& rt, const AppOptions& options) {
  bool scriptOk = true;
  std::unique_ptr<engine::InputScriptPlayer> player = LoadScriptedInput(options, scriptOk);
  if (!scriptOk) return 2;

  // A screenshot needs real pixels: an offscreen GL context through SDL's offscreen driver.
  // Otherwise nothing is drawn and the null renderer keeps every component working.
  auto& render = rt.GetService<engine::RenderService>();
  std::unique_ptr<engine::Window> window;
  if (!options.screenshot.empty()) {
    engine::WindowOptions wo;
    wo.headless = true;
    wo.paceFrames = false;
    wo.vsync = false;
    std::string error;
    window = engine::Window::Create(wo, &error);
    if (!window || !render.AttachWindow(*window)) {
      engine::Log::Errorf("rampline: no offscreen GL context for the screenshot: {}", error);
      return 1;
    }
    render.RequestScreenshot(options.screenshot, options.screenshotAt);
  } else {
    render.SetScreenSize({1920, 1080});
    render.SetGatherWithoutWindow(false);
  }

  // Without a limit a headless run would never end; ten seconds is a useful smoke run.
  long frameLimit = options.frames ? *options.frames : -1;
  if (options.seconds) frameLimit = static_cast<long>(std::llround(*options.seconds / options.dt));
  if (frameLimit < 0) frameLimit = static_cast<long>(std::llround(10.0 / options.dt));
  if (window) {
    // The shot must be taken even when the run is shorter than its time.
    const long shotFrame = static_cast<long>(std::ceil(options.screenshotAt / options.dt)) + 1;
    frameLimit = std::max(frameLimit, shotFrame);
  }

  int result = 0;
  for (long frame = 0; frame < frameLimit; ++frame) {
    if (player && !player->Feed(rt, rt.time().unscaledTime)) {
      engine::Log::Error(player->error());
      result = 2;
      break;
    }
    if (window) window->PumpEvents(rt);
    rt.Tick(options.dt);
    if (window) window->Present(-1);
  }
  if (window) {
    if (render.screenshotsTaken() == 0) {
      engine::Log::Errorf("rampline: the screenshot {} was not taken", options.screenshot);
      result = result ? result : 1;
    }
    render.DetachWindow();
  }
  return result;
}

}  // namespace app
