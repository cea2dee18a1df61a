#pragma once

#include "engine/core/game_object.h"
#include "engine/render/color.h"
#include "engine/render/mesh.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Building blocks for the painted backgrounds. Every background is a sky far behind, then
// two or three scenery layers at decreasing depth, all behind the gameplay plane z = 0;
// the perspective camera turns the depths into parallax. Shapes are flat-shaded and built
// once per theme, then shared by every instance.
namespace content::bg {

/// The stretch of x every layer covers: wide enough for the longest level plus the view.
inline constexpr float kLeft = -400.0f;
inline constexpr float kRight = 1800.0f;

/// A small deterministic generator so every run paints the same hills.
class Rng {
 public:
  explicit Rng(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  float Next();  ///< 0..1
  float Range(float lo, float hi) { return lo + (hi - lo) * Next(); }

 private:
  std::uint32_t state_;
};

/// One scenery layer: its name in the template, its depth and its geometry.
struct Layer {
  std::string name;
  float depth = 0.0f;
  std::shared_ptr<engine::Mesh> mesh;
};

/// A whole background: the ground colours it gives the level and its layers, far first.
struct Art {
  std::string themeName;
  engine::Color groundColor;
  engine::Color groundTopColor;
  std::vector<Layer> layers;
};

/// A ridge line from kLeft to kRight: `base` plus a sum of waves up to `amplitude`.
std::vector<glm::vec2> Ridge(float base, float amplitude, float wavelength, float step, std::uint32_t seed);
/// A ridge of straight peaks: sharp mountains, dunes with a steep face, skylines.
std::vector<glm::vec2> Peaks(float base, float minHeight, float maxHeight, float minWidth, float maxWidth,
                             std::uint32_t seed);
/// Fills below a ridge down to `bottom`, shaded from `top` at the ridge to `deep` below.
void AddFilledRidge(engine::Mesh& mesh, const std::vector<glm::vec2>& ridge, float bottom, const engine::Color& top,
                    const engine::Color& deep, float z = 0.0f);
/// The sky: a vertical gradient over the whole width.
void AddSky(engine::Mesh& mesh, float bottom, float top, const engine::Color& low, const engine::Color& high);
/// A soft cloud of overlapping discs.
void AddCloud(engine::Mesh& mesh, glm::vec2 at, float size, const engine::Color& color, float z = 0.0f);
/// A round-topped tree: trunk and two stacked crowns.
void AddRoundTree(engine::Mesh& mesh, glm::vec2 foot, float height, const engine::Color& trunk,
                  const engine::Color& crown, float z = 0.0f);
/// A pine of stacked triangles, with an optional snow cap.
void AddPine(engine::Mesh& mesh, glm::vec2 foot, float height, const engine::Color& trunk, const engine::Color& needles,
             const engine::Color* snow, float z = 0.0f);
/// A height on a ridge at x (linear between its points).
float HeightAt(const std::vector<glm::vec2>& ridge, float x);
/// A fresh mesh named for its layer.
std::shared_ptr<engine::Mesh> NewMesh(const std::string& name);

/// Builds a background instance: LevelTheme on `root`, one child per layer at its depth,
/// each drawing its shared mesh with the scenery material.
void BuildBackground(engine::GameObject& root, const Art& art);

}  // namespace content::bg
