/*
 * Tells a component registry how to build terrain, theme, rigidbody and collider components from a
 * level document: a type name, then the property names a document may set on it, each tied to a
 * member or a setter. Terrain and theme values are bound straight to members, while physics values
 * pass through the engine's setters. The four collider types share one helper for their common
 * settings and add only their own shape here. The registration has to run on a registry before
 * that registry is used to read documents naming these types.
 */
#include "game/state/level_components.h"

#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/edge_collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/state/terrain_shape.h"

namespace {

// The settings every collider shares, through its setters.
template <class C>
void ColliderFields(engine::ComponentTypeBuilder<C>& type) {
  // The builder's type depends on C, so each member template call needs the "template" keyword to
  // parse. The isTrigger value also decides playability: MissingForPlay does not count a trigger
  // as ground, even on layer Ground.
  type.template Property<bool>("isTrigger", [](C& c, bool v) { c.SetIsTrigger(v); })
      .template Property<glm::vec2>("offset", [](C& c, glm::vec2 v) { c.SetOffset(v); })
      .template Property<float>("friction", [](C& c, float v) { c.SetFriction(v); })
      .template Property<float>("bounciness", [](C& c, float v) { c.SetBounciness(v); })
      .template Property<float>("density", [](C& c, float v) { c.SetDensity(v); })
      .template Implements<engine::Collider2D>();
}

}  // namespace

void RegisterLevelComponents(engine::ComponentRegistry& registry) {
  // Layer names resolve through the physics layer table, so this file keeps no list of its own to
  // fall out of step with it.
  registry.SetLayerNames([](std::string_view name) { return engine::LayerMask::NameToLayer(name); });

  // Nothing here checks the point count; MissingForPlay does. With closed true, two points fall
  // short of the three needed and the terrain is reported, while an open surface with two passes.
  registry.Register<TerrainShape>("TerrainShape")
      .Field("points", &TerrainShape::points)
      .Field("closed", &TerrainShape::closed)
      .Field("bottom", &TerrainShape::bottom)
      .Field("topBandWidth", &TerrainShape::topBandWidth)
      .Field("fillColor", &TerrainShape::fillColor)
      .Field("topColor", &TerrainShape::topColor)
      .Field("useTheme", &TerrainShape::useTheme)
      .Field("friction", &TerrainShape::friction)
      .Field("bounciness", &TerrainShape::bounciness);

  // The quoted names are the document's side of the binding: renaming a C++ member leaves them
  // alone, but changing a string breaks documents that use the old one.
  registry.Register<LevelTheme>("LevelTheme")
      .Field("themeName", &LevelTheme::themeName)
      .Field("groundColor", &LevelTheme::groundColor)
      .Field("groundTopColor", &LevelTheme::groundTopColor);

  using engine::Rigidbody2D;
  // The two enum properties are written by name, so a new enumerator can be used in a document
  // only after it gets a row in the table here.
  registry.Register<Rigidbody2D>("Rigidbody2D")
      .EnumProperty<engine::RigidbodyType2D>("bodyType", [](Rigidbody2D& b, engine::RigidbodyType2D t) { b.SetBodyType(t); },
                                             {{"Dynamic", engine::RigidbodyType2D::Dynamic},
                                              {"Kinematic", engine::RigidbodyType2D::Kinematic},
                                              {"Static", engine::RigidbodyType2D::Static}})
      .Property<float>("mass", [](Rigidbody2D& b, float v) { b.SetMass(v); })
      .Property<bool>("useAutoMass", [](Rigidbody2D& b, bool v) { b.SetUseAutoMass(v); })
      .Property<float>("gravityScale", [](Rigidbody2D& b, float v) { b.SetGravityScale(v); })
      .Property<float>("drag", [](Rigidbody2D& b, float v) { b.SetDrag(v); })
      .Property<float>("angularDrag", [](Rigidbody2D& b, float v) { b.SetAngularDrag(v); })
      .Property<bool>("freezeRotation", [](Rigidbody2D& b, bool v) { b.SetFreezeRotation(v); })
      // Props held in place until something lets them go (wood piles, barrel groups).
      .EnumProperty<engine::RigidbodyConstraints2D>(
          "constraints", [](Rigidbody2D& b, engine::RigidbodyConstraints2D c) { b.SetConstraints(c); },
          {{"None", engine::RigidbodyConstraints2D::None},
           {"FreezePositionX", engine::RigidbodyConstraints2D::FreezePositionX},
           {"FreezePositionY", engine::RigidbodyConstraints2D::FreezePositionY},
           {"FreezeRotation", engine::RigidbodyConstraints2D::FreezeRotation},
           {"FreezePosition", engine::RigidbodyConstraints2D::FreezePosition},
           {"FreezeAll", engine::RigidbodyConstraints2D::FreezeAll}})
      .Property<bool>("simulated", [](Rigidbody2D& b, bool v) { b.SetSimulated(v); })
      .Property<glm::vec2>("centerOfMass", [](Rigidbody2D& b, glm::vec2 v) { b.SetCenterOfMass(v); });

  // The builder is kept in a variable because ColliderFields takes it by non-const reference,
  // which a temporary cannot bind to.
  auto box = registry.Register<engine::BoxCollider2D>("BoxCollider2D");
  box.Property<glm::vec2>("size", [](engine::BoxCollider2D& c, glm::vec2 v) { c.SetSize(v); });
  ColliderFields(box);

  auto circle = registry.Register<engine::CircleCollider2D>("CircleCollider2D");
  circle.Property<float>("radius", [](engine::CircleCollider2D& c, float v) { c.SetRadius(v); });
  ColliderFields(circle);

  auto edge = registry.Register<engine::EdgeCollider2D>("EdgeCollider2D");
  // The lambda receives its own vector, so it may move the points on to the setter.
  edge.Property<std::vector<glm::vec2>>("points",
                                        [](engine::EdgeCollider2D& c, std::vector<glm::vec2> v) { c.SetPoints(std::move(v)); });
  ColliderFields(edge);

  auto polygon = registry.Register<engine::PolygonCollider2D>("PolygonCollider2D");
  polygon.Property<std::vector<glm::vec2>>(
      "points", [](engine::PolygonCollider2D& c, std::vector<glm::vec2> v) { c.SetPoints(std::move(v)); });
  ColliderFields(polygon);
}
