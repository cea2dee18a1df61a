// The menu with its settings panel in both languages, and the coin fly effect over a plain
// menu backdrop, drawn through the offscreen driver. Pictures go to
// $RAMPLINE_SCREENSHOT_DIR when it is set.
#include "ui_fixture.h"

#include "content/scenes/scenes.h"
#include "content/ui/ui_art.h"
#include "content/ui/ui_templates.h"
#include "engine/platform/window.h"
#include "engine/render/bitmap.h"
#include "engine/render/procedural_art.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "game/menus/scroll_rect_snap_controller.h"
#include "game/menus/set_panel.h"
#include "game/menus/ui_coin_tween_ctrl.h"
#include "game/flow/main_root.h"
#include "game/texts/language.h"
#include "game/texts/texts.h"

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
  }
  // A menu-like backdrop on a canvas of its own, for the effects.
  void Backdrop() {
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
  // The screen rects of the objects `names` under `prefix` neither overlap one another
  // nor leave the screen.
  static void ExpectApart(const std::string& prefix, std::initializer_list<const char*> names) {
    std::vector<std::pair<std::string, engine::Rect>> rects;
    for (const char* name : names) {
      auto* r = Get<engine::RectTransform>(prefix + name);
      ASSERT_NE(r, nullptr) << prefix << name;
      const auto c = r->worldCorners();
      glm::vec2 lo = c[0], hi = c[0];
      for (const glm::vec2& p : c) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      rects.push_back({name, engine::Rect{lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}});
      EXPECT_TRUE(lo.x >= 0.0f && lo.y >= 0.0f && hi.x <= 1560.0f && hi.y <= 720.0f) << name << " leaves the screen";
    }
    for (size_t i = 0; i < rects.size(); ++i) {
      for (size_t j = i + 1; j < rects.size(); ++j) {
        const engine::Rect& a = rects[i].second;
        const engine::Rect& b = rects[j].second;
        const bool apart = a.xMax() <= b.xMin() || b.xMax() <= a.xMin() || a.yMax() <= b.yMin() || b.yMax() <= a.yMin();
        EXPECT_TRUE(apart) << prefix << rects[i].first << " overlaps " << rects[j].first;
      }
    }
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

TEST_F(MenuScreenshotTest, MenuAndSettingsInBothLanguagesSwitchedFromTheSettings) {
  content::scenes::RegisterSceneTemplates();
  GlobalValuesManager::coin = 123456789;  // nine digits beside the coin icon
  GlobalValuesManager::soundOn = true;
  GlobalValuesManager::vibrationOn = false;
  ASSERT_NE(Instantiate(MainRoot::kMenuTemplate), nullptr);
  Frames(2);
  const std::string menu = "MainNew(Clone)/Canvas";
  const std::string card = menu + "/SetPanel/Card";
  auto shows = [](const std::string& path, std::string_view key, Language language) {
    auto* t = Get<engine::Text>(path);
    return t && t->text == Texts::Get(key, language);
  };

  ASSERT_FALSE(GlobalValuesManager::isEnglish) << "the fixture stores Chinese";
  Shoot("menu_zh");
  ExpectTextsFit(menu);
  EXPECT_TRUE(shows(menu + "/MainPanel/PlayBtn/Caption/Text", "menu.play", Language::Chinese));

  Tap(menu + "/MainPanel/SetBtn");
  Frames(20);
  const engine::Bitmap chinese = Shoot("settings_panel_zh");
  ExpectTextsFit(menu);
  // The card is up in the middle: its cream body between the switches and the language.
  const glm::vec4 mid = chinese.GetPixel(chinese.width / 2, chinese.height / 2);
  EXPECT_GT(mid.r, 0.9f);
  EXPECT_GT(mid.g, 0.9f);
  EXPECT_TRUE(shows(card + "/Header/Title/Text", "settings.title", Language::Chinese));
  EXPECT_TRUE(Find(card + "/LanguageZh/Selected")->activeSelf());
  EXPECT_FALSE(Find(card + "/LanguageEn/Selected")->activeSelf());

  // English from the settings: the panel and the menu behind it read English in the very
  // frame the tap lands, and the choice is stored.
  Tap(card + "/LanguageEn");
  EXPECT_TRUE(GlobalValuesManager::isEnglish);
  EXPECT_EQ(store->GetString("Language"), "en");
  EXPECT_TRUE(shows(card + "/Header/Title/Text", "settings.title", Language::English));
  EXPECT_TRUE(shows(card + "/SoundCaption/Text", "settings.sound", Language::English));
  EXPECT_TRUE(shows(menu + "/MainPanel/PlayBtn/Caption/Text", "menu.play", Language::English));
  EXPECT_TRUE(Find(card + "/LanguageEn/Selected")->activeSelf());
  EXPECT_FALSE(Find(card + "/LanguageZh/Selected")->activeSelf());
  Shoot("settings_panel_en");
  ExpectTextsFit(menu);

  Tap(card + "/CloseBtn");
  Frames(20);
  Shoot("menu_en");
  ExpectTextsFit(menu);
  EXPECT_EQ(Get<engine::Text>(menu + "/MainPanel/LevelLabel/Text")->text, "LEVEL 1");
}

TEST_F(MenuScreenshotTest, CoinsBurstThenStreamToTheCounter) {
  Backdrop();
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

// Every screen of the menu hub in both languages: no text runs out of its box, and the
// menu's own buttons never overlap one another. Pictures as menu_<screen>_<language>.
TEST_F(MenuScreenshotTest, EveryMenuScreenFitsAndNothingOverlapsInBothLanguages) {
  FramesUntil([] { return GlobalValuesManager::levelConfig != nullptr; });
  ASSERT_NE(GlobalValuesManager::levelConfig, nullptr);
  content::scenes::RegisterSceneTemplates();
  GlobalValuesManager::coin = 1234567;
  GlobalValuesManager::unlockLevel = 5;
  const std::string root = "MainNew(Clone)/Canvas";
  for (const bool english : {true, false}) {
    SCOPED_TRACE(english ? "English" : "Chinese");
    GlobalValuesManager::isEnglish = english;
    const std::string lang = english ? "_en" : "_zh";
    GameObject* menuRoot = Instantiate(MainRoot::kMenuTemplate);
    ASSERT_NE(menuRoot, nullptr);
    Frames(3);
    Shoot("menu_main" + lang);
    EXPECT_GT(ExpectTextsFit(root + "/MainPanel"), 8);

    // The menu's buttons, each where a finger finds it alone.
    ExpectApart(root + "/MainPanel/", {"PlayBtn", "LevelsBtn", "SetBtn", "SignBtn", "SpinBtn", "GarageBtn",
                                       "DriverBtn", "GetCoinBtn", "CoinBar", "Title", "LevelLabel"});

    Tap(root + "/MainPanel/LevelsBtn");
    Frames(20);
    Shoot("menu_select_first" + lang);
    ExpectTextsFit(root + "/SelectPanel");
    auto* snap = Get<ScrollRectSnapController>(root + "/SelectPanel/Card/Pager");
    ASSERT_NE(snap, nullptr);
    snap->GoToPage(8);
    Frames(60);
    Shoot("menu_select_last" + lang);
    Tap(root + "/SelectPanel/Card/CloseBtn");
    Frames(20);

    Tap(root + "/MainPanel/GarageBtn");
    Frames(150);
    Shoot("menu_garage" + lang);
    ExpectTextsFit(root + "/GaragePanel");
    // The buy button, the wheel's button and the "in use" mark share one place, one shown.
    for (const char* offer : {"BuyBtn", "SpinBtn", "InUse"}) {
      ExpectApart(root + "/GaragePanel/", {offer, "BackBtn", "Title", "CoinBar", "GetCoinBtn", "SetBtn", "Attributes",
                                           "Cells", "PrevBtn", "NextBtn", "PlayBtn", "SwitchBtn"});
    }
    Tap(root + "/GaragePanel/Cells/Cell5");
    GlobalValuesManager::coin = 10;
    Tap(root + "/GaragePanel/BuyBtn");
    Frames(20);
    Shoot("menu_add_coins" + lang);
    ExpectTextsFit(root + "/AddCoinPanel");
    ExpectApart(root + "/AddCoinPanel/Card/", {"Header/Title", "CloseBtn", "Message", "GetCoinBtn"});
    Tap(root + "/AddCoinPanel/Card/CloseBtn");
    Frames(20);
    GlobalValuesManager::coin = 1234567;
    Tap(root + "/GaragePanel/SwitchBtn");
    Frames(150);
    Shoot("menu_riders" + lang);
    ExpectTextsFit(root + "/DriverPanel");
    rt->Destroy(menuRoot);
    Frames(1);
  }
}

}  // namespace
