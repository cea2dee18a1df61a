/*
 * Gives the level art its common building blocks and describes four art components to the
 * registry. A component typically calls AddArtChild for a renderer with an empty mesh, then fills
 * that mesh with AddBox, AddChecker or engine shapes, shading its colours through Mix. The two
 * glow and spark materials are built on first use and then shared.
 */
#include "content/levels/level_art.h"

#include "engine/render/shapes.h"

#include "content/levels/checkpoint_post.h"
#include "content/levels/finish_gate.h"
#include "content/levels/fireworks.h"
#include "content/levels/lamp_glow.h"
#include "engine/platform/component_registry.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_service.h"
#include "game/state/terrain_shape.h"

#include <glm/common.hpp>

#include <algorithm>

namespace content::levels {

// Each Field call ties a name to a member through a member pointer. A member added to one of these
// classes stays undescribed until it gets its own line here, and a changed string no longer
// matches documents that use the old one.
void RegisterLevelArt(engine::ComponentRegistry& registry) {
  registry.Register<FinishGate>("FinishGate")
      .Field("width", &FinishGate::width)
      .Field("height", &FinishGate::height)
      .Field("depth", &FinishGate::depth)
      .Field("postColor", &FinishGate::postColor)
      .Field("stripeColor", &FinishGate::stripeColor)
      .Field("flagColor", &FinishGate::flagColor);

  registry.Register<Fireworks>("Fireworks")
      .Field("color", &Fireworks::color)
      .Field("rockets", &Fireworks::rockets)
      .Field("rise", &Fireworks::rise)
      .Field("spread", &Fireworks::spread)
      .Field("sparks", &Fireworks::sparks)
      .Field("delay", &Fireworks::delay)
      .Field("seed", &Fireworks::seed);

  registry.Register<CheckpointPost>("CheckpointPost")
      .Field("width", &CheckpointPost::width)
      .Field("footY", &CheckpointPost::footY)
      .Field("lampY", &CheckpointPost::lampY)
      .Field("depth", &CheckpointPost::depth)
      .Field("postColor", &CheckpointPost::postColor)
      .Field("stripeColor", &CheckpointPost::stripeColor);

  registry.Register<LampGlow>("LampGlow")
      .Field("color", &LampGlow::color)
      .Field("radius", &LampGlow::radius);
}

const std::shared_ptr<engine::Material>& GlowMaterial() {
  // Built by the first call and kept for the program's life. Callers get the same object, so
  // changing it through one user changes the look of the others.
  static const std::shared_ptr<engine::Material> m = [] {
    auto mat = engine::Material::Create(engine::BlendMode::Additive);
    mat->name = "LevelGlow";
    return mat;
  }();
  return m;
}

const std::shared_ptr<engine::Material>& SparkMaterial() {
  static const std::shared_ptr<engine::Material> m = [] {
    // Blended, not added: added over a bright sky every colour washes out to white.
    auto mat = engine::Material::Create(engine::BlendMode::Alpha, glm::vec4(1.0f), engine::RenderService::SoftDotTexture());
    mat->name = "FireworkSparks";
    mat->shader = "Particles/Alpha";
    return mat;
  }();
  return m;
}


void AddBox(engine::Mesh& mesh, glm::vec2 min, glm::vec2 max, const engine::Color& color, float z) {
  engine::shapes::AddQuad(mesh, min, {max.x, min.y}, max, {min.x, max.y}, color, z);
}

void AddChecker(engine::Mesh& mesh, glm::vec2 min, glm::vec2 max, int columns, int rows, const engine::Color& first,
                const engine::Color& second, float z) {
  // At least one cell each way, which also keeps the divisions below away from zero.
  columns = std::max(columns, 1);
  rows = std::max(rows, 1);
  // A box from (0, 0) to (2, 1) with 4 columns and 2 rows gets cells of 0.5 by 0.5.
  const glm::vec2 cell((max.x - min.x) / static_cast<float>(columns), (max.y - min.y) / static_cast<float>(rows));
  for (int row = 0; row < rows; ++row) {
    for (int col = 0; col < columns; ++col) {
      const glm::vec2 lo = min + cell * glm::vec2(static_cast<float>(col), static_cast<float>(row));
      // The parity of row + col alternates the colours both ways: (0, 0) gives 0 and takes first,
      // (1, 0) gives 1 and takes second, (1, 1) gives 2 and takes first again.
      AddBox(mesh, lo, lo + cell, (row + col) % 2 == 0 ? first : second, z);
    }
  }
}

engine::MeshRenderer* AddArtChild(engine::GameObject& parent, const std::string& name, glm::vec3 localPosition,
                                  std::shared_ptr<engine::Material> material) {
  engine::GameObject* go = engine::GameObject::Create(name, &parent.transform());
  go->transform().SetLocalPosition(localPosition);
  auto* renderer = go->AddComponent<engine::MeshRenderer>();
  // A new mesh for each child, so shapes added to one never show up in another.
  renderer->mesh = engine::Mesh::Create(parent.name + "/" + name);
  renderer->material = material ? std::move(material) : TerrainShape::SceneryMaterial();
  return renderer;
}

engine::Color Mix(const engine::Color& c, const engine::Color& to, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Only red, green and blue are blended. Toward black with t = 0.45, a channel of 1.0 becomes
  // 0.55, and a see-through colour stays as see-through as it was.
  return engine::Color(glm::mix(glm::vec3(c), glm::vec3(to), t), c.a);
}

}  // namespace content::levels
