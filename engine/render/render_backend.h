#pragma once

#include "engine/render/bitmap.h"
#include "engine/render/render_types.h"
#include "engine/render/ui_draw_list.h"

#include <glm/vec2.hpp>

#include <optional>

namespace engine {

/// What actually draws: the GL backend, or the null backend that accepts everything and
/// draws nothing (headless runs without screenshots, tests, benchmarks).
class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual const char* name() const = 0;
  /// True when frames produce pixels that ReadPixels can return.
  virtual bool drawsPixels() const = 0;
  /// `framebuffer` in pixels.
  virtual void BeginFrame(glm::ivec2 framebuffer) = 0;
  virtual void DrawCamera(const CameraPass& pass) = 0;
  /// `screen` in window coordinates; `pixelRatio` framebuffer pixels per coordinate.
  virtual void DrawUi(const UiDrawList& list, glm::vec2 screen, float pixelRatio) = 0;
  /// The frame drawn so far, row 0 at the top; nullopt when nothing is drawn.
  virtual std::optional<Bitmap> ReadPixels() = 0;
  virtual void EndFrame() {}
};

class NullBackend final : public RenderBackend {
 public:
  const char* name() const override { return "null"; }
  bool drawsPixels() const override { return false; }
  void BeginFrame(glm::ivec2) override {}
  void DrawCamera(const CameraPass&) override {}
  void DrawUi(const UiDrawList&, glm::vec2, float) override {}
  std::optional<Bitmap> ReadPixels() override { return std::nullopt; }
};

}  // namespace engine
