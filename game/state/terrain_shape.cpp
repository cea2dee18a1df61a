/*
 * Turns a list of points into a drawn piece of ground and a matching collider. Awake creates the
 * mesh and renderer and runs Rebuild, which draws through BuildMesh and AddGround and then fits
 * the collider. Start runs later, takes the colours of a nearby theme if it finds one, and redraws
 * only the mesh. Drawing and collider read the same `points`, so a change made after Awake needs a
 * Rebuild to reach both.
 */
#include "game/state/terrain_shape.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shapes.h"

#include <glm/geometric.hpp>

namespace {

engine::Color Darker(const engine::Color& c, float f) { return engine::Color(c.r * f, c.g * f, c.b * f, c.a); }

}  // namespace

const std::shared_ptr<engine::Material>& TerrainShape::SceneryMaterial() {
  // Built on the first call and shared by every caller, so a change to it shows on all shapes that
  // use it.
  static const std::shared_ptr<engine::Material> material = [] {
    auto m = engine::Material::Create(engine::BlendMode::Opaque);
    m->name = "Scenery";
    return m;
  }();
  return material;
}

void TerrainShape::AddGround(engine::Mesh& mesh, const std::vector<glm::vec2>& points, bool closed, float bottom,
                             float bandWidth, const engine::Color& fill, const engine::Color& top, float z) {
  if (points.size() < (closed ? 3u : 2u)) return;
  // The band sits a little nearer the camera than the fill so the depth test keeps it on top.
  const float bandZ = z - 0.02f;
  // Holds a positive height and is subtracted below to move a point down.
  const glm::vec2 down(0.0f, bandWidth);
  if (!closed) {
    // One quad per segment down to the bottom: linear in the point count, and indifferent
    // to surfaces that fold back over themselves.
    const engine::Color deep = Darker(fill, 0.7f);
    for (size_t i = 0; i + 1 < points.size(); ++i) {
      const glm::vec2 a = points[i], b = points[i + 1];
      // The mesh may already hold other shapes, so the indices of this quad count from its present
      // end.
      const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
      // Corner order is a, b, below b, below a. The colour fades from the fill at the surface to
      // 70% of it at the bottom.
      for (const auto& [p, c] : {std::pair{a, fill}, std::pair{b, fill}, std::pair{glm::vec2(b.x, bottom), deep},
                                 std::pair{glm::vec2(a.x, bottom), deep}}) {
        mesh.vertices.emplace_back(p, z);
        mesh.colors.push_back(c);
        // Keeps `uv` as long as `vertices` when the mesh already carries texture coordinates.
        if (!mesh.uv.empty()) mesh.uv.emplace_back(0.0f);
      }
      for (std::uint32_t k : {0u, 2u, 1u, 0u, 3u, 2u}) mesh.triangles.push_back(base + k);
    }
    if (bandWidth > 0.0f) {
      for (size_t i = 0; i + 1 < points.size(); ++i) {
        engine::shapes::AddQuad(mesh, points[i], points[i + 1], points[i + 1] - down, points[i] - down, top, bandZ);
      }
    }
    return;
  }
  engine::shapes::AddPolygon(mesh, points, fill, z);
  if (bandWidth <= 0.0f) return;
  // The outward side of an edge depends on the winding. Counter-clockwise, a top edge runs right
  // to left: d = (-1, 0) gives (d.y, -d.x) = (0, 1), which points up.
  const bool ccw = engine::shapes::SignedArea(points) > 0.0f;
  for (size_t i = 0; i < points.size(); ++i) {
    const glm::vec2 a = points[i];
    const glm::vec2 b = points[(i + 1) % points.size()];
    const glm::vec2 d = b - a;
    // Repeated points give an edge without direction, which normalize would divide by zero.
    if (glm::length(d) <= 0.0f) continue;
    // For a unit normal, y is the cosine of the slope, so the 0.35 limit below keeps faces up to
    // about 69 degrees from level and drops walls and undersides.
    const glm::vec2 outward = glm::normalize(ccw ? glm::vec2(d.y, -d.x) : glm::vec2(-d.y, d.x));
    // Only the faces a wheel can stand on get the light band.
    if (outward.y < 0.35f) continue;
    engine::shapes::AddQuad(mesh, a, b, b - down, a - down, top, bandZ);
  }
}

// Must keep the same minimum as the check at the top of AddGround.
bool TerrainShape::HasEnoughPoints() const { return points.size() >= (closed ? 3u : 2u); }

void TerrainShape::Awake() {
  mesh_ = engine::Mesh::Create(gameObject().name);
  auto* renderer = gameObject().AddComponent<engine::MeshRenderer>();
  renderer->mesh = mesh_;
  renderer->material = SceneryMaterial();
  renderer_ = renderer;
  Rebuild();
}

void TerrainShape::Start() {
  if (!useTheme) return;
  // The background is built as a sibling of the level's content, after it.
  for (engine::GameObject* up = gameObject().parentObject(); up && !theme_; up = up->parentObject()) {
    // Looks at the direct children of each ancestor, nearest ancestor first, so the closest theme
    // wins.
    for (const auto& child : up->children()) {
      if (LevelTheme* t = child->GetComponent<LevelTheme>()) {
        theme_ = t;
        break;
      }
    }
  }
  if (const LevelTheme* t = theme_.Get()) {
    // Replaces the colours set on the component. The collider has no colours, so redrawing the
    // mesh is enough.
    fillColor = t->groundColor;
    topColor = t->groundTopColor;
    BuildMesh();
  }
}

void TerrainShape::Rebuild() {
  // Warns once per component, however often Rebuild runs.
  if (!HasEnoughPoints() && !warned_) {
    warned_ = true;
    engine::Log::Warningf("TerrainShape on \"{}\": {} needs at least {} points, has {}", gameObject().Path(),
                          closed ? "a closed shape" : "a surface", closed ? 3 : 2, points.size());
  }
  BuildMesh();
  BuildCollider();
}

void TerrainShape::BuildMesh() {
  if (!mesh_) return;
  mesh_->Clear();
  // With too few points the mesh stays cleared, so an earlier drawing disappears.
  if (HasEnoughPoints()) AddGround(*mesh_, points, closed, bottom, topBandWidth, fillColor, topColor);
  mesh_->MarkChanged();
}

void TerrainShape::BuildCollider() {
  engine::Collider2D* current = collider_.Get();
  // The kind is wrong when `closed` was switched since the last build: a block needs a polygon, a
  // surface an edge.
  const bool wrongKind = current && (closed ? dynamic_cast<engine::PolygonCollider2D*>(current) == nullptr
                                            : dynamic_cast<engine::EdgeCollider2D*>(current) == nullptr);
  if (current && (wrongKind || !HasEnoughPoints())) {
    engine::Destroy(current);
    // Forgetting the old collider makes the code below add a new one of the right kind.
    collider_.Reset();
    current = nullptr;
  }
  if (!HasEnoughPoints()) return;
  if (closed) {
    // The static_cast holds because a collider of the other kind was dropped above.
    auto* poly = current ? static_cast<engine::PolygonCollider2D*>(current)
                         : gameObject().AddComponent<engine::PolygonCollider2D>();
    poly->SetPoints(points);
    current = poly;
  } else {
    auto* edge = current ? static_cast<engine::EdgeCollider2D*>(current)
                         : gameObject().AddComponent<engine::EdgeCollider2D>();
    edge->SetPoints(points);
    current = edge;
  }
  // Set on a reused collider too, so changed settings take effect on Rebuild.
  current->SetFriction(friction);
  current->SetBounciness(bounciness);
  collider_ = current;
}
