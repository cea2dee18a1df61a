/*
 * Draws a lamp from flat circles once, when its object wakes. Rim, lens and highlight share one
 * mesh on the object itself, while the halo is a child because it needs the additive glow
 * material. Later changes to color or radius don't redraw it, so set both before waking.
 */
#include "content/levels/lamp_glow.h"

#include "content/levels/level_art.h"
#include "engine/core/game_object.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"
#include "game/state/terrain_shape.h"

namespace content::levels {

void LampGlow::Awake() {
  const engine::Color white = engine::ColorFromHex(0xFFFFFF);
  auto* lens = gameObject().AddComponent<engine::MeshRenderer>();
  lens->mesh = engine::Mesh::Create(gameObject().name + "/Lens");
  lens->material = TerrainShape::SceneryMaterial();
  engine::shapes::AddRing(*lens->mesh, {0.0f, 0.0f}, radius, radius * 1.14f, Mix(color, engine::ColorFromHex(0x000000), 0.45f), 32,
                          0.0f);
  engine::shapes::AddCircle(*lens->mesh, {0.0f, 0.0f}, radius, color, 32, 0.0f);
  // A highlight up and to the left, nearer than the lens.
  engine::shapes::AddCircle(*lens->mesh, {-radius * 0.32f, radius * 0.32f}, radius * 0.38f, Mix(color, white, 0.6f), 16,
                            -0.005f);

  engine::MeshRenderer* halo = AddArtChild(gameObject(), "Halo", {0.0f, 0.0f, -0.03f}, GlowMaterial());
  engine::shapes::AddCircle(*halo->mesh, {0.0f, 0.0f}, radius * 3.0f, engine::WithAlpha(color, 0.16f), 32, 0.0f);
  // Lies over the larger circle, so the glow is stronger near the lens: at radius 0.36 the two
  // reach 0.648 and 1.08.
  engine::shapes::AddCircle(*halo->mesh, {0.0f, 0.0f}, radius * 1.8f, engine::WithAlpha(color, 0.22f), 32, -0.001f);
}

}  // namespace content::levels
