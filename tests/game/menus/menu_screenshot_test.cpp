// The settings panel and the coin fly effect drawn through the offscreen driver over a plain
// menu backdrop. Pictures go to $RAMPLINE_SCREENSHOT_DIR when it is set.
#include "ui_fixture.h"

#include "content/ui/ui_art.h"
#include "content/ui/ui_templates.h"
#include "engine/platform/window.h"
#include "engine/render/bitmap.h"
#include "engine/render/procedural_art.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/menus/set_panel.h"
#include "game/menus/ui_coin_tween_ctrl.h"

#include <cstdlib>
#include <filesystem>

namespace {

using engine::GameObject;

class MenuScreenshotTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    engine::WindowOptions o;
    o.width = 1560;
    o.height = 720;
    o.headless = true;
    o.paceFrames = false;
    std::string error;
    window = engine::Window::Create(o, &error);
    ASSERT_NE(window, nullptr) << error;
    ASSERT_TRUE(rt->GetService<engine::RenderService>().AttachWindow(*window));
    BootServices();
    canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<engine::CanvasScaler>()->referenceResolution = {1920.0f, 1080.0f};
    // A menu-like backdrop: a blue ramp.
    GameObject* back = GameObject::Create("Backdrop", &canvas->transform());
    back->AddComponent<engine::RectTransform>()->Stretch();
    auto* img = back->AddComponent<engine::Image>();
    img->sprite = engine::Sprite::FromBitmap(engine::art::VerticalRamp(64, 1.0f, 0.55f));
    img->color = engine::ColorFromHex(0x5DB8F5);
  }
  void TearDown() override {
    if (rt) rt->GetService<engine::RenderService>().DetachWindow();
    UiTest::TearDown();
    window.reset();
  }
  engine::Bitmap Shoot(const std::string& name) {
    engine::Bitmap shot;
    rt->GetService<engine::RenderService>().RequestCapture([&](const engine::Bitmap& b) { shot = b; });
    Frames(1);
    if (const char* dir = std::getenv("RAMPLINE_SCREENSHOT_DIR")) {
      std::filesystem::create_directories(dir);
      engine::WritePng(shot, (std::filesystem::path(dir) / (name + ".png")).string());
    }
    return shot;
  }
  // Pixels of the shot that look like a coin's gold face.
  static int GoldPixels(const engine::Bitmap& shot) {
    int n = 0;
    for (int y = 0; y < shot.height; y += 2) {
      for (int x = 0; x < shot.width; x += 2) {
        const glm::vec4 p = shot.GetPixel(x, y);
        if (p.r > 0.9f && p.g > 0.65f && p.g < 0.85f && p.b < 0.35f) ++n;
      }
    }
    return n;
  }

  std::unique_ptr<engine::Window> window;
  GameObject* canvas = nullptr;
};

TEST_F(MenuScreenshotTest, SettingsPanelInEnglish) {
  GlobalValuesManager::isEnglish = true;
  GlobalValuesManager::soundOn = true;
  GlobalValuesManager::vibrationOn = false;
  SetPanel* panel = content::ui::BuildSetPanel(*canvas);
  panel->gameObject().SetActive(true);
  Frames(20);
  const engine::Bitmap shot = Shoot("settings_panel");
  // The card is up in the middle: its cream body fills the centre of the screen.
  const glm::vec4 mid = shot.GetPixel(shot.width / 2, shot.height / 2 + 60);
  EXPECT_GT(mid.r, 0.9f);
  EXPECT_GT(mid.g, 0.9f);
  EXPECT_TRUE(Find("SetPanel/Card/Header/Title/EN")->activeInHierarchy());
  EXPECT_FALSE(Find("SetPanel/Card/Header/Title/CN")->activeInHierarchy());
}

TEST_F(MenuScreenshotTest, CoinsBurstThenStreamToTheCounter) {
  auto templ = engine::Resources::Load<engine::Template>(UI_CoinTween_Ctrl::kTemplatePath);
  ASSERT_TRUE(templ);
  GameObject* fx = rt->Instantiate(*templ, &canvas->transform());
  fx->GetComponent<UI_CoinTween_Ctrl>()->Root_Turntable->anchoredPosition = {250.0f, -120.0f};
  Frames(22);
  const engine::Bitmap burst = Shoot("coin_burst");
  EXPECT_GT(GoldPixels(burst), 2000) << "twenty coins on screen";
  auto* ctrl = fx->GetComponent<UI_CoinTween_Ctrl>();
  FramesUntil([&] { return ctrl->curIndex == 20; });
  Frames(20);
  Shoot("coin_flight");
}

}  // namespace
