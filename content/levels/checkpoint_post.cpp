#include "content/levels/checkpoint_post.h"

#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"

#include <algorithm>

namespace content::levels {

void CheckpointPost::Awake() {
  const engine::Color dark = engine::ColorFromHex(0x2B2F36);
  engine::MeshRenderer* r = AddArtChild(gameObject(), "CheckpointArch", {0.0f, 0.0f, depth});
  engine::Mesh& m = *r->mesh;
  const float top = lampY + 0.85f;
  constexpr float kPost = 0.22f, kBand = 0.4f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * width * 0.5f;
    int band = 0;
    // Bands start under the ground so a post on a slope still reaches it.
    for (float y = footY - 0.5f; y < top; y += kBand, ++band) {
      AddBox(m, {x - kPost * 0.5f, y}, {x + kPost * 0.5f, std::min(y + kBand, top)},
             band % 2 == 0 ? postColor : stripeColor, 0.0f);
    }
    AddBox(m, {x - 0.26f, footY - 0.25f}, {x + 0.26f, footY + 0.22f}, dark, -0.02f);
  }
  AddBox(m, {-width * 0.5f - 0.12f, top}, {width * 0.5f + 0.12f, top + 0.16f}, dark, -0.01f);
  // The housing the lamp shines out of, on two short rods under the crossbar.
  for (float x : {-0.3f, 0.3f}) AddBox(m, {x - 0.04f, lampY + 0.45f}, {x + 0.04f, top}, dark, 0.0f);
  engine::shapes::AddRoundedRect(m, {-0.55f, lampY - 0.55f}, {0.55f, lampY + 0.55f}, 0.14f, dark, 6, 0.02f);
  // A visor over the lens.
  engine::shapes::AddQuad(m, {-0.62f, lampY + 0.48f}, {0.62f, lampY + 0.48f}, {0.5f, lampY + 0.62f}, {-0.5f, lampY + 0.62f},
          engine::ColorFromHex(0x3C424B), 0.0f);
}

}  // namespace content::levels
