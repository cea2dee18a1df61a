#pragma once

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <memory>
#include <vector>

// Flat-shaded scenery for the loading screen and the menu: sky, hills, clouds and a bike
// with its rider, built from the engine's shape builders. Units are world units seen by an
// orthographic camera 10.8 units tall, so 1 unit is 100 pixels of the reference screen.
namespace content::scenes::art {

struct BikeColors {
  engine::Color tyre;
  engine::Color rim;
  engine::Color frame;
  engine::Color body;
  engine::Color seat;
  engine::Color engine;
  engine::Color suit;
  engine::Color helmet;
  engine::Color visor;

  // Every part in one colour: a silhouette against the sky.
  static BikeColors Silhouette(engine::Color c) { return {c, c, c, c, c, c, c, c, c}; }
};

// An object drawing `mesh` at `position`.
engine::GameObject* MeshObject(const char* name, engine::Transform* parent, std::shared_ptr<engine::Mesh> mesh,
                               glm::vec3 position, engine::BlendMode blend = engine::BlendMode::Opaque);

// A rolling crest from `left` to `right`: `base` plus three waves up to `amplitude`.
std::vector<glm::vec2> Crest(float left, float right, float base, float amplitude, float wavelength, float phase);
// Fills below a crest down to `bottom`, from `low` at the lowest point to `high` at the top.
void AddHill(engine::Mesh& mesh, const std::vector<glm::vec2>& crest, float bottom, engine::Color low,
             engine::Color high, float z = 0.0f);
void AddCloud(engine::Mesh& mesh, glm::vec2 at, float size, engine::Color color, float z = 0.0f);
// A motocross bike with its rider, standing on `ground` (the point under the middle of the
// wheelbase), `scale` × 1.6 units between the axles, pitched `tiltDegrees` nose up.
void AddBikeAndRider(engine::Mesh& mesh, glm::vec2 ground, float scale, float tiltDegrees, const BikeColors& colors,
                     float z = 0.0f);
// Height of a crest at x (linear between its points).
float HeightAt(const std::vector<glm::vec2>& crest, float x);

}  // namespace content::scenes::art
