/*
 * Converts UI geometry from rect space to window coordinates, appends it to the frame's draw list,
 * and ties each Graphic to a RectTransform. The builder's matrix takes a point to canvas space,
 * then CanvasToScreen applies scale and screen height; both Add methods send their positions
 * through this one step.
 */
#include "engine/ui/graphic.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"

namespace engine {

glm::vec2 UiMeshBuilder::ToScreen(glm::vec2 local) const {
  const glm::vec3 p = m_ * glm::vec3(local, 1.0f);
  return RectTransform::CanvasToScreen(glm::vec2(p), scale_, screenHeight_);
}

void UiMeshBuilder::AddQuad(glm::vec2 min, glm::vec2 max, const glm::vec4& color,
                            const std::shared_ptr<Texture>& texture, glm::vec2 uvMin, glm::vec2 uvMax) {
  // Rect space is y up; the texture's top row belongs at the top edge.
  const UiVertex v[4] = {
      {ToScreen({min.x, max.y}), {uvMin.x, uvMin.y}, color},
      {ToScreen({max.x, max.y}), {uvMax.x, uvMin.y}, color},
      {ToScreen({max.x, min.y}), {uvMax.x, uvMax.y}, color},
      {ToScreen({min.x, min.y}), {uvMin.x, uvMax.y}, color},
  };
  static constexpr std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  list_.AddTriangles(v, 4, idx, 6, texture, material_, clip_);
}

void UiMeshBuilder::AddTriangles(const UiVertex* vertices, size_t vertexCount, const std::uint32_t* indices,
                                 size_t indexCount, const std::shared_ptr<Texture>& texture) {
  // Works on a copy, so the caller's vertices stay in rect space; the buffer is reused between
  // calls.
  scratch_.assign(vertices, vertices + vertexCount);
  for (UiVertex& v : scratch_) v.position = ToScreen(v.position);
  list_.AddTriangles(scratch_.data(), scratch_.size(), indices, indexCount, texture, material_, clip_);
}

// Adds a missing RectTransform here too, so the reference holds even before Awake has run.
RectTransform& Graphic::rectTransform() const {
  RectTransform* rt = GetComponent<RectTransform>();
  if (!rt) rt = gameObject().AddComponent<RectTransform>();
  return *rt;
}

Canvas* Graphic::canvas() const { return rectTransform().rootCanvas(); }

void Graphic::Awake() {
  if (!GetComponent<RectTransform>()) gameObject().AddComponent<RectTransform>();
}

bool Graphic::Raycast(glm::vec2 screenPos) const { return rectTransform().ContainsScreenPoint(screenPos); }

}  // namespace engine
