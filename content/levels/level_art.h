#pragma once

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <string>

namespace engine {
class ComponentRegistry;
class MeshRenderer;
}  // namespace engine

// The art a level document puts on its finish line and checkpoints, drawn from code like
// the backgrounds: flat shapes built once when the object wakes.
namespace content::levels {

/// Describes FinishGate, Fireworks, CheckpointPost and LampGlow for level documents.
void RegisterLevelArt(engine::ComponentRegistry& registry);

/// Glow on top of whatever is behind it: lamp halos, flashes.
const std::shared_ptr<engine::Material>& GlowMaterial();
/// Soft round sparks in their own colours.
const std::shared_ptr<engine::Material>& SparkMaterial();

/// An axis-aligned box of one colour at depth z.
void AddBox(engine::Mesh& mesh, glm::vec2 min, glm::vec2 max, const engine::Color& color, float z);
/// A checkerboard of `columns` × `rows` separate quads, `first` in the bottom-left corner.
/// Separate quads, not squares over a backing, so nothing fights for the same depth.
void AddChecker(engine::Mesh& mesh, glm::vec2 min, glm::vec2 max, int columns, int rows, const engine::Color& first,
                const engine::Color& second, float z);

/// A child of `parent` at `localPosition` drawing a fresh mesh with `material` (the opaque
/// scenery material when null). Returns the renderer; its mesh is `renderer->mesh`.
engine::MeshRenderer* AddArtChild(engine::GameObject& parent, const std::string& name, glm::vec3 localPosition,
                                  std::shared_ptr<engine::Material> material = nullptr);

/// `c` blended toward `to` by t (0..1), alpha kept from `c`.
engine::Color Mix(const engine::Color& c, const engine::Color& to, float t);

}  // namespace content::levels
