#include "app/runners.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/input_script_player.h"
#include "engine/platform/window.h"
#include "engine/render/render_service.h"
#include "game/flow/level_notice.h"
#include "game/ghosts/ghost_session.h"
#include "game/sdk/kx_http_request.h"

#include <chrono>
#include <cmath>
#include <memory>
#include <optional>
#include <thread>

namespace app {

int RunHeadless(engine::Runtime& rt, const AppOptions& options) {
  bool scriptOk = true;
  std::unique_ptr<engine::InputScriptPlayer> player = LoadScriptedInput(options, scriptOk);
  if (!scriptOk) return kExitUsage;

  // A screenshot needs real pixels: an offscreen GL context through SDL's offscreen driver.
  // Otherwise nothing is drawn and the null renderer keeps every component working.
  auto& render = rt.GetService<engine::RenderService>();
  std::unique_ptr<engine::Window> window;
  if (!options.screenshot.empty()) {
    engine::WindowOptions wo;
    wo.headless = true;
    wo.paceFrames = false;
    wo.vsync = false;
    if (options.width > 0) wo.width = options.width;
    if (options.height > 0) wo.height = options.height;
    std::string error;
    window = engine::Window::Create(wo, &error);
    if (!window || !render.AttachWindow(*window)) {
      engine::Log::Errorf("rampline: no offscreen GL context for the screenshot: {}", error);
      return kExitCannotStart;
    }
    render.RequestScreenshot(options.screenshot, options.screenshotAt);
  } else {
    render.SetScreenSize(options.width > 0 ? glm::ivec2(options.width, options.height) : glm::ivec2(1920, 1080));
    render.SetGatherWithoutWindow(false);
  }

  const long frameLimit = HeadlessFrameLimit(options, window != nullptr);

  int result = 0;
  // A replay without a length of its own lasts until its finish card has had two seconds.
  const bool replayTimed = !options.replayFile.empty() && !options.frames && !options.seconds;
  const long limit = replayTimed ? static_cast<long>(RunRecordLimits::kMaxFrames) : frameLimit;
  long afterReplay = -1;
  for (long frame = 0; frame < limit; ++frame) {
    if (player && !player->Feed(rt, rt.time().unscaledTime)) {
      engine::Log::Error(player->error());
      result = kExitUsage;
      break;
    }
    if (window) window->PumpEvents(rt);
    // The game's clock is virtual here, the network's is not: while a request (bundles, the
    // services' reports) is on its way the clock waits for it (the client's own timeouts
    // bound the wait), so a run plays the same whatever the connection's speed or the load
    // of the machine.
    while (KxHttpRequest::inFlight() > 0) {
      KxHttpRequest::Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // A replay feeds the frames it was recorded with, or it would not ride the same run.
    rt.Tick(GhostSession::FrameDt(options.dt));
    if (!GhostSession::replayProblem().empty()) {
      result = kExitUsage;
      break;
    }
    if (replayTimed && GhostSession::replayDone() && afterReplay < 0) afterReplay = frame;
    if (replayTimed && afterReplay >= 0 && frame - afterReplay >= std::lround(2.0 / options.dt)) break;
    if (replayTimed && !GhostSession::replaying()) break;
    if (window) window->Present(-1);
    // A level that could not be built sends the game back to the menu; a script waiting
    // on the level would wait for nothing, so the run ends there with its own code.
    if (LevelNotice::failedBuilds() > 0 && rt.activeScene().name() != "Game") {
      engine::Log::Error("rampline: the level could not be built; the headless run stops");
      result = kExitLevelFailed;
      break;
    }
  }
  if (result == 0 && LevelNotice::failedBuilds() > 0) result = kExitLevelFailed;
  if (window) {
    if (render.screenshotsTaken() == 0) {
      engine::Log::Errorf("rampline: the screenshot {} was not taken", options.screenshot);
      result = result ? result : kExitCannotStart;
    }
    render.DetachWindow();
  }
  return result;
}

}  // namespace app
