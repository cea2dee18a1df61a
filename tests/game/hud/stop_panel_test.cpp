// The pause button and the pause panel.
#include "hud_fixture.h"

#include "game/menus/ui_spin_rotate.h"

namespace {

const std::string kPause = kCanvas + "/StopPanel";
const std::string kCard = kPause + "/Card";

// Brings up level 2 with the countdown already over and an ignition sound playing, so each test
// can pause a running game and watch both the timer and the sound.
class StopPanelTest : public LevelUiTest {
 protected:
  void SetUp() override {
    LevelUiTest::SetUp();
    BootServices();
    // The ignition object has to exist and play before the level starts, so that the HUD can find
    // it and a pause has a sound to stop.
    ignition = engine::GameObject::Create("ignitionObj")->AddComponent<engine::AudioSource>();
    ignition->SetClip(Clip("Bike_EngineUP", 5.0));
    ignition->Play();
    Level(2);
    Go();
    Frames(30);
    pause = Get<StopPanel>(kPause);
  }
  void Pause() {
    Tap(kHud + "/StopBtn");
    Frames(15);  // the panel is in
  }
  // Looks at what is playing now, not at what a tap has started, so a click still sounding from an
  // earlier tap would count as well. Tests that expect silence must first let the old click end.
  bool Clicked() { return PlayingClip("ClickSound", "UI_Click_Button"); }

  engine::AudioSource* ignition = nullptr;
  StopPanel* pause = nullptr;
};

TEST_F(StopPanelTest, PauseFreezesTheGameAndThePanelStillSlidesIn) {
  Tap(kHud + "/StopBtn");
  // Read after the tap, so that the frames the tap itself takes are not mistaken for time leaking
  // through the pause.
  const float before = hud->totalTime;
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(pause->gameObject().activeSelf());
  EXPECT_FALSE(ignition->isPlaying()) << "the ignition sound is held";
  // The time scale is already 0 here, so the slide can finish only if it runs on unscaled time.
  Frames(12);
  EXPECT_EQ(AnchoredPos(kPause), glm::vec2(0.0f)) << "in within 0.2 s of real time";
  Seconds(1.0);
  EXPECT_FLOAT_EQ(hud->totalTime, before) << "the timer stands still";
}

TEST_F(StopPanelTest, CloseRestartsTimeAndTheIgnitionAndSlidesThePanelAway) {
  Pause();
  Seconds(0.5);
  Tap(kCard + "/CloseBtn");
  // Time and the ignition come back with the tap itself, while the panel stays active until its
  // slide is over; that is why its state is checked 12 frames later.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(Clicked());
  EXPECT_TRUE(ignition->isPlaying());
  Frames(12);
  EXPECT_FALSE(pause->gameObject().activeSelf());
  const float before = hud->totalTime;
  Seconds(0.5);
  EXPECT_NEAR(hud->totalTime, before + 0.5f, 1e-3f);
}

// The same key both opens and closes the panel, so one press must be handled once. Each press is
// checked a frame after it goes down and again 15 frames later with the key released, when a
// second reaction would have shown.
TEST_F(StopPanelTest, EscapePausesAndResumesLikeTheButtons) {
  rt->input().QueueKey(engine::KeyCode::Escape, true);
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_TRUE(pause->gameObject().activeSelf()) << "the press that opened it did not close it again";
  rt->input().QueueKey(engine::KeyCode::Escape, false);
  Frames(15);
  EXPECT_TRUE(pause->gameObject().activeSelf());
  rt->input().QueueKey(engine::KeyCode::Escape, true);
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(ignition->isPlaying());
  rt->input().QueueKey(engine::KeyCode::Escape, false);
  Frames(15);
  EXPECT_FALSE(pause->gameObject().activeSelf()) << "slid away and off, not paused again";
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

// Closing normally restarts the ignition, so it has to respect the sound setting as it stands at
// that moment, not just resume what the pause stopped.
TEST_F(StopPanelTest, SoundSwitchedOffWhilePausedStaysOffAfterClosing) {
  Pause();
  Tap(kCard + "/SoundOn");
  Tap(kCard + "/CloseBtn");
  EXPECT_FALSE(ignition->isPlaying());
}

TEST_F(StopPanelTest, SwitchesStoreTheirValuesSwapTheirIconsAndClickExceptSoundComingOn) {
  struct Case {
    const char* press;
    bool* flag;
    const char* key;
    bool after;
    const char* onIcon;
    const char* offIcon;
    bool click;
  };
  // Each row presses the icon of the current state, which then gives way to its opposite. The rows
  // share one level and run in order: the second turns the sound back on, so the vibration rows
  // run with sound on.
  const Case cases[] = {
      {"SoundOn", &GlobalValuesManager::soundOn, "SoundOn", false, "SoundOn", "SoundOff", true},
      {"SoundOff", &GlobalValuesManager::soundOn, "SoundOn", true, "SoundOn", "SoundOff", false},
      {"VibrationOn", &GlobalValuesManager::vibrationOn, "VibrationOn", false, "VibrationOn", "VibrationOff", true},
      {"VibrationOff", &GlobalValuesManager::vibrationOn, "VibrationOn", true, "VibrationOn", "VibrationOff", true},
  };
  for (const Case& c : cases) {
    *c.flag = !c.after;
    // The flag was set to the opposite of the expected result before the panel opens, so the icon
    // to press is the one on show. For "SoundOff" the expected value is true, so the sound starts
    // off.
    Pause();
    ASSERT_TRUE(Shown(kCard + "/" + c.press)) << c.press;
    Seconds(0.4);  // any earlier click is over
    Tap(kCard + "/" + c.press);
    EXPECT_EQ(*c.flag, c.after) << c.press;
    // The default of -1 tells a value that was never stored from a stored 0.
    EXPECT_EQ(store->GetInt(c.key, -1), c.after ? 1 : 0) << c.press;
    EXPECT_EQ(Shown(kCard + "/" + c.onIcon), c.after) << c.press;
    EXPECT_EQ(Shown(kCard + "/" + c.offIcon), !c.after) << c.press;
    EXPECT_EQ(Clicked(), c.click) << c.press;
    Tap(kCard + "/CloseBtn");
    Frames(15);
  }
}

// Home and restart load scenes by name, so this fixture registers both: a bare "Main" and a "Game"
// built from the level's root template. It goes through LoadScene, which is why hud is looked up
// by hand.
class StopPanelSceneTest : public LevelUiTest {
 protected:
  void SetUp() override {
    LevelUiTest::SetUp();
    rt->RegisterScene("Main", [](engine::Scene&) { engine::GameObject::Create("MainRoot"); });
    rt->RegisterScene("Game", [](engine::Scene&) {
      auto templ = engine::Resources::Load<engine::Template>(LevelConfig::LEVEL_ROOT_PATH);
      engine::Instantiate(*templ);
    });
    BootServices();
    rt->LoadScene("Game");
    Frames(2);
    hud = Get<InputPanel>(kHud);
    Go();
    Frames(30);
  }
};

TEST_F(StopPanelSceneTest, HomeLoadsTheMenuWithTimeRunning) {
  Tap(kHud + "/StopBtn");
  Frames(15);
  Tap(kCard + "/HomeBtn");
  Frames(1);
  EXPECT_EQ(rt->activeScene().name(), "Main");
  // The time scale is global and outlives the scene, so leaving a paused game must set it back or
  // the menu would stand still.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(StopPanelSceneTest, RestartReloadsTheLevelFromItsStartKeepingTheFlips) {
  GlobalValuesManager::revivePoint = {12.0f, 3.0f, 0.0f};
  GlobalValuesManager::flips = 2;
  // The reload destroys the old panel and leaves the raw hud pointer dangling. The Ref turns false
  // instead, which proves that the scene was rebuilt; from then on the panel has to be looked up
  // again.
  const engine::Ref<InputPanel> oldHud(hud);
  Tap(kHud + "/StopBtn");
  Frames(15);
  Tap(kCard + "/RestartBtn");
  Frames(2);
  EXPECT_EQ(rt->activeScene().name(), "Game");
  EXPECT_FALSE(oldHud) << "a fresh scene";
  ASSERT_NE(Get<InputPanel>(kHud), nullptr);
  EXPECT_FALSE(Get<InputPanel>(kHud)->startTiming);
  EXPECT_EQ(GlobalValuesManager::revivePoint, glm::vec3(0.0f));
  EXPECT_EQ(GlobalValuesManager::flips, 2);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
}

}  // namespace
