/*
 * Opens an SDL window with an OpenGL context, feeds SDL's events to a Runtime and paces the
 * presented frames. Create settles headless or visible mode, starts SDL and then tries one or two
 * context profiles. PumpEvents keeps the minimised and focus flags, from which UpdatePause derives
 * a single paused state. FrameSeconds and Present hold separate counters, so measuring a frame
 * does not disturb the waiting.
 */
#include "engine/platform/window.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace engine {
namespace {

// A variable that is set but empty counts as no display.
bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// Makes window and context as a pair, because SDL wants the GL attributes set before the window is
// created. On failure window is null again and why holds the reason, so the caller can retry with
// the same variables; on success the caller owns both.
bool TryContext(SDL_Window*& window, SDL_GLContext& context, const WindowOptions& o, bool headless, bool gles,
                std::string* why) {
  // Attributes persist between attempts, so a retry must start from the defaults.
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (o.resizable) flags |= SDL_WINDOW_RESIZABLE;
  if (o.fullscreen && !headless) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (headless) flags |= SDL_WINDOW_HIDDEN;
  window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!window) {
    *why = std::string("cannot create a window: ") + SDL_GetError();
    return false;
  }
  context = SDL_GL_CreateContext(window);
  if (!context) {
    *why = std::string(gles ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 core context: ") + SDL_GetError();
    // This window was made for the failed profile; the next attempt creates its own and overwrites
    // the pointer.
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
  }
  return true;
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string* error) {
  std::string scratch;
  // error may be null; messages then go to the scratch string.
  std::string& err = error ? *error : scratch;
  err.clear();
  if (options.width <= 0 || options.height <= 0) {
    err = "window size must be positive";
    return nullptr;
  }
  const bool headless = options.headless || !HasDisplay();
  // SDL reads the driver hint when video starts, so it is set before the init below and skipped if
  // video is already running.
  if (headless && !SDL_WasInit(SDL_INIT_VIDEO)) {
    // The offscreen driver draws through EGL into a pbuffer: real GL frames, no display.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  }
  // A phone-style game: a touch must not also click, a click must not also touch.
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    err = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // Controllers are optional; a failure here must not cost the window.
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    Log::Warningf("window: no game controller support: {}", SDL_GetError());
  }

  std::unique_ptr<Window> w(new Window());
  w->headless_ = headless;
  w->paceFrames_ = options.paceFrames;
  SDL_GLContext ctx = nullptr;
  std::string whyCore, whyEs;
  bool ok = false;
  if (!options.preferGles) ok = TryContext(w->window_, ctx, options, headless, false, &whyCore);
  if (!ok) {
    ok = TryContext(w->window_, ctx, options, headless, true, &whyEs);
    w->gles_ = ok;
  }
  if (!ok) {
    // With preferGles the core attempt never ran and whyCore is empty, so only the ES reason is
    // reported.
    err = options.preferGles ? whyEs : whyCore + "; " + whyEs;
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    return nullptr;
  }
  w->context_ = ctx;
  SDL_GL_MakeCurrent(w->window_, ctx);

  using GetStringFn = const unsigned char* (*)(unsigned int);
  // glGetString needs a current context, so this follows SDL_GL_MakeCurrent.
  auto getString = reinterpret_cast<GetStringFn>(SDL_GL_GetProcAddress("glGetString"));
  if (getString) {
    constexpr unsigned int kVersion = 0x1F02, kRenderer = 0x1F01;
    const auto* v = getString(kVersion);
    const auto* r = getString(kRenderer);
    w->glDescription_ = std::string(v ? reinterpret_cast<const char*>(v) : "?") + " | " +
                        (r ? reinterpret_cast<const char*>(r) : "?");
  }
  // A pbuffer has no display to wait for, so offscreen frames always count as unsynced.
  w->vsync_ = !headless && options.vsync && SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
  // Asks for 0 outright, since the default interval may already make swaps wait.
  if (!options.vsync) SDL_GL_SetSwapInterval(0);
  w->input_.OpenFirstGamepad();
  Log::Infof("window: {}x{} via {}{}, {}", options.width, options.height, SDL_GetCurrentVideoDriver(),
             headless ? " (headless)" : "", w->glDescription_);
  return w;
}

// The context goes before its window, and both before the video subsystem they depend on.
Window::~Window() {
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::MakeContextCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

const char* Window::videoDriver() const {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

glm::ivec2 Window::size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

// A 1280-wide window with 2560 drawable pixels gives 2. A zero width gives 1 instead of dividing
// by zero.
float Window::pixelRatio() const {
  const glm::ivec2 s = size();
  const glm::ivec2 d = drawableSize();
  return s.x > 0 ? static_cast<float>(d.x) / static_cast<float>(s.x) : 1.0f;
}

// SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so this test covers both
// kinds.
bool Window::fullscreen() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0; }

void Window::SetFullscreen(bool on) {
  if (headless_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Log::Warningf("window: fullscreen switch failed: {}", SDL_GetError());
  }
}

void Window::UpdatePause(Runtime& rt) {
  // A hidden window never has focus, so only minimising pauses it.
  const bool paused = minimised_ || (!focused_ && !headless_);
  // The runtime hears of changes only, so repeated focus or minimise events do not pause it twice.
  if (paused != paused_) {
    paused_ = paused;
    rt.SetApplicationPaused(paused);
  }
}

// The window size is read once and used for the whole batch of events. A quit event does not cut
// the batch short, and since quitRequested_ is never cleared, every later call returns false too.
bool Window::PumpEvents(Runtime& rt) {
  SDL_Event e;
  const glm::ivec2 s = size();
  const glm::vec2 windowSize{static_cast<float>(s.x), static_cast<float>(s.y)};
  // A controller opened with the window, before any event, still has to be announced.
  input_.SyncPad(rt.input());
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quitRequested_ = true;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        minimised_ = true;
        UpdatePause(rt);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        minimised_ = false;
        UpdatePause(rt);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_HIDDEN:
            // A headless window is created hidden, so its hidden event must not count as minimised
            // and pause the run.
            if (!headless_) minimised_ = true;
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_MAXIMIZED:
          case SDL_WINDOWEVENT_SHOWN:
            minimised_ = false;
            break;
          case SDL_WINDOWEVENT_FOCUS_LOST:
            focused_ = false;
            // Fingers and keys held while focus leaves would otherwise stay down.
            rt.input().ReleaseAll();
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            focused_ = true;
            break;
          default:
            break;
        }
        UpdatePause(rt);
        break;
      case SDL_KEYDOWN:
        // Key repeats are skipped, so holding F11 toggles once. The key still reaches the input
        // below.
        if (e.key.keysym.scancode == SDL_SCANCODE_F11 && !e.key.repeat) ToggleFullscreen();
        input_.HandleEvent(e, rt.input(), windowSize);
        break;
      default:
        input_.HandleEvent(e, rt.input(), windowSize);
        break;
    }
  }
  return !quitRequested_;
}

double Window::FrameSeconds() {
  const std::uint64_t now = SDL_GetPerformanceCounter();
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  // Zero marks that there was no previous call. With a counter of 1,000,000 ticks a second, a
  // difference of 16,000 gives 0.016.
  const double dt = lastFrameCounter_ ? static_cast<double>(now - lastFrameCounter_) / freq : 0.0;
  lastFrameCounter_ = now;
  return dt;
}

void Window::Present(int targetFrameRate) {
  SDL_GL_SwapWindow(window_);
  // With vsync the swap itself waits, and without pacing nobody should; the counter is still
  // recorded.
  if (vsync_ || !paceFrames_) {
    lastPresentCounter_ = SDL_GetPerformanceCounter();
    return;
  }
  const int fps = targetFrameRate > 0 ? targetFrameRate : 60;
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  const auto frameTicks = static_cast<std::uint64_t>(freq / fps);
  if (lastPresentCounter_) {
    // The deadline builds on the previous deadline, not on the wake-up time, so small overruns do
    // not add up.
    const std::uint64_t due = lastPresentCounter_ + frameTicks;
    std::uint64_t now = SDL_GetPerformanceCounter();
    if (now < due) {
      const auto ms = static_cast<Uint32>(static_cast<double>(due - now) * 1000.0 / freq);
      // SDL_Delay can overrun, so the sleep ends early and the loop below spins through the rest.
      // With 10.4 ms left, ms is 10 and the sleep is 9.
      if (ms > 1) SDL_Delay(ms - 1);
      // Leaves now at or past due, which keeps the unsigned now - due below from wrapping.
      while ((now = SDL_GetPerformanceCounter()) < due) {
      }
    }
    // After a long stall start afresh rather than racing to catch up.
    lastPresentCounter_ = (now - due > frameTicks) ? now : due;
  } else {
    // The first frame has no deadline; it only starts the schedule.
    lastPresentCounter_ = SDL_GetPerformanceCounter();
  }
}

}  // namespace engine
