#pragma once

#include "engine/platform/sdl_input.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class Runtime;

/// How the game window should be opened.
struct WindowOptions {
  std::string title = "Rampline";
  int width = 1280;   ///< window coordinates
  int height = 720;   ///< window coordinates
  bool fullscreen = false;
  bool resizable = true;
  /// No visible window: SDL's offscreen driver (EGL) renders real frames for screenshots.
  /// Chosen automatically when neither DISPLAY nor WAYLAND_DISPLAY is set.
  bool headless = false;
  bool vsync = true;
  /// Skips the GL 3.3 core attempt and asks for OpenGL ES 3.0 straight away.
  bool preferGles = false;
  /// Present() sleeps to Time::targetFrameRate when vsync is absent. Off for
  /// fast-forwarded headless runs.
  bool paceFrames = true;
};

/// The SDL window with its GL context, and the bridge from SDL's events to a Runtime.
class Window final {
 public:
  /// Opens a window and a GL 3.3 core context, falling back to OpenGL ES 3.0. Returns null
  /// and sets `*error` to a one-line reason when neither can be made.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string* error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Drains SDL's event queue: input goes to rt.input() (the first game controller too,
  /// with its rumble), minimise / focus changes to rt.SetApplicationPaused, F11 toggles
  /// fullscreen. False once quitting was asked for.
  bool PumpEvents(Runtime& rt);
  /// Real seconds since the previous call (0 on the first), for Runtime::Tick.
  double FrameSeconds();
  /// Shows the drawn frame, then waits out the rest of the frame when there is no vsync.
  void Present(int targetFrameRate);

  bool quitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  /// Window coordinates: the space of pointer positions and of the UI.
  glm::ivec2 size() const;
  /// Framebuffer pixels; larger than size() on high-DPI screens.
  glm::ivec2 drawableSize() const;
  /// Framebuffer pixels per window coordinate.
  float pixelRatio() const;

  bool fullscreen() const;
  void SetFullscreen(bool on);
  void ToggleFullscreen() { SetFullscreen(!fullscreen()); }

  bool headless() const { return headless_; }
  bool vsync() const { return vsync_; }
  bool isGles() const { return gles_; }
  bool paused() const { return paused_; }
  /// "OpenGL 4.5 (Core Profile) Mesa ..." as the driver reports it.
  const std::string& glDescription() const { return glDescription_; }
  const char* videoDriver() const;

  SdlInput& input() { return input_; }
  SDL_Window* sdlWindow() const { return window_; }
  void MakeContextCurrent();

 private:
  Window() = default;
  void UpdatePause(Runtime& rt);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  SdlInput input_;
  bool headless_ = false;
  bool vsync_ = false;
  bool gles_ = false;
  bool paceFrames_ = true;
  bool quitRequested_ = false;
  bool minimised_ = false;
  bool focused_ = true;
  bool paused_ = false;
  std::uint64_t lastFrameCounter_ = 0;
  std::uint64_t lastPresentCounter_ = 0;
  std::string glDescription_;
};

}  // namespace engine
