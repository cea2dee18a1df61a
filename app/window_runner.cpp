#include "app/runners.h"

#include "engine/core/key_code.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace app {
namespace {

engine::KeyCode KeyFromSdl(SDL_Keycode key) {
  // SDL names are "Left Shift", "Space", "A"; ours drop the spaces.
  std::string name = SDL_GetKeyName(key);
  name.erase(std::remove(name.begin(), name.end(), ' '), name.end());
  return engine::KeyFromName(name);
}

}  // namespace

int RunWindowed(engine::Runtime& rt, const AppOptions&) {
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  if (!(display && *display) && !(wayland && *wayland) && !(driver && *driver)) {
    engine::Log::Error("rampline: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set). "
                       "Try --headless.");
    return 1;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    engine::Log::Errorf("rampline: cannot start the video system ({}). Try --headless.", SDL_GetError());
    return 1;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_Window* window = SDL_CreateWindow("Rampline", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 1280, 720,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_GLContext context = window ? SDL_GL_CreateContext(window) : nullptr;
  if (!window || !context) {
    engine::Log::Errorf("rampline: cannot open a window with OpenGL 3.3 ({}). Try --headless.", SDL_GetError());
    if (window) SDL_DestroyWindow(window);
    SDL_Quit();
    return 1;
  }
  SDL_GL_SetSwapInterval(1);

  Uint64 last = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  bool running = true;
  while (running) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
      switch (e.type) {
        case SDL_QUIT: running = false; break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
          if (!e.key.repeat) rt.input().QueueKey(KeyFromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
          break;
        case SDL_WINDOWEVENT:
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) rt.SetApplicationPaused(true);
          if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) rt.SetApplicationPaused(false);
          break;
        default: break;
      }
    }
    const Uint64 now = SDL_GetPerformanceCounter();
    rt.Tick(static_cast<double>(now - last) / freq);
    last = now;

    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    glViewport(0, 0, w, h);
    glClearColor(0.36f, 0.62f, 0.86f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapWindow(window);
  }
  SDL_GL_DeleteContext(context);
  SDL_DestroyWindow(window);
  SDL_Quit();
  return 0;
}

}  // namespace app
