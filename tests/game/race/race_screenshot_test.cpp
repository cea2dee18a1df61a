// The race screens drawn through the offscreen driver on a phone-shaped screen, in both
// languages: the match screen, the countdown, a race in progress with the standings and
// the progress bar, the win screen beside the podium, the lower-place screen and the race
// lock. Every text on them has to fit its box. Pictures go to $RAMPLINE_SCREENSHOT_DIR
// when it is set ("race_riding_en").
//
// The AI riders are the game's own assemblies standing where the test puts them (their
// root switched off, so they do not drive).
#include "race_fixture.h"

#include "content/race/race_templates.h"
#include "content/scenes/scenes.h"
#include "engine/platform/window.h"
#include "engine/render/bitmap.h"
#include "game/race/ai_unlock_panel.h"
#include "game/riding/bike_and_character.h"
#include "game/flow/game_root.h"
#include "game/texts/language.h"
#include "game/texts/text_keys.h"
#include "game/texts/texts.h"
#include "content/ui/ui_build.h"

#include <cstdlib>
#include <filesystem>
#include <functional>

namespace {

using GVM = GlobalValuesManager;
using engine::GameObject;

constexpr int kWidth = 1560;
constexpr int kHeight = 720;

class RaceScreenshotTest : public RaceTest, public ::testing::WithParamInterface<Language> {
 protected:
  void SetUp() override {
    RaceTest::SetUp();
    store->SetString("Language", GetParam() == Language::English ? "en" : "zh");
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
    RaceTest::TearDown();
    window.reset();
  }

  // Track 1 with the player spawned and four AI riders standing at `x` (blue, purple,
  // yellow, white), as the match screen found them.
  void EnterRace(std::array<float, 4> x) {
    BootServices();
    GVM::choseCharacter = 1;
    GVM::choseBike = 3;
    MatchPanel::AssignOpponents();
    GVM::levelConfig = engine::Resources::Load<LevelConfig>("Configs/LevelConfig");
    ASSERT_TRUE(GVM::levelConfig);
    ASSERT_TRUE(GVM::levelConfig->LoadResources(false));
    GVM::isBattle = true;
    GameRoot::requestedTrack = 1;
    rt->LoadScene("Game");
    FramesUntil([] { return Find("PVERoot(Clone)") != nullptr; }, 120);
    for (std::size_t i = 0; i < kAis.size(); ++i) {
      // The track brings its own AI riders, which the countdown would set riding; these
      // pictures want them standing where the test puts them, without a controller.
      if (GameObject* own = Find(kAis[i])) rt->DestroyImmediate(own);
      GameObject* ai = Instantiate(("Prefabs/Riders/" + std::string(kAis[i])).c_str());
      ASSERT_NE(ai, nullptr);
      ai->transform().SetPosition({x[i], 1.5f, 0.0f});
      if (auto* rider = ai->GetComponent<BikeAndCharacter>()) rider->SetEnabled(false);
    }
    line = Finish::instance.Get();
    ASSERT_NE(line, nullptr);
    ranks = engine::FindObjectOfType<RankMgr>(true);
    ASSERT_NE(ranks, nullptr);
  }
  // The next frame as a picture; every text under `root` fits its box.
  engine::Bitmap Shoot(const std::string& name, const std::string& root = kRace) {
    engine::Bitmap shot;
    auto& render = rt->GetService<engine::RenderService>();
    render.RequestCapture([&](const engine::Bitmap& b) { shot = b; });
    Frames(1);
    EXPECT_EQ(shot.width, kWidth * static_cast<int>(render.pixelRatio()));
    EXPECT_GT(ExpectTextsFit(root), 0) << name;
    if (const char* dir = std::getenv("RAMPLINE_SCREENSHOT_DIR")) {
      std::filesystem::create_directories(dir);
      const std::string file = name + "_" + std::string(LanguageCode(GetParam())) + ".png";
      engine::WritePng(shot, (std::filesystem::path(dir) / file).string());
    }
    return shot;
  }
  // Pixels of an object's rect (window coordinates) that pass `test`.
  static int Count(const engine::Bitmap& shot, const std::string& path, const std::function<bool(glm::vec4)>& test) {
    GameObject* go = Find(path, false);
    EXPECT_NE(go, nullptr) << path;
    if (!go) return 0;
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
  // Share of a band of the picture (fractions of its width) that passes `test`.
  static float Share(const engine::Bitmap& shot, float from, float to, const std::function<bool(glm::vec4)>& test) {
    int n = 0, all = 0;
    for (int y = 0; y < shot.height; y += 4) {
      for (int x = static_cast<int>(from * shot.width); x < static_cast<int>(to * shot.width); x += 4) {
        ++all;
        n += test(shot.GetPixel(x, y)) ? 1 : 0;
      }
    }
    return all ? static_cast<float>(n) / static_cast<float>(all) : 0.0f;
  }
  static bool Gold(glm::vec4 p) { return p.r > 0.8f && p.g > 0.6f && p.b < 0.45f; }
  static bool White(glm::vec4 p) { return p.r > 0.85f && p.g > 0.85f && p.b > 0.85f; }
  void CrossWith(const char* root) {
    auto* shape = Get<engine::Collider2D>(std::string(root) + "/Bike/BodyCollider");
    ASSERT_NE(shape, nullptr) << root;
    // The finish line lets the rider go from the standings.
    line->OnTriggerEnter2D(*shape);
  }

  std::unique_ptr<engine::Window> window;
};

TEST_P(RaceScreenshotTest, CountdownThenARaceInProgressWithStandingsAndProgressBar) {
  // Riders collide, so the ones the player is to pass wait behind the start.
  EnterRace({-4.0f, 60.0f, -8.0f, 90.0f});
  FramesUntil([&] { return Shown(kRace + "/StartPanel/Count2"); }, 200);
  Frames(20);
  const engine::Bitmap count = Shoot("race_countdown");
  EXPECT_GT(Count(count, kRace + "/StartPanel/Count2/Face/Text", White), 600) << "a big white 2";

  FramesUntil([] { return Get<StartPanel>(kRace + "/StartPanel")->isStart; }, 300);
  Touch(1, kRaceHud + "/SpeedUp");
  // Three seconds on the race's torque: past the riders behind the start, short of the
  // two ahead.
  Seconds(3.0);
  const engine::Bitmap riding = Shoot("race_riding");
  // Ahead of yellow and blue, behind purple and white: third.
  EXPECT_EQ(Place(), "3");
  EXPECT_EQ(Rows()[0], RandomNameManager::ShownName(RandomNameManager::EnemyWhiteName));
  EXPECT_EQ(Rows()[2], Texts::Get(text_keys::kRaceMe, GetParam()));
  EXPECT_GT(Count(riding, kRaceHud + "/Place/CurNum/Text", Gold), 300) << "the place in gold";
  EXPECT_GT(Count(riding, kRaceHud + "/Schedule/Flag", White), 100) << "the finish flag";
  const float marker = Get<engine::RectTransform>(kRaceHud + "/Schedule/Markers/PlayerMarker")->anchoredPosition.x;
  EXPECT_GT(marker, 0.0f) << "the player's marker has moved on";
  Lift(1);
}

TEST_P(RaceScreenshotTest, TheWinScreenBesideThePodium) {
  EnterRace({-10.0f, -12.0f, -14.0f, -16.0f});
  Seconds(4.2);
  GVM::flips = 2;
  CrossWith("BikeAndCharacter");
  Seconds(0.1);
  CrossWith("EnemyBlue");
  Seconds(0.1);
  CrossWith("EnemyPurple");
  Seconds(2.0);
  Frames(20);
  const engine::Bitmap podium = Shoot("race_podium");
  // The podium's stage fills the left of the screen, its spotlights gold on the first block.
  EXPECT_GT(Share(podium, 0.05f, 0.45f, [](glm::vec4 p) { return p.b > p.r && p.b > 0.12f; }), 0.3f) << "the stage";
  EXPECT_GT(Share(podium, 0.1f, 0.4f, Gold), 0.02f) << "the gold block";
  Seconds(2.5);
  const engine::Bitmap win = Shoot("race_win");
  EXPECT_EQ(Text(kRace + "/WinPanel/Bg/TotalCoin/Number/Text"), "2200");
  EXPECT_GT(Count(win, kRace + "/WinPanel/Bg/RankGlod/Image", Gold), 500) << "the gold medal";
}

TEST_P(RaceScreenshotTest, TheLowerPlaceScreen) {
  EnterRace({30.0f, -12.0f, 25.0f, 40.0f});
  Seconds(4.2);
  GVM::flips = 1;
  for (const char* rider : {"EnemyWhite", "EnemyBlue", "EnemyYellow", "BikeAndCharacter"}) {
    CrossWith(rider);
    Seconds(0.1);
  }
  Seconds(4.6);
  Shoot("race_fail");
  EXPECT_EQ(Get<FailPanel>(kRace + "/FailPanel")->ranking, 4);
  // Lined up as the standings had them when each crossed: the player fourth.
  EXPECT_TRUE(Find(kRace + "/FailPanel/Bg/RankPerson/Place4/Riders/R2")->activeSelf());
  EXPECT_EQ(Text(kRace + "/FailPanel/Bg/TotalCoin/Number/Text"), "100");
}

TEST_P(RaceScreenshotTest, TheMatchScreenAndTheRaceLock) {
  EnterRace({-10.0f, -12.0f, -14.0f, -16.0f});
  Seconds(1.0);
  Find(kRace + "/MatchPanel")->SetActive(true);
  Seconds(3.3);  // three rivals found
  Shoot("race_match", kRace + "/MatchPanel");
  EXPECT_TRUE(Find(kRace + "/MatchPanel/PurpleRival")->activeSelf()) << "white, yellow, purple found";
  EXPECT_FALSE(Find(kRace + "/MatchPanel/BlueRival")->activeSelf());

  GVM::unlockLevel = 10;
  GameObject* canvas = content::ui::MakeCanvas("LockCanvas", nullptr, 50);
  content::race::BuildAIUnlockPanel(*canvas, nullptr)->gameObject().SetActive(true);
  Frames(5);
  Shoot("race_lock", "LockCanvas/AIUnlockPanel");
  EXPECT_EQ(Text("LockCanvas/AIUnlockPanel/Card/Count/Text"), "9/25");
}

INSTANTIATE_TEST_SUITE_P(Languages, RaceScreenshotTest, ::testing::Values(Language::English, Language::Chinese),
                         [](const auto& info) { return std::string(LanguageCode(info.param)); });

}  // namespace
