// The daily panels as the menu builds them, drawn through the offscreen driver in both
// languages: every text inside its box, the buttons apart, and what each state shows (the
// calendar's claimed, today's and locked days; the wheel mid-turn and on its prize; the skin
// offer). Pictures go to $RAMPLINE_SCREENSHOT_DIR when it is set. Also the two components
// the menu does not place, SkinPanel and SignInManager.
#include "../menus/ui_fixture.h"

#include "content/scenes/scenes.h"
#include "engine/platform/window.h"
#include "engine/render/bitmap.h"
#include "engine/ui/button.h"
#include "game/daily/sign_in.h"
#include "game/daily/sign_in_manager.h"
#include "game/daily/skin_panel.h"
#include "game/daily/turntable_panel.h"
#include "game/garage/garage_items.h"
#include "game/flow/main_root.h"
#include "game/state/local_date_time.h"

#include <cstdlib>
#include <filesystem>
#include <utility>

namespace {

using engine::GameObject;

// Builds the real menu on a runtime with a headless window, opens the daily panels by tapping
// their buttons, and checks both the objects shown and the fit of the texts. The menu tests run
// once per language and build a new menu each time, destroying the old one first so that paths
// below this root lead to the new one. Saved days are set before the menu is built, and a fixed
// clock decides which day is today. The last two tests build their component by hand instead.
const std::string kRoot = "MainNew(Clone)/Canvas";

class DailyPanelsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    // Today is fixed at 3 March 2026; the saved dates in the calendar test are chosen around it.
    LocalClock::SetOverride([] { return *ParseLocalDateTime("2026-03-03 10:00:00"); });
    engine::WindowOptions o;
    o.width = 1560;
    o.height = 720;
    o.headless = true;
    // Frames are not held to real time, so waiting some seconds of game time costs the test
    // little.
    o.paceFrames = false;
    std::string error;
    window = engine::Window::Create(o, &error);
    ASSERT_NE(window, nullptr) << error;
    ASSERT_TRUE(rt->GetService<engine::RenderService>().AttachWindow(*window));
    BootServices();
    // The level configuration arrives some frames after the services start, and the tests go on
    // only once it is there.
    FramesUntil([] { return GlobalValuesManager::levelConfig != nullptr; });
    // The menu is instantiated from a registered template, so this has to come before a test
    // builds one.
    content::scenes::RegisterSceneTemplates();
  }
  void TearDown() override {
    // The renderer lets go of the window while the runtime still exists, and the window itself is
    // destroyed after the base teardown. The check on rt covers a setup that stopped early.
    if (rt) rt->GetService<engine::RenderService>().DetachWindow();
    UiTest::TearDown();
    window.reset();
    // The override is static, so it is cleared here to keep it from the tests that follow.
    LocalClock::SetOverride({});
  }
  // The request is answered while the next frame is drawn, and the callback writes into a local,
  // so that frame has to run before the method returns. The capture is checked even when no
  // directory is set for the pictures.
  void Shoot(const std::string& name) {
    engine::Bitmap shot;
    rt->GetService<engine::RenderService>().RequestCapture([&](const engine::Bitmap& b) { shot = b; });
    Frames(1);
    EXPECT_GT(shot.width, 0);
    if (const char* dir = std::getenv("RAMPLINE_SCREENSHOT_DIR")) {
      std::filesystem::create_directories(dir);
      engine::WritePng(shot, (std::filesystem::path(dir) / (name + ".png")).string());
    }
  }
  // Looks among hidden objects too and then asks for the whole chain of parents, so an active
  // child of a closed panel counts as not shown, and so does a missing one.
  bool Active(const std::string& path) {
    GameObject* g = Find(path, true);
    return g && g->activeInHierarchy();
  }
  std::unique_ptr<engine::Window> window;
};

TEST_F(DailyPanelsTest, TheCalendarShowsClaimedTodayAndLockedDaysInBothLanguages) {
  // Days 1 and 2 claimed yesterday and the day before; today is day 3.
  engine::PlayerPrefs::SetString("SignInDate", "2026-03-02 00:00:00");
  engine::PlayerPrefs::SetString("SignInDays", "2026-03-01,2026-03-02");
  engine::PlayerPrefs::SetInt("canSignInDay", 2);
  engine::PlayerPrefs::SetInt("HasSignInDay1", 1);
  engine::PlayerPrefs::SetInt("HasSignInDay2", 1);
  const std::string days = kRoot + "/SignPanel/Card/Days/";
  for (const bool english : {true, false}) {
    SCOPED_TRACE(english ? "English" : "Chinese");
    // Set before the menu is built, so its texts come up in this language.
    GlobalValuesManager::isEnglish = english;
    GameObject* menuRoot = Instantiate(MainRoot::kMenuTemplate);
    ASSERT_NE(menuRoot, nullptr);
    Frames(3);
    EXPECT_TRUE(Active(kRoot + "/MainPanel/SignBtn/RedPoint")) << "day 3 waits";
    Tap(kRoot + "/MainPanel/SignBtn");
    Frames(30);
    Shoot(std::string("daily_sign") + (english ? "_en" : "_zh"));
    // ExpectTextsFit returns how many texts it looked at; the lower bound keeps a panel without
    // texts from passing.
    EXPECT_GT(ExpectTextsFit(kRoot + "/SignPanel"), 15);
    // Today is counted as the third day although its reward has not been claimed.
    EXPECT_EQ(sign_in::Counted(), 3);
    // Day 3 is the one cell that is neither claimed nor locked: 3 <= 2 and 3 > 3 are both false,
    // and the frame is on it alone.
    for (int n = 1; n <= 7; ++n) {
      SCOPED_TRACE(n);
      const std::string cell = days + "Day" + std::to_string(n);
      EXPECT_EQ(Active(cell + "/GouHao"), n <= 2) << "claimed";
      EXPECT_EQ(Active(cell + "/Mask"), n <= 2);
      EXPECT_EQ(Active(cell + "/Lock"), n > 3) << "to come";
      EXPECT_EQ(Active(days + "Frame" + std::to_string(n)), n == 3) << "today";
    }
    EXPECT_TRUE(Active(kRoot + "/SignPanel/Card/SignInBtn"));
    rt->Destroy(menuRoot);
    Frames(1);
    // The same day again: day 3 still to claim, not counted twice.
  }
  EXPECT_EQ(sign_in::Counted(), 3);
}

TEST_F(DailyPanelsTest, TheWheelTurnsOnTheUnscaledClockAndStopsOnItsPrize) {
  for (const bool english : {true, false}) {
    SCOPED_TRACE(english ? "English" : "Chinese");
    GlobalValuesManager::isEnglish = english;
    GameObject* menuRoot = Instantiate(MainRoot::kMenuTemplate);
    ASSERT_NE(menuRoot, nullptr);
    Frames(3);
    Tap(kRoot + "/MainPanel/SpinBtn");
    Frames(30);
    EXPECT_GT(ExpectTextsFit(kRoot + "/TurntablePanel"), 10);
    auto* wheelPanel = Get<TurntablePanel>(kRoot + "/TurntablePanel");
    ASSERT_NE(wheelPanel, nullptr);
    ASSERT_TRUE(Active(kRoot + "/TurntablePanel/Card/Spin/SpinFreeBtn"));
    // The prize may be coins or an item, so both are noted before the spin and either one may
    // grow.
    const int coinsBefore = GlobalValuesManager::coin;
    int itemsBefore = 0;
    for (const auto& [item, k] : {std::pair{garage::Item::Bike, 2}, std::pair{garage::Item::Bike, 4},
                                  std::pair{garage::Item::Rider, 2}, std::pair{garage::Item::Rider, 4}}) {
      itemsBefore += garage::Owns(item, k) ? 1 : 0;
    }
    Tap(kRoot + "/TurntablePanel/Card/Spin/SpinFreeBtn");
    // The game paused: the wheel turns all the same.
    engine::Time::SetTimeScale(0.0f);
    // 1.3 seconds in, the wheel is still on its way.
    Seconds(0.7 + 0.6);
    EXPECT_TRUE(wheelPanel->IsTurning());
    EXPECT_TRUE(Active(kRoot + "/TurntablePanel/Mask")) << "no second spin mid-turn";
    Shoot(std::string("daily_wheel_spinning") + (english ? "_en" : "_zh"));
    // 2.9 seconds after the tap the turn is over.
    Seconds(1.6);
    EXPECT_FALSE(wheelPanel->IsTurning());
    EXPECT_FALSE(Active(kRoot + "/TurntablePanel/Mask"));
    const float z = Find(kRoot + "/TurntablePanel/Card/Wheel/Root_Turntable")->transform().localEulerAngles().z;
    // Segment i rests under the pointer at 360 − 36 × i degrees.
    bool onASegment = false;
    // Segment 1 gives 324 and segment 9 gives 36. Segment 0 gives 360, which fmod brings to 0, the
    // form in which the wheel's angle is read.
    for (int i = 0; i < 10; ++i) onASegment |= std::abs(std::fmod(360.0f - 36.0f * i, 360.0f) - z) < 0.01f;
    EXPECT_TRUE(onASegment) << z;
    auto itemsOwned = [] {
      int n = 0;
      for (const auto& [item, k] : {std::pair{garage::Item::Bike, 2}, std::pair{garage::Item::Bike, 4},
                                    std::pair{garage::Item::Rider, 2}, std::pair{garage::Item::Rider, 4}}) {
        n += garage::Owns(item, k) ? 1 : 0;
      }
      return n;
    };
    // Compared with the counts taken in this round, so items won in the first language do not
    // matter in the second.
    EXPECT_TRUE(GlobalValuesManager::coin > coinsBefore || itemsOwned() > itemsBefore) << "paid";
    Seconds(0.5);
    Shoot(std::string("daily_wheel_prize") + (english ? "_en" : "_zh"));
    EXPECT_TRUE(Active(kRoot + "/TurntablePanel/RewardMsg"));
    ExpectTextsFit(kRoot + "/TurntablePanel/RewardMsg");
    // The time scale is static; left at 0 it would freeze the menu built for the next language.
    engine::Time::SetTimeScale(1.0f);
    rt->Destroy(menuRoot);
    Frames(1);
  }
}

TEST_F(DailyPanelsTest, TheSkinOfferShowsALockedBikeWithItsBars) {
  // With level 4 current and unlocked, the play button leads to the trial offer checked below.
  GlobalValuesManager::currentLevel = 4;
  GlobalValuesManager::unlockLevel = 4;
  for (const bool english : {true, false}) {
    SCOPED_TRACE(english ? "English" : "Chinese");
    GlobalValuesManager::isEnglish = english;
    GameObject* menuRoot = Instantiate(MainRoot::kMenuTemplate);
    ASSERT_NE(menuRoot, nullptr);
    Frames(3);
    Tap(kRoot + "/MainPanel/PlayBtn");
    Seconds(1.0);
    ASSERT_TRUE(Active(kRoot + "/SkinTrialPanel"));
    Shoot(std::string("daily_skin_offer") + (english ? "_en" : "_zh"));
    EXPECT_GT(ExpectTextsFit(kRoot + "/SkinTrialPanel"), 8);
    EXPECT_TRUE(Active(kRoot + "/SkinTrialPanel/Card/Moto_Img"));
    EXPECT_FALSE(Active(kRoot + "/SkinTrialPanel/Card/Rider_Img"));
    // The offer is for a bike, so its picture and its bars show and the rider's picture stays
    // hidden.
    EXPECT_TRUE(Active(kRoot + "/SkinTrialPanel/Card/BikeAttributes"));
    rt->Destroy(menuRoot);
    Frames(1);
  }
}

// SkinPanel: only what is locked is offered, one picture at a time, and the grant is that
// picture's key; with everything owned nothing shows and nothing is granted.
TEST_F(DailyPanelsTest, SkinPanelOffersOnlyLockedItemsAndGrantsTheOneShown) {
  GameObject* root = GameObject::Create("SkinPanel");
  // Kept inactive until the pictures and the saved keys are in place, because the panel makes its
  // list when it is activated.
  root->SetActive(false);
  auto* panel = root->AddComponent<SkinPanel>();
  for (int i = 0; i < 8; ++i) {
    GameObject* img = GameObject::Create("Img" + std::to_string(i), &root->transform());
    panel->showImgArray.push_back(img);
  }
  // Everything but bike 4 is unlocked. The pictures stand for characters 2 to 5 and then bikes 2
  // to 5, so bike 4 is number 6 in the array.
  for (const char* key : {"UnlockCharacter2", "UnlockCharacter3", "UnlockCharacter4", "UnlockCharacter5",
                          "UnlockBike2", "UnlockBike3", "UnlockBike5"}) {
    engine::PlayerPrefs::SetInt(key, 1);
  }
  for (int round = 0; round < 3; ++round) {
    root->SetActive(true);
    // A size of 1 in each round shows that opening rebuilds the list; adding to it would give 2
    // and then 3.
    ASSERT_EQ(panel->unlockSkinList.size(), 1u) << "bike 4 alone, however often it opens";
    EXPECT_TRUE(panel->showImgArray[6]->activeSelf());
    root->SetActive(false);
  }
  root->SetActive(true);
  EXPECT_TRUE(panel->WatchVideoToGetIt());
  EXPECT_EQ(engine::PlayerPrefs::GetInt("UnlockBike4"), 1);
  root->SetActive(false);
  // The panel has to be opened again for the grant to show, as the list is made on opening.
  root->SetActive(true);
  EXPECT_TRUE(panel->unlockSkinList.empty());
  for (const auto& img : panel->showImgArray) EXPECT_FALSE(img->activeSelf());
  EXPECT_FALSE(panel->WatchVideoToGetIt()) << "nothing shown, nothing granted";
}

TEST_F(DailyPanelsTest, SignInManagerCountsADayOnceThroughTheCalendarsRule) {
  GameObject* go = GameObject::Create("SignInButton");
  auto* button = go->AddComponent<engine::Button>();
  auto* manager = go->AddComponent<SignInManager>();
  // The component is made by hand here, so its button has to be set before the first frame runs.
  manager->button = button;
  Frames(1);
  manager->OnClick();
  EXPECT_TRUE(log->Contains("Signed in! Reward given."));
  EXPECT_EQ(sign_in::Counted(), 1);
  // The clock is fixed, so the second click falls on the same day: it is answered with a message
  // and the count stays at 1.
  manager->OnClick();
  EXPECT_TRUE(log->Contains("Already signed in today!"));
  EXPECT_EQ(sign_in::Counted(), 1);
}

}  // namespace
