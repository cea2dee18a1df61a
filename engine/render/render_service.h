#pragma once

#include "engine/core/runtime.h"
#include "engine/render/bitmap.h"
#include "engine/render/material.h"
#include "engine/render/render_backend.h"
#include "engine/render/render_types.h"
#include "engine/render/ui_draw_list.h"

#include <glm/vec2.hpp>

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Camera;
class Renderer;
class Texture;
class Window;

/// The renderer of one runtime. Every frame, in the Render phase, it gathers the geometry
/// of enabled renderers, draws it once per enabled camera (opaque batches merged per
/// material and texture, then transparent ones back to front), draws the UI overlays on
/// top, and takes any screenshots that are due.
///
/// Without a window it uses the null backend: everything is gathered and counted, nothing
/// is drawn, and screenshots are refused with an error.
class RenderService final : public Service {
 public:
  explicit RenderService(Runtime& rt);
  ~RenderService() override;
  RenderService(const RenderService&) = delete;
  RenderService& operator=(const RenderService&) = delete;

  /// Draws into `window`'s GL context from now on and follows its size. False (keeping the
  /// null backend, with an error log) when the GL backend cannot be set up.
  bool AttachWindow(Window& window);
  /// Back to the null backend; call before the window is destroyed.
  void DetachWindow();
  const char* backendName() const { return backend_->name(); }
  bool drawsPixels() const { return backend_->drawsPixels(); }

  /// Window coordinates: Screen.width / Screen.height and the UI's space.
  glm::ivec2 screenSize() const;
  /// The screen size used while no window is attached.
  void SetScreenSize(glm::ivec2 size);
  /// Framebuffer pixels per window coordinate.
  float pixelRatio() const;
  /// Off: the render phase does nothing while no window is attached. Headless runs that
  /// take no screenshot use it, since gathering geometry nobody sees is most of their cost.
  void SetGatherWithoutWindow(bool on) { gatherWithoutWindow_ = on; }
  /// False while the render phase does nothing (no window and gathering off): whatever
  /// only changes how a frame looks can be left undone.
  bool gathers() const { return window_ != nullptr || gatherWithoutWindow_; }

  /// Saves the frame as a PNG once it is drawn: this frame, or the first frame whose
  /// unscaled time reaches `atUnscaledTime` seconds.
  void RequestScreenshot(std::string path, double atUnscaledTime = -1.0);
  /// Hands the drawn frame to `fn` instead of writing a file.
  void RequestCapture(std::function<void(const Bitmap&)> fn, double atUnscaledTime = -1.0);
  int pendingScreenshots() const { return static_cast<int>(screenshots_.size()); }
  /// Screenshots written since start-up (the path of the last one in lastScreenshot()).
  int screenshotsTaken() const { return screenshotsTaken_; }
  const std::string& lastScreenshot() const { return lastScreenshot_; }

  /// Gathers and draws one frame; the Render hook calls it.
  void RenderFrame();
  const RenderStats& stats() const { return stats_; }
  /// The UI geometry of the last frame, built whatever the backend.
  const UiDrawList& uiDrawList() const { return ui_; }
  /// Camera passes of the last frame, kept for inspection.
  const std::vector<CameraPass>& cameraPasses() const { return passes_; }

  using OverlayId = int;
  /// Adds a producer of screen-space geometry, run after the scene, in order added.
  OverlayId AddOverlay(std::function<void(UiDrawList&)> build);
  void RemoveOverlay(OverlayId id);

  void RegisterCamera(Camera& camera);
  void UnregisterCamera(Camera& camera);
  std::vector<Camera*> cameras() const { return cameras_; }
  Camera* mainCamera() const;
  void RegisterRenderer(Renderer& renderer);
  void UnregisterRenderer(Renderer& renderer);
  int rendererCount() const { return static_cast<int>(renderers_.size()); }

  /// Shared alpha-blended material for sprites and lines: one per runtime, so they batch.
  const std::shared_ptr<Material>& spriteMaterial() const { return spriteMaterial_; }
  /// A 1×1 white texture.
  static const std::shared_ptr<Texture>& WhiteTexture();
  /// A soft round dot for particles, 64×64.
  static const std::shared_ptr<Texture>& SoftDotTexture();

  /// Merges `items` as a camera with `viewProjection` sees them into `pass` (exposed so the
  /// batching rules can be tested on their own).
  static void BuildPass(const std::vector<DrawItem>& items, const glm::mat4& view, std::uint32_t cullingMask,
                        CameraPass& pass);

 private:
  struct Shot {
    std::string path;
    std::function<void(const Bitmap&)> fn;
    double at;
  };

  Runtime& rt_;
  Runtime::HookId hook_ = 0;
  std::unique_ptr<RenderBackend> backend_;
  Window* window_ = nullptr;
  glm::ivec2 headlessSize_{1280, 720};
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<std::pair<OverlayId, std::function<void(UiDrawList&)>>> overlays_;
  OverlayId nextOverlay_ = 1;
  std::vector<Shot> screenshots_;
  int screenshotsTaken_ = 0;
  std::string lastScreenshot_;
  bool warnedNoPixels_ = false;
  bool gatherWithoutWindow_ = true;
  RenderCollector collector_;
  std::vector<CameraPass> passes_;
  UiDrawList ui_;
  RenderStats stats_;
  std::shared_ptr<Material> spriteMaterial_;
};

/// Screen size of the current runtime, in the engine's usual names (window coordinates).
class Screen {
 public:
  static int width();
  static int height();
};

}  // namespace engine
