/*
 * Checks the CPU side of rendering: the vertices, indices and batches that a camera pass holds
 * after a tick, with no window attached. Tests place renderers in a scene, tick the runtime
 * through Pass(), then read world-space geometry and batch boundaries from the first camera's
 * pass. Counts follow from the quad's six indices, and positions from its corners lying half a
 * unit from the object's centre. The camera test builds its own runtime and checks projection and
 * the choice of main camera instead.
 */
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_service.h"
#include "engine/render/shapes.h"
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// The camera sits at z -10 and a larger z is farther from it, so depth order in these tests can be
// read straight from z. GameObject::Create is given no runtime, which is why rt is a member: it
// already exists when SetUp makes the first object.
class BatchingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GameObject* cam = GameObject::Create("Cam");
    cam->transform().SetPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    quad = Mesh::Create("Quad");
    shapes::AddGradientRect(*quad, {-0.5f, -0.5f}, {0.5f, 0.5f}, glm::vec4(1), glm::vec4(1));
  }
  // Every renderer made here shares the one quad mesh, so only material, position and later
  // changes by the caller can tell two of them apart.
  MeshRenderer* Add(std::shared_ptr<Material> m, glm::vec3 pos) {
    GameObject* go = GameObject::Create("Q");
    go->transform().SetPosition(pos);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = quad;
    r->material = std::move(m);
    return r;
  }
  // Each call advances a whole frame before it returns the pass, so calling it again is how a test
  // sees the effect of a change. The result is a reference into the service, so values from one
  // frame should be read before the next call. at(0) throws if no camera produced a pass.
  const CameraPass& Pass() {
    rt.Tick(1.0 / 60.0);
    return rt.GetService<RenderService>().cameraPasses().at(0);
  }
  Runtime rt;
  Camera* camera = nullptr;
  std::shared_ptr<Mesh> quad;
};

TEST_F(BatchingTest, OpaqueRenderersMergePerMaterialWhateverTheirOrder) {
  auto rock = Material::Create(), grass = Material::Create();
  // Even i gets grass and odd i gets rock, so neighbours never share a material; merging only
  // consecutive renderers would give 60 batches instead of 2. Quads fill a grid of ten columns, so
  // i = 59 lands at column 9, row 5.
  for (int i = 0; i < 60; ++i) Add(i % 2 ? rock : grass, {static_cast<float>(i % 10), static_cast<float>(i / 10), 0});
  const CameraPass& p = Pass();
  ASSERT_EQ(p.batches.size(), 2u);
  // Grass comes first because the renderer at i = 0 uses it.
  EXPECT_EQ(p.batches[0].material, grass.get());
  EXPECT_EQ(p.batches[0].indexCount, 30u * 6u);
  EXPECT_EQ(p.batches[1].indexCount, 30u * 6u);
  EXPECT_EQ(rt.GetService<RenderService>().stats().drawCalls, 2);
  // Vertices are world space: the last quad sits at (9, 5).
  EXPECT_NEAR(p.vertices.back().position.x, 9.0f - 0.5f, 1e-5f);
  // The last vertex of the quad is its top-left corner, (8.5, 5.5), so these two checks also
  // depend on the corner order of the mesh.
  EXPECT_NEAR(p.vertices.back().position.y, 5.0f + 0.5f, 1e-5f);
}

TEST_F(BatchingTest, GatheringCanBeSwitchedOffWhileNoWindowIsAttached) {
  Add(Material::Create(), {0, 0, 0});
  RenderService& render = rt.GetService<RenderService>();
  rt.Tick(1.0 / 60.0);
  EXPECT_EQ(render.stats().renderers, 1);
  render.SetGatherWithoutWindow(false);
  rt.Tick(1.0 / 60.0);
  EXPECT_EQ(render.stats().renderers, 1) << "the last gathered frame's stats stay as they were";
  // The second renderer is what makes a stale count visible: a gather on the next tick would
  // report 2, whereas the earlier check would read 1 either way.
  Add(Material::Create(), {2, 0, 0});
  rt.Tick(1.0 / 60.0);
  EXPECT_EQ(render.stats().renderers, 1) << "nothing new is gathered while switched off";
  render.SetGatherWithoutWindow(true);
  rt.Tick(1.0 / 60.0);
  EXPECT_EQ(render.stats().renderers, 2);
}

TEST_F(BatchingTest, MovedRendererIsSeenAtItsNewPlace) {
  MeshRenderer* r = Add(Material::Create(), {0, 0, 0});
  // This first frame builds the geometry at the old place, so the next one has to notice the move
  // rather than build from nothing.
  Pass();
  r->transform().SetPosition({3, 0, 0});
  EXPECT_NEAR(Pass().vertices[0].position.x, 2.5f, 1e-5f);
  // A parent's move reaches the child's cached copy too.
  GameObject* parent = GameObject::Create("Parent");
  r->transform().SetParent(&parent->transform(), false);
  parent->transform().SetPosition({0, 7, 0});
  // The child's own y is 0, so the height comes from the parent alone: 7 - 0.5 = 6.5 for the
  // bottom corner.
  EXPECT_NEAR(Pass().vertices[0].position.y, 6.5f, 1e-5f);
}

TEST_F(BatchingTest, TransparentDrawsBackToFrontAfterOpaque) {
  auto glass = Material::Create(BlendMode::Alpha);
  auto wall = Material::Create();
  Add(glass, {0, 0, 2})->gameObject().name = "Near";
  Add(glass, {0, 0, 20})->gameObject().name = "Far";
  Add(wall, {0, 0, 5});
  // Creation order of the glass is now z 2, 20, 10, which differs from the expected drawing order
  // 20, 10, 2, so an unsorted pass would fail.
  Add(glass, {1, 0, 10})->gameObject().name = "Middle";
  const CameraPass& p = Pass();
  // Opaque first; then the three glass quads, far to near, merged into one draw because
  // they are consecutive with one material.
  ASSERT_EQ(p.batches.size(), 2u);
  EXPECT_EQ(p.batches[0].material, wall.get());
  EXPECT_EQ(p.batches[1].indexCount, 18u);
  const std::uint32_t first = p.batches[1].firstIndex;
  // Each quad takes six indices, so first, first + 6 and first + 12 are the starts of the three
  // quads. A quad is flat in z, so one corner is enough to tell which it is.
  EXPECT_NEAR(p.vertices[p.indices[first]].position.z, 20.0f, 1e-5f);
  EXPECT_NEAR(p.vertices[p.indices[first + 6]].position.z, 10.0f, 1e-5f);
  EXPECT_NEAR(p.vertices[p.indices[first + 12]].position.z, 2.0f, 1e-5f);

  // A different material in between splits the run so the order still holds.
  auto smoke = Material::Create(BlendMode::Additive);
  Add(smoke, {0, 0, 15});
  // At z 15 the smoke falls between the glass at 20 and at 10. The draws become wall, glass at 20,
  // smoke, then the glass at 10 and 2 merged: four batches.
  EXPECT_EQ(Pass().batches.size(), 4u);
}

TEST_F(BatchingTest, SortingOrderBeatsDistanceForTransparent) {
  auto glass = Material::Create(BlendMode::Alpha);
  Add(glass, {0, 0, 1})->sortingOrder = -1;  // near, but ordered first
  Add(glass, {0, 0, 30});
  const CameraPass& p = Pass();
  // Both quads share a material, so the order is read from the first vertex drawn. Distance alone
  // would have put z 30 there.
  EXPECT_NEAR(p.vertices[p.indices[p.batches[0].firstIndex]].position.z, 1.0f, 1e-5f);
}

TEST_F(BatchingTest, CullingMaskAndDisabledRenderersDropOut) {
  auto m = Material::Create();
  MeshRenderer* a = Add(m, {0, 0, 0});
  MeshRenderer* b = Add(m, {1, 0, 0});
  b->gameObject().SetLayer(5);
  // Clears bit 5 alone, so this camera sees every layer except the one b was moved to.
  camera->cullingMask = ~(1u << 5);
  EXPECT_EQ(Pass().indices.size(), 6u);
  a->SetEnabled(false);
  // Now a is disabled and b is masked out. The pass must hold no batch at all, not one with zero
  // indices.
  EXPECT_TRUE(Pass().batches.empty());
  camera->cullingMask = ~0u;
  // Six indices again, but this time they belong to b: the mask lets it back in while a stays
  // disabled.
  EXPECT_EQ(Pass().indices.size(), 6u);
}

TEST_F(BatchingTest, SpritesOfOneTextureShareABatchAndHonourFlip) {
  Bitmap b(4, 2);
  auto sprite = Sprite::FromBitmap(b, 2.0f, {0, 0});  // 2 × 1 units, pivot bottom-left
  for (int i = 0; i < 5; ++i) {
    auto* sr = GameObject::Create("S")->AddComponent<SpriteRenderer>();
    sr->sprite = sprite;
    sr->transform().SetPosition({static_cast<float>(i), 0, 0});
    // Only the sprite at x 0 is flipped, which lets the loop below find it by position.
    sr->flipX = i == 0;
  }
  const CameraPass& p = Pass();
  // The flipped sprite stays in the shared batch because the flip lives in its vertex data and
  // needs no separate draw.
  ASSERT_EQ(p.batches.size(), 1u);
  EXPECT_EQ(p.batches[0].texture, sprite->texture().get());
  EXPECT_EQ(p.batches[0].indexCount, 30u);
  // Whatever the sort, some quad spans x 0..2 and y 0..1; the flipped one has u reversed.
  bool flippedSeen = false;
  for (size_t v = 0; v + 3 < p.vertices.size(); v += 4) {
    // Exact comparison works here: the pivot is the left edge and the other sprites start at x 1
    // to 4. Corners run bottom-left, bottom-right, top-right, so v + 1 gives the width and v + 2
    // the height.
    if (p.vertices[v].position.x == 0.0f) {
      EXPECT_FLOAT_EQ(p.vertices[v + 1].position.x, 2.0f);
      EXPECT_FLOAT_EQ(p.vertices[v + 2].position.y, 1.0f);
      EXPECT_FLOAT_EQ(p.vertices[v].uv.x, 1.0f);
      flippedSeen = true;
    }
  }
  // Without this flag the test would pass even if no quad started at x 0 and the checks in the
  // loop never ran.
  EXPECT_TRUE(flippedSeen);
}

TEST_F(BatchingTest, LineRendererStrokesItsPoints) {
  auto* line = GameObject::Create("L")->AddComponent<LineRenderer>();
  line->SetPositions({{0, 0, 0}, {4, 0, 0}});
  line->startWidth = 1.0f;
  line->endWidth = 0.5f;
  line->startColor = {1, 0, 0, 1};
  line->endColor = {0, 0, 1, 1};
  const CameraPass& p = Pass();
  ASSERT_EQ(p.vertices.size(), 4u);
  // Width is spread evenly to both sides of the line: 1.0 at the start puts the edge at y 0.5, and
  // 0.5 at the end puts it at 0.25. Vertices 0 and 1 belong to the start, 2 and 3 to the end.
  EXPECT_FLOAT_EQ(p.vertices[0].position.y, 0.5f);
  EXPECT_FLOAT_EQ(p.vertices[2].position.y, 0.25f);
  EXPECT_EQ(p.vertices[3].color, glm::vec4(0, 0, 1, 1));
  ScopedLogCapture cap;
  line->SetPosition(7, {0, 0, 0});
  EXPECT_TRUE(cap->Contains("out of range"));
  line->SetPositions({{1, 1, 0}});
  // One point makes no segment, so there is nothing to stroke.
  EXPECT_TRUE(Pass().batches.empty());
}

TEST_F(BatchingTest, InvalidMeshIsSkippedWithOneError) {
  MeshRenderer* r = Add(Material::Create(), {0, 0, 0});
  auto bad = Mesh::Create("Broken");
  bad->vertices = {{0, 0, 0}};
  bad->triangles = {0, 1, 2};
  r->mesh = bad;
  ScopedLogCapture cap;
  EXPECT_TRUE(Pass().batches.empty());
  // A second frame with the same bad mesh must not log again; the count below covers both frames.
  Pass();
  EXPECT_EQ(cap->Count("Broken"), 1);
}

TEST(CameraTest, MainPrefersTheTaggedCameraAndProjectsBothWays) {
  Runtime rt;
  // No window supplies a size here, so it is set by hand; the centre checks of 400 and 300 follow
  // from it.
  rt.GetService<RenderService>().SetScreenSize({800, 600});
  EXPECT_EQ(Camera::main(), nullptr);
  auto* other = GameObject::Create("Other")->AddComponent<Camera>();
  // An untagged camera serves as main as long as no tagged one is there.
  EXPECT_EQ(Camera::main(), other);
  GameObject* go = GameObject::Create("Main");
  go->tag = "MainCamera";
  go->transform().SetPosition({2, 1, -10});
  auto* cam = go->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), cam);
  EXPECT_EQ(Camera::allCameras().size(), 2u);

  for (glm::vec3 w : {glm::vec3(2, 1, 0), glm::vec3(5, -2, 0), glm::vec3(-3, 4, 30)}) {
    const glm::vec3 s = cam->WorldToScreenPoint(w);
    // The round trip works because s.z carries the depth along with the pixel position.
    const glm::vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(back.x, w.x, 1e-3f);
    EXPECT_NEAR(back.y, w.y, 1e-3f);
    EXPECT_NEAR(back.z, w.z, 1e-3f);
    // Only the pixel is passed this time; the depth comes from the plane at w.z instead of from
    // s.z.
    const glm::vec3 onPlane = cam->ScreenToWorldOnPlane(glm::vec2(s), w.z);
    EXPECT_NEAR(onPlane.x, w.x, 1e-3f);
  }
  // This point has the camera's own x and y, so it lies on the viewing axis and must project to
  // the middle of the screen.
  const glm::vec3 centre = cam->WorldToScreenPoint({2, 1, 0});
  EXPECT_NEAR(centre.x, 400.0f, 1e-3f);
  EXPECT_NEAR(centre.y, 300.0f, 1e-3f);
  // Farther things at the same offset land nearer the centre: parallax.
  const float nearX = cam->WorldToScreenPoint({4, 1, 0}).x, farX = cam->WorldToScreenPoint({4, 1, 20}).x;
  EXPECT_GT(nearX, farX);
  EXPECT_GT(farX, 400.0f);
  cam->SetEnabled(false);
  EXPECT_EQ(Camera::main(), other);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

TEST_F(BatchingTest, ABrokenMeshIsReportedOnceWhileItMovesAndDrawnOnceMended) {
  auto broken = Mesh::Create("Broken");
  *broken = *quad;
  broken->name = "Broken";
  broken->triangles.push_back(99);  // not whole triangles, and past the vertices
  broken->triangles.push_back(0);
  broken->triangles.push_back(1);
  broken->MarkChanged();
  MeshRenderer* r = Add(Material::Create(), {0, 0, 0});
  r->mesh = broken;
  ScopedLogCapture log;
  for (int i = 0; i < 5; ++i) {
    // The mesh moves on every frame, so an error tied to refreshing the world-space copy would be
    // logged five times. The last step, i = 4, leaves it at x 0.4.
    r->transform().SetPosition({0.1f * static_cast<float>(i), 0, 0});
    EXPECT_TRUE(Pass().batches.empty());
  }
  EXPECT_EQ(log->Count("not drawn"), 1);
  // Cuts off the three appended indices, which leaves the quad's own valid triangles.
  broken->triangles.resize(quad->triangles.size());
  broken->MarkChanged();
  ASSERT_EQ(Pass().batches.size(), 1u);
  EXPECT_NEAR(Pass().vertices.front().position.x, 0.4f - 0.5f, 1e-5f) << "drawn where it has moved to";
}

}  // namespace
}  // namespace engine
