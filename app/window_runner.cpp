#include "app/runners.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/input_script_player.h"
#include "engine/platform/window.h"
#include "engine/render/render_service.h"
#include "game/ghosts/ghost_session.h"
#include "game/settings/player_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace app {

int RunWindowed(engine::Runtime& rt, const AppOptions& options) {
  // A script plays on the real clock here: demos and checks of what a player sees.
  bool scriptOk = true;
  std::unique_ptr<engine::InputScriptPlayer> player = LoadScriptedInput(options, scriptOk);
  if (!scriptOk) return kExitUsage;
  // Without a display SDL would quietly fall back to its offscreen driver: a game nobody
  // can see. Say so instead, and point at the mode that is meant for it.
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!(display && *display) && !(wayland && *wayland) && !(driver && *driver)) {
    engine::Log::Error("rampline: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set). "
                       "Try --headless.");
    return kExitCannotStart;
  }
  engine::WindowOptions wo;
  if (options.width > 0) wo.width = options.width;
  if (options.height > 0) wo.height = options.height;
  std::string error;
  std::unique_ptr<engine::Window> window = engine::Window::Create(wo, &error);
  if (!window) {
    engine::Log::Errorf("rampline: {}. Try --headless.", error);
    return kExitCannotStart;
  }
  auto& render = rt.GetService<engine::RenderService>();
  if (!render.AttachWindow(*window)) {
    engine::Log::Error("rampline: the renderer could not start on this window. Try --headless.");
    return kExitCannotStart;
  }
  if (!options.screenshot.empty()) render.RequestScreenshot(options.screenshot, options.screenshotAt);
  // The player's fullscreen choice reaches the window from the settings, now and on change.
  engine::Window* shown = window.get();
  settings::SetFullscreenHook([shown](bool on) {
    if (shown->fullscreen() != on) shown->SetFullscreen(on);
  });
  if (settings::Current().fullscreen) shown->SetFullscreen(true);
  bool wasFullscreen = shown->fullscreen();

  int result = 0;
  double clockCarry = 0.0;
  // --frames and --seconds both bound the run here too; whichever comes first ends it.
  for (long frame = 0; !options.frames || frame < *options.frames; ++frame) {
    if (player && !player->Feed(rt, rt.time().unscaledTime)) {
      engine::Log::Error(player->error());
      result = kExitUsage;
      break;
    }
    if (!window->PumpEvents(rt)) break;
    // F11 (or the window manager) changed the mode: the setting keeps what is on screen,
    // so the settings panel and the next launch agree with it.
    if (const bool now = shown->fullscreen(); now != wasFullscreen) {
      wasFullscreen = now;
      if (now != settings::Current().fullscreen) settings::SetFullscreen(now);
    }
    // The window's clock is read in whole ticks (the remainder carried to the next frame),
    // so a recorded run keeps each frame in two bytes; a replay's own steps keep it exact.
    clockCarry += window->FrameSeconds() * RunRecordLimits::kTicksPerSecond;
    const double ticks = std::max(1.0, std::floor(clockCarry));
    clockCarry -= ticks;
    rt.Tick(GhostSession::FrameDt(ticks / RunRecordLimits::kTicksPerSecond));
    if (!GhostSession::replayProblem().empty()) {
      result = kExitUsage;
      break;
    }
    window->Present(rt.time().targetFrameRate);
    if (options.seconds && rt.time().realtimeSinceStartup >= *options.seconds) break;
  }
  settings::SetFullscreenHook(nullptr);
  render.DetachWindow();
  return result;
}

}  // namespace app
