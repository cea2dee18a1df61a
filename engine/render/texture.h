#pragma once

#include "engine/render/bitmap.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

enum class FilterMode { Point, Bilinear };
enum class TextureWrapMode { Clamp, Repeat };

/// Pixels the renderer can sample: a Bitmap kept on the CPU and uploaded to the GPU when
/// first drawn or after SetPixels.
class Texture final {
 public:
  explicit Texture(Bitmap pixels, FilterMode filter = FilterMode::Bilinear);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Create(Bitmap pixels, FilterMode filter = FilterMode::Bilinear) {
    return std::make_shared<Texture>(std::move(pixels), filter);
  }

  int width() const { return pixels_.width; }
  int height() const { return pixels_.height; }
  const Bitmap& pixels() const { return pixels_; }
  /// Replaces the pixels; the GPU copy follows on the next draw.
  void SetPixels(Bitmap pixels);
  /// Copies `src` into the pixels at (x, y) (top-left origin); only that region is sent
  /// to the GPU again. Parts outside the texture are cut off.
  void WriteRegion(int x, int y, const Bitmap& src);
  /// Bumped by SetPixels and WriteRegion.
  std::uint32_t version() const { return version_; }
  /// The region changed since the version `since` (x, y, width, height), or nullopt when
  /// more than that changed (the whole texture must be sent).
  std::optional<glm::ivec4> ChangedSince(std::uint32_t since) const;
  /// The GPU copy now matches: later changes are tracked from here.
  void AcknowledgeUpload() const {
    dirtyBase_ = version_;
    dirty_ = glm::ivec4(0);
  }

  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;
  TextureWrapMode wrapMode = TextureWrapMode::Clamp;

  /// The GPU copy, managed by the GL backend: the context it lives in, its name and the
  /// pixel version it holds.
  struct GpuCopy {
    std::uint64_t context = 0;
    unsigned int id = 0;
    std::uint32_t version = 0;
  };
  GpuCopy& gpu() const { return gpu_; }

  /// GPU names of destroyed textures, per context, for the backend to delete while its
  /// context is current.
  static std::vector<std::pair<std::uint64_t, unsigned int>> TakeReleased();

 private:
  Bitmap pixels_;
  std::uint32_t version_ = 1;
  // Region written since dirtyBase_ (the last version that replaced everything or was
  // uploaded whole); empty when nothing was.
  mutable std::uint32_t dirtyBase_ = 1;
  mutable glm::ivec4 dirty_{0};
  mutable GpuCopy gpu_;
};

}  // namespace engine
