#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/render/color.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Collider2D;
class MeshRenderer;
}  // namespace engine

/// The ground colours of a background theme. Sits on the root of a background template;
/// the level's terrain takes its colours from the theme it is built with.
class LevelTheme final : public engine::Component {
 public:
  std::string themeName;
  engine::Color groundColor = engine::ColorFromHex(0x7A5230);
  /// The light band along the riding surface.
  engine::Color groundTopColor = engine::ColorFromHex(0x7CC242);
};

/// A piece of level ground: solid on its object's layer (14 "Ground" for the usual
/// terrain) and drawn as a flat filled shape with a light band along its top.
///
/// Open shapes are a riding surface: `points` run left to right in local units and the
/// fill reaches down to `bottom`; the collider is an edge, smooth over its joints so wheels
/// roll across them. Closed shapes (`closed`) are solid blocks outlined by `points`.
class TerrainShape final : public engine::Component {
 public:
  std::vector<glm::vec2> points;
  bool closed = false;
  float bottom = -20.0f;
  float topBandWidth = 0.35f;
  engine::Color fillColor = engine::ColorFromHex(0x7A5230);
  engine::Color topColor = engine::ColorFromHex(0x7CC242);
  /// Take the colours of the background theme built with the level, when there is one.
  bool useTheme = true;
  float friction = 0.6f;
  float bounciness = 0.0f;

  /// Regenerates the drawing and the collider from the settings above.
  void Rebuild();

  const std::shared_ptr<engine::Mesh>& mesh() const { return mesh_; }
  engine::Collider2D* collider() const { return collider_.Get(); }
  /// The theme found near the level, if any (read at Start).
  const LevelTheme* theme() const { return theme_.Get(); }

  /// One opaque vertex-coloured material for all scenery, so terrain and backgrounds batch.
  static const std::shared_ptr<engine::Material>& SceneryMaterial();
  /// Appends the fill and the top band of a shape to `mesh` (also used by backgrounds).
  static void AddGround(engine::Mesh& mesh, const std::vector<glm::vec2>& points, bool closed, float bottom,
                        float bandWidth, const engine::Color& fill, const engine::Color& top, float z = 0.0f);

 protected:
  void Awake() override;
  void Start() override;

 private:
  void BuildMesh();
  void BuildCollider();
  bool HasEnoughPoints() const;

  std::shared_ptr<engine::Mesh> mesh_;
  engine::Ref<engine::MeshRenderer> renderer_;
  engine::Ref<engine::Collider2D> collider_;
  engine::Ref<LevelTheme> theme_;
  bool warned_ = false;
};
