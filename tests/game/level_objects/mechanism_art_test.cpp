// The moving mechanisms' looks: the axe's blades are filled shapes a rider can see, not
// only their lit edges.
#include "tests/game/level_objects/force_object_fixture.h"

#include "engine/render/mesh_renderer.h"

#include <string>

namespace {

using json = nlohmann::json;

class MechanismArtTest : public ForceObjectTest {};

// Whether a triangle of the mesh covers `p` (in the mesh's own plane).
bool Covers(const engine::Mesh& mesh, glm::vec2 p) {
  auto cross = [](glm::vec2 a, glm::vec2 b, glm::vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
  for (size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    const glm::vec2 a(mesh.vertices[mesh.triangles[i]]);
    const glm::vec2 b(mesh.vertices[mesh.triangles[i + 1]]);
    const glm::vec2 c(mesh.vertices[mesh.triangles[i + 2]]);
    const float d1 = cross(a, b, p), d2 = cross(b, c, p), d3 = cross(c, a, p);
    const bool neg = d1 < 0 || d2 < 0 || d3 < 0, pos = d1 > 0 || d2 > 0 || d3 > 0;
    if (!(neg && pos)) return true;
  }
  return false;
}

TEST_F(MechanismArtTest, AnAxesBladesAreFilledOnBothSidesOfItsArm) {
  const struct {
    const char* what;
    double bladeSize;
  } cases[] = {{"the default blade", 1.4}, {"a small blade", 0.8}, {"a big blade", 2.5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    engine::GameObject* placed = Place(
        {{"children", {{{"name", "Axe"}, {"components", {{{"type", "AxeArt"}, {"bladeSize", c.bladeSize}}}}}}}});
    ASSERT_NE(placed, nullptr);
    Frames(1);
    const auto renderers = placed->GetComponentsInChildren<engine::MeshRenderer>(true);
    ASSERT_EQ(renderers.size(), 1u);
    const engine::Mesh& mesh = *renderers[0]->mesh;
    const float s = static_cast<float>(c.bladeSize);
    // Between the arm and the cutting edge, level with the arm's end, and a little above
    // and below it: the body of each blade.
    for (float side : {-1.0f, 1.0f}) {
      for (float y : {-0.3f * s, 0.0f, 0.3f * s}) {
        EXPECT_TRUE(Covers(mesh, {side * 0.85f * s, y})) << "side " << side << ", y " << y;
      }
    }
    engine::DestroyImmediate(placed);
  }
}

}  // namespace
