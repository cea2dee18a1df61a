// Renders the UI demo through the offscreen driver and checks the picture is really there.
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/window.h"
#include "engine/render/render_service.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_screen.h"

// The app's sources are not a library; this test builds the demo scene itself.
#include "app/demo_ui_scene.cpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

namespace engine {
namespace {

/// Pixels inside an object's rect far brighter than the dark panel behind: glyphs (the
/// tutorial mask dims them a little).
int BrightPixelsIn(const Bitmap& shot, GameObject& go, float xFrom = 0.0f, float xTo = 1.0f) {
  const auto c = go.GetComponent<RectTransform>()->worldCorners();
  const int x0 = static_cast<int>(c[0].x + (c[2].x - c[0].x) * xFrom), x1 = static_cast<int>(c[0].x + (c[2].x - c[0].x) * xTo);
  const int y0 = static_cast<int>(c[2].y), y1 = static_cast<int>(c[0].y);
  int n = 0;
  for (int y = std::max(y0, 0); y < std::min(y1, shot.height); ++y) {
    for (int x = std::max(x0, 0); x < std::min(x1, shot.width); ++x) {
      const glm::vec4 p = shot.GetPixel(x, y);
      if (p.r > 0.5f && p.g > 0.5f && p.b > 0.5f) ++n;
    }
  }
  return n;
}

TEST(DemoUiScreenshotTest, DemoRendersWidgetsTextAndScenery) {
  WindowOptions o;
  o.width = 1280;
  o.height = 720;
  o.headless = true;
  o.paceFrames = false;
  std::string error;
  auto window = Window::Create(o, &error);
  ASSERT_NE(window, nullptr) << error;
  Bitmap shot;
  {
    Runtime rt;
    auto& render = rt.GetService<RenderService>();
    ASSERT_TRUE(render.AttachWindow(*window));
    RegisterUiDemoScene(rt);
    ASSERT_TRUE(rt.LoadScene("DemoUI"));
    for (int i = 0; i < 90; ++i) rt.Tick(1.0 / 60.0);
    const char* dir = std::getenv("RAMPLINE_SCREENSHOT_DIR");
    const std::filesystem::path path =
        std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) / "rampline_demo_ui.png";
    render.RequestScreenshot(path.string());
    rt.Tick(1.0 / 60.0);
    ASSERT_EQ(render.screenshotsTaken(), 1);
    auto png = ReadPng(path.string());
    ASSERT_TRUE(png.has_value());
    shot = *png;
    EXPECT_EQ(shot.width, 1280);
    EXPECT_EQ(shot.height, 720);

    // Not blank: a real picture has many colours.
    std::set<std::uint32_t> colours;
    for (int y = 0; y < shot.height; y += 4) {
      for (int x = 0; x < shot.width; x += 4) {
        const std::uint8_t* p = shot.Pixel(x, y);
        colours.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
      }
    }
    EXPECT_GT(colours.size(), 200u);

    // Text: the title's Latin and Chinese halves both have glyph pixels, and so does the
    // Play button's caption; an empty panel would have none.
    GameObject* title = GameObject::Find("Canvas/TitlePanel/Title");
    ASSERT_NE(title, nullptr);
    EXPECT_GT(BrightPixelsIn(shot, *title, 0.0f, 0.5f), 400);
    EXPECT_GT(BrightPixelsIn(shot, *title, 0.5f, 1.0f), 200);
    GameObject* caption = GameObject::Find("Canvas/MainPanel/PlayBtn/Body/Text");
    ASSERT_NE(caption, nullptr);
    EXPECT_GT(BrightPixelsIn(shot, *caption), 150);
    GameObject* panel = GameObject::Find("Canvas/ControlsPanel/Shadow");
    ASSERT_NE(panel, nullptr);

    // The UI is drawn in few commands: batching by texture and material holds.
    EXPECT_LT(render.stats().drawCalls, 100);
    EXPECT_GT(render.stats().sceneBatches, 3);
  }
}

}  // namespace
}  // namespace engine
