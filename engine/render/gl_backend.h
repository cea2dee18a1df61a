#pragma once

#include "engine/render/render_backend.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Texture;

/// Draws through OpenGL 3.3 core or OpenGL ES 3.0 in whatever context is current when it
/// is created (the window's). Create returns null with a reason when shaders fail to build.
class GlBackend final : public RenderBackend {
 public:
  static std::unique_ptr<GlBackend> Create(bool gles, std::string* error);
  ~GlBackend() override;
  GlBackend(const GlBackend&) = delete;
  GlBackend& operator=(const GlBackend&) = delete;

  const char* name() const override { return gles_ ? "gles3" : "gl33"; }
  bool drawsPixels() const override { return true; }
  void BeginFrame(glm::ivec2 framebuffer) override;
  void DrawCamera(const CameraPass& pass) override;
  void DrawUi(const UiDrawList& list, glm::vec2 screen, float pixelRatio) override;
  std::optional<Bitmap> ReadPixels() override;

 private:
  GlBackend() = default;
  struct Programs;
  bool Init(std::string* error);
  unsigned int Bind(const Texture* texture);

  bool gles_ = false;
  std::uint64_t contextSerial_ = 0;
  glm::ivec2 framebuffer_{0};
  std::unique_ptr<Programs> p_;
  std::shared_ptr<Texture> white_;
};

}  // namespace engine
