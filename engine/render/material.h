#pragma once

#include "engine/render/texture.h"

#include <glm/vec4.hpp>

#include <memory>
#include <string>
#include <unordered_map>

namespace engine {

enum class BlendMode {
  Opaque,    ///< depth-tested and written, batched in any order
  Alpha,     ///< straight-alpha blending, drawn back to front after the opaque ones
  Additive,  ///< glow: adds colour × alpha, drawn with the transparent ones
};

/// How geometry is shaded: the renderer's unlit shader multiplies vertex colour, `color`
/// and `mainTexture`. Renderers sharing one material (and texture) are drawn in one batch.
class Material final {
 public:
  static std::shared_ptr<Material> Create(BlendMode blend = BlendMode::Opaque, const glm::vec4& tint = glm::vec4(1.0f),
                                          std::shared_ptr<Texture> texture = nullptr) {
    auto m = std::make_shared<Material>();
    m->blend = blend;
    m->color = tint;
    m->mainTexture = std::move(texture);
    return m;
  }

  std::string name;
  std::string shader = "Unlit/VertexColor";
  glm::vec4 color{1.0f};
  std::shared_ptr<Texture> mainTexture;
  BlendMode blend = BlendMode::Opaque;
  /// Draw order between materials: lower first. Transparent materials draw after every
  /// opaque one whatever their queue.
  int renderQueue = 0;

  bool transparent() const { return blend != BlendMode::Opaque; }

  void SetFloat(const std::string& key, float v) { params_[key] = glm::vec4(v, 0.0f, 0.0f, 0.0f); }
  float GetFloat(const std::string& key) const;
  void SetVector(const std::string& key, const glm::vec4& v) { params_[key] = v; }
  glm::vec4 GetVector(const std::string& key) const;
  bool HasProperty(const std::string& key) const { return params_.count(key) != 0; }

 private:
  std::unordered_map<std::string, glm::vec4> params_;
};

}  // namespace engine
