#pragma once

#include "engine/core/component.h"
#include "engine/render/ui_draw_list.h"
#include "engine/ui/rect_transform.h"

#include <glm/mat3x3.hpp>
#include <glm/vec4.hpp>

#include <memory>

namespace engine {

class Canvas;
class Texture;

/// Turns a graphic's rect-space geometry (canvas units, pivot-relative, y up) into window
/// coordinates in the frame's UiDrawList, with the element's clip and group alpha.
class UiMeshBuilder {
 public:
  UiMeshBuilder(UiDrawList& list, const glm::mat3& localToCanvas, float scale, float screenHeight, glm::vec4 clip,
                float alpha, std::shared_ptr<const UiMaterial> material)
      : list_(list),
        m_(localToCanvas),
        scale_(scale),
        screenHeight_(screenHeight),
        clip_(clip),
        alpha_(alpha),
        material_(std::move(material)) {}

  /// A quad from `min` to `max` in rect space; `uvMin` is the texture coordinate at the
  /// top-left corner and `uvMax` at the bottom-right.
  void AddQuad(glm::vec2 min, glm::vec2 max, const glm::vec4& color, const std::shared_ptr<Texture>& texture,
               glm::vec2 uvMin = glm::vec2(0.0f), glm::vec2 uvMax = glm::vec2(1.0f));
  /// Triangles in rect space (positions in UiVertex::position are rect space here).
  void AddTriangles(const UiVertex* vertices, size_t vertexCount, const std::uint32_t* indices, size_t indexCount,
                    const std::shared_ptr<Texture>& texture);
  glm::vec2 ToScreen(glm::vec2 local) const;
  float scale() const { return scale_; }
  float alpha() const { return alpha_; }

 private:
  UiDrawList& list_;
  glm::mat3 m_;
  float scale_;
  float screenHeight_;
  glm::vec4 clip_;
  float alpha_;
  std::shared_ptr<const UiMaterial> material_;
  std::vector<UiVertex> scratch_;
};

/// Base of UI elements that draw: a colour, whether pointers hit it, an optional custom
/// material. Needs (and adds) a RectTransform.
class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;
  /// A shader the renderer knows by name (e.g. "UI/HoleMask") and its parameters.
  std::shared_ptr<UiMaterial> material;

  RectTransform& rectTransform() const;
  Canvas* canvas() const;
  /// Colour from a Selectable's transition, multiplied into `color`.
  void SetTint(const glm::vec4& tint) { tint_ = tint; }
  glm::vec4 tint() const { return tint_; }

  /// Emits this frame's geometry; called by the UI pass only.
  virtual void PopulateMesh(UiMeshBuilder& builder) = 0;
  /// Inside the rect (hit tests use the rect, whatever the pixels).
  virtual bool Raycast(glm::vec2 screenPos) const;

 protected:
  void Awake() override;
  glm::vec4 FinalColor(float alpha) const {
    glm::vec4 c = color * tint_;
    c.a *= alpha;
    return c;
  }

 private:
  glm::vec4 tint_{1.0f};
};

}  // namespace engine
