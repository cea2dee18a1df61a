/*
 * Collects UI triangles into shared vertex and index arrays, plus commands that each cover a run
 * of indices. AddQuad feeds AddTriangles, which extends the last command when the state matches.
 */
#include "engine/render/ui_draw_list.h"

namespace engine {

void UiDrawList::Clear() {
  vertices_.clear();
  indices_.clear();
  commands_.clear();
}

void UiDrawList::AddTriangles(const UiVertex* vertices, size_t vertexCount, const std::uint32_t* indices,
                              size_t indexCount, const std::shared_ptr<Texture>& texture,
                              const std::shared_ptr<const UiMaterial>& material, const glm::vec4& clip) {
  if (vertexCount == 0 || indexCount == 0) return;
  // Incoming indices start at 0 for each call, so after one quad the next one's 0, 1, 2 become 4,
  // 5, 6.
  const auto base = static_cast<std::uint32_t>(vertices_.size());
  vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
  const auto first = static_cast<std::uint32_t>(indices_.size());
  for (size_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
  if (!commands_.empty()) {
    UiDrawCommand& last = commands_.back();
    // Only the last command is compared: its indices end where the new ones begin, and joining an
    // earlier one would change the drawing order.
    if (last.texture == texture && last.material == material && last.clip == clip) {
      last.indexCount += static_cast<std::uint32_t>(indexCount);
      return;
    }
  }
  commands_.push_back({texture, material, clip, first, static_cast<std::uint32_t>(indexCount)});
}

void UiDrawList::AddQuad(const glm::vec2& min, const glm::vec2& max, const glm::vec4& color,
                         const std::shared_ptr<Texture>& texture, const glm::vec2& uvMin, const glm::vec2& uvMax) {
  const UiVertex v[4] = {
      {{min.x, min.y}, {uvMin.x, uvMin.y}, color},
      {{max.x, min.y}, {uvMax.x, uvMin.y}, color},
      {{max.x, max.y}, {uvMax.x, uvMax.y}, color},
      {{min.x, max.y}, {uvMin.x, uvMax.y}, color},
  };
  const std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
  AddTriangles(v, 4, idx, 6, texture);
}

}  // namespace engine
