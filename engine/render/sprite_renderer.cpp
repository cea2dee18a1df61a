/*
 * Turns a sprite into one world-space quad per collection. Awake falls back to the shared sprite
 * material unless one is already set.
 */
#include "engine/render/sprite_renderer.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/render/render_service.h"

#include <utility>

namespace engine {

void SpriteRenderer::Awake() {
  if (!material) material = gameObject().runtime().GetService<RenderService>().spriteMaterial();
}

void SpriteRenderer::CollectGeometry(RenderCollector& out) {
  if (!sprite || !material) return;
  const glm::mat4 m = transform().localToWorldMatrix();
  const glm::vec2 size = sprite->size();
  // Puts the pivot on the local origin: a 2x1 sprite with a centred pivot spans (-1,-0.5) to
  // (1,0.5).
  const glm::vec2 lo = -sprite->pivot() * size;
  const glm::vec2 hi = lo + size;
  glm::vec2 uv0 = sprite->uvMin(), uv1 = sprite->uvMax();  // uv0 = top-left
  // Flipping swaps only texture coordinates, so the quad keeps its place even with an off-centre
  // pivot.
  if (flipX) std::swap(uv0.x, uv1.x);
  if (flipY) std::swap(uv0.y, uv1.y);
  const glm::vec2 corners[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
  const glm::vec2 uvs[4] = {{uv0.x, uv1.y}, {uv1.x, uv1.y}, {uv1.x, uv0.y}, {uv0.x, uv0.y}};
  for (int i = 0; i < 4; ++i) {
    quad_[i].position = glm::vec3(m * glm::vec4(corners[i], 0.0f, 1.0f));
    quad_[i].color = color;
    quad_[i].uv = uvs[i];
  }
  DrawItem item;
  item.material = material.get();
  item.texture = sprite->texture().get();
  // The item only views quad_, so the next call overwrites what it shows.
  item.vertices = quad_;
  item.indices = kIndices;
  item.sortPoint = transform().position();
  item.sortingOrder = sortingOrder;
  item.layer = out.currentLayer;
  out.Add(item);
}

}  // namespace engine
