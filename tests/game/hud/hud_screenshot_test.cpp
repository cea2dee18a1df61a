// The riding HUD, the countdown, the pause and revive panels, the progress screen and the
// results drawn over level 1 through the offscreen driver, on a phone-shaped screen, in
// both languages; every text on them has to fit its box. Pictures go to
// $RAMPLINE_SCREENSHOT_DIR when it is set, named after the language ("pause_panel_zh").
#include "hud_fixture.h"

#include "content/scenes/scenes.h"
#include "engine/platform/window.h"
#include "engine/render/bitmap.h"
#include "game/hud/stop_panel.h"
#include "game/results/end_loading_panel.h"
#include "game/flow/ui_manager.h"
#include "game/texts/language.h"
#include "game/texts/texts.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using engine::GameObject;

constexpr int kWidth = 1560;  // 19.5:9, a common phone shape
constexpr int kHeight = 720;

class HudScreenshotTest : public LevelUiTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    LevelUiTest::SetUp();
    engine::WindowOptions o;
    o.width = kWidth;
    o.height = kHeight;
    o.headless = true;
    o.paceFrames = false;
    std::string error;
    window = engine::Window::Create(o, &error);
    ASSERT_NE(window, nullptr) << error;
    ASSERT_TRUE(rt->GetService<engine::RenderService>().AttachWindow(*window));
    content::scenes::RegisterSceneTemplates();
    rt->RegisterScene("Game", [](engine::Scene&) { content::scenes::BuildGameScene(); });
  }
  void TearDown() override {
    if (rt) rt->GetService<engine::RenderService>().DetachWindow();
    LevelUiTest::TearDown();
    window.reset();
  }

  void EnterLevel(int level, int invitationPeriod = 0) {
    BootServices();
    GlobalValuesManager::isEnglish = GetParam() == Language::English;
    if (invitationPeriod) GlobalValuesManager::battleJumpChance = invitationPeriod;
    GlobalValuesManager::levelConfig = engine::Resources::Load<LevelConfig>("Configs/LevelConfig");
    ASSERT_TRUE(GlobalValuesManager::levelConfig);
    ASSERT_TRUE(GlobalValuesManager::levelConfig->LoadResources(false));
    GlobalValuesManager::currentLevel = level;
    rt->LoadScene("Game");
    FramesUntil([] { return Get<InputPanel>(kHud) != nullptr; }, 120);
    hud = Get<InputPanel>(kHud);
    ASSERT_NE(hud, nullptr);
  }

  // The next frame as a picture; every text on it fits its box.
  engine::Bitmap Shoot(const std::string& name) {
    engine::Bitmap shot;
    auto& render = rt->GetService<engine::RenderService>();
    render.RequestCapture([&](const engine::Bitmap& b) { shot = b; });
    Frames(1);
    EXPECT_EQ(shot.width, kWidth * static_cast<int>(render.pixelRatio()));
    EXPECT_GT(ExpectTextsFit(kCanvas), 0) << name;
    if (const char* dir = std::getenv("RAMPLINE_SCREENSHOT_DIR")) {
      std::filesystem::create_directories(dir);
      const std::string file = name + "_" + std::string(LanguageCode(GetParam())) + ".png";
      engine::WritePng(shot, (std::filesystem::path(dir) / file).string());
    }
    return shot;
  }
  // The text `key` is what the label at `path` shows, in the language of the run.
  void ExpectShows(const std::string& path, std::string_view key) {
    auto* t = Get<engine::Text>(path);
    ASSERT_NE(t, nullptr) << path;
    EXPECT_EQ(t->text, Texts::Get(key, GetParam())) << path;
  }

  // Pixels of an object's rect (window coordinates) that pass `test`.
  static int Count(const engine::Bitmap& shot, const std::string& path, const std::function<bool(glm::vec4)>& test) {
    GameObject* go = Find(path, false);
    EXPECT_NE(go, nullptr) << path;
    if (!go) return 0;
    // The box round the corners: a spinning object's corners turn with it.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const glm::vec2 c : go->GetComponent<engine::RectTransform>()->worldCorners()) {
      lo = glm::min(lo, c);
      hi = glm::max(hi, c);
    }
    int n = 0;
    for (int y = std::max(0, static_cast<int>(lo.y)); y < std::min(shot.height, static_cast<int>(hi.y)); ++y) {
      for (int x = std::max(0, static_cast<int>(lo.x)); x < std::min(shot.width, static_cast<int>(hi.x)); ++x) {
        if (test(shot.GetPixel(x, y))) ++n;
      }
    }
    return n;
  }
  static bool White(glm::vec4 p) { return p.r > 0.85f && p.g > 0.85f && p.b > 0.85f; }
  static bool Greenish(glm::vec4 p) { return p.g > 0.55f && p.g > p.r + 0.2f && p.g > p.b + 0.2f; }
  static bool Reddish(glm::vec4 p) { return p.r > 0.6f && p.r > p.g + 0.3f; }
  static bool Gold(glm::vec4 p) { return p.r > 0.8f && p.g > 0.6f && p.b < 0.45f; }
  static float MeanBrightness(const engine::Bitmap& shot) {
    double sum = 0;
    int n = 0;
    for (int y = 0; y < shot.height; y += 6) {
      for (int x = 0; x < shot.width; x += 6) {
        const glm::vec4 p = shot.GetPixel(x, y);
        sum += (p.r + p.g + p.b) / 3.0;
        ++n;
      }
    }
    return static_cast<float>(sum / n);
  }

  std::unique_ptr<engine::Window> window;
};

TEST_P(HudScreenshotTest, CountdownOverTheLevelThenTheHudWhileBoostingThenThePausePanel) {
  EnterLevel(1);
  // "2" of the countdown, over the level with the HUD already in.
  FramesUntil([&] { return Shown(kCanvas + "/StartPanelPerson/Count2"); }, 200);
  Frames(20);
  const engine::Bitmap count = Shoot("countdown");
  EXPECT_GT(Count(count, kCanvas + "/StartPanelPerson/Count2/Face/Text", White), 800) << "a big white 2";

  // Riding: throttle and lean held, a boost running.
  FramesUntil([&] { return hud->startTiming; }, 300);
  Seconds(1.2);
  Touch(1, kHud + "/SpeedUp");
  Touch(2, kHud + "/RotateCCW");
  Frames(1);
  Touch(3, kHud + "/Gas");
  Frames(24);
  const engine::Bitmap riding = Shoot("hud_riding");

  EXPECT_GT(Count(riding, kHud + "/SpeedUp/Icon", Greenish), 1500) << "the green throttle pedal";
  EXPECT_GT(Count(riding, kHud + "/Brake/Icon", Reddish), 1200) << "the red brake pedal";
  EXPECT_GT(Count(riding, kHud + "/RotateCCW/Icon", White), 400) << "the lean arrow";
  EXPECT_GT(Count(riding, kHud + "/StopBtn/Icon", White), 300) << "the pause bars";
  EXPECT_GT(Count(riding, kHud + "/Level/LevelTxt", White), 300) << "LEVEL 1";
  EXPECT_GT(Count(riding, kHud + "/Brake/Caption/Text", White), 100) << "the brake's name";
  ExpectShows(kHud + "/Brake/Caption/Text", "hud.brake");
  EXPECT_GT(Count(riding, kHud + "/Timer/TimeTxt", Gold), 200) << "the running time";
  EXPECT_GT(Count(riding, kHud + "/Gas/GasSlider", [](glm::vec4 p) { return p.b > 0.8f && p.g > 0.75f && p.r < 0.6f; }),
            300)
      << "the boost gauge";
  EXPECT_GT(Count(riding, kHud + "/Wind/Swirl", [](glm::vec4 p) { return p.r > 0.9f && p.g > 0.7f && p.b < 0.6f; }), 300) << "air swirling round the boost";
  Lift(1);
  Lift(2);
  Lift(3);
  Frames(1);

  // A flip has just been counted: the popup under the timer.
  GlobalValuesManager::flips += 1;
  Frames(12);
  const engine::Bitmap flipped = Shoot("hud_flip");
  EXPECT_GT(Count(flipped, kHud + "/FlipToast/Text/Label", Gold), 800) << "FLIP! +100";
  EXPECT_EQ(Get<engine::Text>(kHud + "/FlipToast/Text/Label")->text, Texts::Format("hud.flip", 100));
  Seconds(1.3);

  // Paused.
  const float before = MeanBrightness(riding);
  Tap(kHud + "/StopBtn");
  Frames(15);
  const engine::Bitmap paused = Shoot("pause_panel");
  EXPECT_LT(MeanBrightness(paused), before) << "the game is dimmed behind the panel";
  EXPECT_GT(Count(paused, kCanvas + "/StopPanel/Card/CloseBtn/Icon", White), 300);
  EXPECT_GT(Count(paused, kCanvas + "/StopPanel/Card/Header/Title/Text", White), 300) << "暂停";
  ExpectShows(kCanvas + "/StopPanel/Card/Header/Title/Text", "pause.title");
  ExpectShows(kCanvas + "/StopPanel/Card/VibrationCaption/Text", "settings.vibration");
}

// The tutorial overlays: everything dark but a hole round the doubled lean-forward button,
// the hint above it and the pointer come to rest on it while the game is frozen.
TEST_P(HudScreenshotTest, GuideOverlaysCutTheirHoleRoundTheLeanForwardButton) {
  EnterLevel(1);
  FramesUntil([&] { return hud->startTiming; }, 300);
  Seconds(1.0);
  const engine::Bitmap riding = Shoot("before_guide");
  const int brakeRed = Count(riding, kHud + "/Brake/Icon", Reddish);
  ASSERT_GT(brakeRed, 1200);
  auto* lean = Get<engine::RectTransform>(kHud + "/RotateCW");
  for (const char* name : {"GuidePanel", "GuidePanelCircle"}) {
    SCOPED_TRACE(name);
    const std::string panel = kCanvas + "/" + name;
    lean->transform().SetLocalScale(glm::vec3(1.0f));
    Find(panel)->SetActive(true);
    Seconds(2.0);  // the pointer slides in on the unscaled clock
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    const engine::Bitmap shot = Shoot(std::string(name) == "GuidePanel" ? "guide_rect" : "guide_circle");
    EXPECT_LT(MeanBrightness(shot), MeanBrightness(riding) * 0.6f) << "the screen is darkened";
    EXPECT_LT(Count(shot, kHud + "/Brake/Icon", Reddish), brakeRed / 10) << "the brake is under the overlay";
    EXPECT_GT(Count(shot, kHud + "/RotateCW/Icon", White), 1200) << "the enlarged lean arrow shows through the hole";
    EXPECT_GT(Count(shot, panel + "/Pointer/Tip", White), 2000) << "the pointer on the button";
    ExpectShows(panel + "/Hint/Words/Text", "guide.lean_forward");
    EXPECT_GT(Count(shot, panel + "/Hint/Words/Text", [](glm::vec4 p) { return p.r < 0.3f && p.b < 0.35f; }), 300)
        << "the hint is readable";
    Find(panel)->SetActive(false);
    engine::Time::SetTimeScale(1.0f);
    Frames(1);
  }
}

TEST_P(HudScreenshotTest, RaceInvitation) {
  // Only level 1 has a template so far: a period of 1 puts the invitation on it.
  EnterLevel(1, 1);
  FramesUntil([&] { return Shown(kCanvas + "/StartPanelPerson/BattlePage"); }, 120);
  Frames(40);
  const engine::Bitmap shot = Shoot("race_invitation");
  EXPECT_GT(Count(shot, kCanvas + "/StartPanelPerson/BattlePage/Card/PlayBtn/Caption/Text", White), 300);
  ExpectShows(kCanvas + "/StartPanelPerson/BattlePage/Card/Text/Line", "invitation.line");
  EXPECT_GT(Count(shot, kCanvas + "/StartPanelPerson/BattlePage/Card/Trophy/Cup", Gold), 1000);
}


TEST_P(HudScreenshotTest, RevivePanelAfterACrash) {
  EnterLevel(1);
  FramesUntil([&] { return hud->startTiming; }, 300);
  Seconds(0.5);
  const float before = MeanBrightness(Shoot("before_crash"));
  GlobalValuesManager::isGameOver = true;
  Get<UIManager>(kCanvas)->PlayerDie();
  Seconds(UIManager::kReviveDelay + 0.5);
  const std::string card = kCanvas + "/RevivePanel/Card";
  ASSERT_TRUE(Shown(card));
  const engine::Bitmap shot = Shoot("revive_panel");
  EXPECT_LT(MeanBrightness(shot), before) << "the game is dimmed behind the panel";
  EXPECT_GT(Count(shot, card + "/ReviveBtn/Icon", White), 300) << "the video camera on the revive button";
  EXPECT_GT(Count(shot, card + "/HomeBtn/Icon", White), 300);
  EXPECT_GT(Count(shot, card + "/ReplayBtn/Icon", White), 300);
  EXPECT_GT(Count(shot, card + "/Header/Title/Text", White), 300) << "翻车了！";
  ExpectShows(card + "/Hint/Text", "revive.hint");
}

TEST_P(HudScreenshotTest, ProgressScreenUnderTheFinishBannerThenTheResults) {
  EnterLevel(1);
  FramesUntil([&] { return hud->startTiming; }, 300);
  hud->gameObject().SetActive(false);  // the line takes the HUD away
  // As the finish line does it: the banner, and the progress screen a moment later.
  Find(kCanvas + "/CaidaiPanel")->SetActive(true);
  Seconds(1.5);
  Find(kCanvas + "/EndLoadingPanel")->SetActive(true);
  Seconds(1.0);
  const engine::Bitmap progress = Shoot("progress_screen");
  // The banner lies under the progress screen's veil: its white title reads as a pale grey.
  EXPECT_GT(Count(progress, kCanvas + "/CaidaiPanel/Ribbon/Title/Text",
                  [](glm::vec4 p) { return p.r > 0.3f && p.g > 0.3f && p.b > 0.3f; }),
            300)
      << "the banner's title";
  ExpectShows(kCanvas + "/CaidaiPanel/Ribbon/Title/Text", "finish.banner");
  ExpectShows(kCanvas + "/EndLoadingPanel/Title/Text", "progress.title");

  // The count runs out and the results open over the banner; a nine-digit run still fits.
  FramesUntil([&] { return Shown(kCanvas + "/FinishPanel"); }, 600);
  ASSERT_TRUE(Shown(kCanvas + "/FinishPanel"));
  Seconds(3.0);
  Get<engine::Text>(kCanvas + "/FinishPanel/Card/TotalCoins/Value/Number/Text")->text = "123456789";
  const engine::Bitmap results = Shoot("results");
  EXPECT_GT(Count(results, kCanvas + "/FinishPanel/Card/Header/Title/Text", White), 300);
  ExpectShows(kCanvas + "/FinishPanel/Card/Header/Title/Text", "results.title");
  ExpectShows(kCanvas + "/FinishPanel/Card/FlipCoins/Caption/Text", "results.flips");
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, HudScreenshotTest, ::testing::Values(Language::Chinese, Language::English),
                         [](const ::testing::TestParamInfo<Language>& info) {
                           return info.param == Language::English ? "English" : "Chinese";
                         });

}  // namespace
