// Real frames through SDL's offscreen driver and llvmpipe: what reaches the framebuffer.
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_service.h"
#include "engine/render/shapes.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

namespace engine {
namespace {

// Holds a real headless window and a runtime that renders into it. Both are pointers so that
// TearDown can end them in a chosen order. If SetUp fails before the runtime exists, TearDown
// still runs, and resetting a null pointer does nothing.
class GlFrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WindowOptions o;
    o.width = 320;
    o.height = 240;
    o.headless = true;
    o.paceFrames = false;
    std::string error;
    window = Window::Create(o, &error);
    ASSERT_NE(window, nullptr) << error;
    rt = std::make_unique<Runtime>();
    ASSERT_TRUE(rt->GetService<RenderService>().AttachWindow(*window));
  }
  void TearDown() override {
    rt.reset();  // the renderer lets go of GL before the context goes
    window.reset();
  }

  // From z -10 the camera is 10 units from the plane z = 0, where most of the test quads stand.
  Camera* MakeCamera(glm::vec4 background) {
    GameObject* go = GameObject::Create("Main Camera");
    go->tag = "MainCamera";
    go->transform().SetPosition({0.0f, 0.0f, -10.0f});
    auto* cam = go->AddComponent<Camera>();
    cam->backgroundColor = background;
    return cam;
  }

  // Colour is stored in the vertices of a mesh made for this quad, so quads of different colours
  // can share a material. half is the distance from centre to edge, so 0.5 gives a quad one unit
  // wide.
  MeshRenderer* MakeQuad(const char* name, glm::vec3 centre, float half, glm::vec4 color,
                         std::shared_ptr<Material> mat) {
    GameObject* go = GameObject::Create(name);
    go->transform().SetPosition(centre);
    auto mesh = Mesh::Create(name);
    shapes::AddGradientRect(*mesh, {-half, -half}, {half, half}, color, color);
    auto* r = go->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material = std::move(mat);
    return r;
  }

  Bitmap Frame() {
    std::optional<Bitmap> got;
    // The callback writes to a local by reference, so it has to run within the single tick below.
    // It copies the bitmap because b is lent only for the call.
    rt->GetService<RenderService>().RequestCapture([&](const Bitmap& b) { got = b; });
    rt->Tick(1.0 / 60.0);
    EXPECT_TRUE(got.has_value());
    // A missing capture has already failed the test above; the empty bitmap just avoids reading an
    // empty optional.
    return got ? *got : Bitmap();
  }

  std::unique_ptr<Window> window;
  std::unique_ptr<Runtime> rt;
};

// Compares each channel on its own, alpha included. The default tolerance of 0.03 is between seven
// and eight steps of an 8-bit channel, enough to absorb rounding.
bool Near(glm::vec4 a, glm::vec4 b, float tol = 0.03f) {
  return glm::all(glm::lessThanEqual(glm::abs(a - b), glm::vec4(tol)));
}

TEST_F(GlFrameTest, ClearColourReachesTheScreenshotFile) {
  MakeCamera({0.2f, 0.4f, 0.6f, 1.0f});
  const std::string path = (std::filesystem::temp_directory_path() / "rampline_clear_test.png").string();
  // A file left by an earlier run would let the read below succeed without a new screenshot.
  std::remove(path.c_str());
  auto& render = rt->GetService<RenderService>();
  render.RequestScreenshot(path);
  rt->Tick(1.0 / 60.0);
  EXPECT_EQ(render.screenshotsTaken(), 1);
  auto png = ReadPng(path);
  ASSERT_TRUE(png.has_value());
  EXPECT_EQ(png->width, 320);
  EXPECT_EQ(png->height, 240);
  // Two opposite corners and the middle: a clear that covered just part of the frame would miss
  // one of them.
  for (auto [x, y] : {std::pair{0, 0}, {319, 239}, {160, 120}}) {
    EXPECT_TRUE(Near(png->GetPixel(x, y), {0.2f, 0.4f, 0.6f, 1.0f})) << x << "," << y;
  }
  std::remove(path.c_str());
}

TEST_F(GlFrameTest, WorldXIsRightAndYIsUpOnScreen) {
  // The side-on game relies on this: a mirrored axis would flip every level.
  Camera* cam = MakeCamera({0, 0, 0, 1});
  auto mat = Material::Create();
  MakeQuad("Right", {3.0f, 0.0f, 0.0f}, 0.5f, {1, 0, 0, 1}, mat);
  MakeQuad("Up", {0.0f, 2.5f, 0.0f}, 0.5f, {0, 1, 0, 1}, mat);
  const Bitmap f = Frame();
  const glm::vec3 right = cam->WorldToScreenPoint({3.0f, 0.0f, 0.0f});
  const glm::vec3 up = cam->WorldToScreenPoint({0.0f, 2.5f, 0.0f});
  // The centre of the 320 by 240 frame is (160, 120). A positive world x must land right of it,
  // and world up must give a smaller y, since screen rows here count downwards.
  EXPECT_GT(right.x, 200.0f);
  EXPECT_NEAR(right.y, 120.0f, 1.0f);
  EXPECT_LT(up.y, 80.0f);
  // The z of a screen point is the distance ahead of the camera: 0 - (-10) = 10.
  EXPECT_NEAR(right.z, 10.0f, 1e-4f);
  EXPECT_TRUE(Near(f.GetPixel(static_cast<int>(right.x), static_cast<int>(right.y)), {1, 0, 0, 1}));
  EXPECT_TRUE(Near(f.GetPixel(static_cast<int>(up.x), static_cast<int>(up.y)), {0, 1, 0, 1}));
  // Mirror images of the two quads must be empty.
  EXPECT_TRUE(Near(f.GetPixel(320 - static_cast<int>(right.x), static_cast<int>(right.y)), {0, 0, 0, 1}));
  // The green quad's mirror is 240 - y, below the centre. Finding it empty rules out an image and
  // a projection that are both flipped the same way.
  EXPECT_TRUE(Near(f.GetPixel(static_cast<int>(up.x), 240 - static_cast<int>(up.y)), {0, 0, 0, 1}));
}

TEST_F(GlFrameTest, NearOpaqueHidesFarWhateverTheOrder) {
  MakeCamera({0, 0, 0, 1});
  // Different materials so they are separate draws; the near one goes first.
  MakeQuad("Near", {0, 0, 0}, 1.0f, {0, 0, 1, 1}, Material::Create());
  // Larger and added second, it would cover the centre if draws simply painted over each other.
  // Blue can stay there only if depth decides.
  MakeQuad("Far", {0, 0, 5}, 3.0f, {1, 1, 0, 1}, Material::Create());
  const Bitmap f = Frame();
  EXPECT_TRUE(Near(f.GetPixel(160, 120), {0, 0, 1, 1}));
  // Beyond the near quad the far one shows, smaller for being farther.
  EXPECT_TRUE(Near(f.GetPixel(160, 85), {1, 1, 0, 1}));
}

TEST_F(GlFrameTest, TransparentSpriteBlendsOverWhatIsBehind) {
  MakeCamera({0, 0, 0, 1});
  MakeQuad("Back", {0, 0, 2}, 3.0f, {1, 0, 0, 1}, Material::Create());
  Bitmap white(8, 8);
  white.Fill({1, 1, 1, 1});
  GameObject* go = GameObject::Create("Ghost");
  auto* sr = go->AddComponent<SpriteRenderer>();
  sr->sprite = Sprite::FromBitmap(std::move(white), 4.0f);  // 2 x 2 units
  sr->color = {0, 0, 1, 0.5f};
  const Bitmap f = Frame();
  // The white texture takes the tint (0, 0, 1) at alpha 0.5 over solid red: half of each gives
  // (0.5, 0, 0.5), and the framebuffer's alpha stays 1.
  EXPECT_TRUE(Near(f.GetPixel(160, 120), {0.5f, 0.0f, 0.5f, 1.0f}, 0.04f));
}

TEST_F(GlFrameTest, ScreenshotAtATimeWaitsForThatFrame) {
  MakeCamera({0, 0, 0, 1});
  auto& render = rt->GetService<RenderService>();
  std::vector<double> takenAt;
  render.RequestCapture([&](const Bitmap&) { takenAt.push_back(rt->time().unscaledTime); }, 0.1);
  // Twelve ticks make 0.2 s, well past the requested 0.1 s, so a capture that repeated would show
  // up as a second entry.
  for (int i = 0; i < 12; ++i) rt->Tick(1.0 / 60.0);
  ASSERT_EQ(takenAt.size(), 1u);
  // The capture belongs to the first frame at or after 0.1 s. Adding 1/60 six times may fall a
  // hair short of 0.1, which the 1e-9 allows for; the upper bound of one frame rules out a late
  // capture.
  EXPECT_GE(takenAt[0], 0.1 - 1e-9);
  EXPECT_LT(takenAt[0], 0.1 + 1.0 / 60.0);
  EXPECT_EQ(render.pendingScreenshots(), 0);
}

// No window is attached to this runtime, so there are no pixels to save. The request must end in a
// log message and no file, while gathering and batching go on as usual.
TEST(NullBackendTest, ScreenshotIsRefusedButTheFrameIsStillBuilt) {
  Runtime rt;
  ScopedLogCapture cap;
  auto& render = rt.GetService<RenderService>();
  GameObject::Create("Cam")->AddComponent<Camera>();
  auto* r = GameObject::Create("Quad")->AddComponent<MeshRenderer>();
  r->mesh = Mesh::Create();
  shapes::AddCircle(*r->mesh, {0, 0}, 1.0f, {1, 1, 1, 1}, 16);
  r->material = Material::Create();
  const std::string path = (std::filesystem::temp_directory_path() / "rampline_null_shot.png").string();
  // The test later checks that no file exists, so a leftover would make it fail for the wrong
  // reason.
  std::remove(path.c_str());
  render.RequestScreenshot(path);
  rt.Tick(1.0 / 60.0);
  EXPECT_STREQ(render.backendName(), "null");
  EXPECT_TRUE(cap->Contains("not taken"));
  EXPECT_FALSE(std::filesystem::exists(path));
  EXPECT_EQ(render.stats().sceneBatches, 1);
  // A circle of 16 segments is built from 16 triangles, one for each segment.
  EXPECT_EQ(render.stats().triangles, 16);
}

}  // namespace
}  // namespace engine
