// The actions in a level's UI: rebound keys and the pad pressing the HUD's controls, the
// pause panel on keys and pad, its focus, and a capture for the controls page.
#include "../hud/hud_fixture.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_navigation.h"
#include "game/controls/controls.h"

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::KeyCode;

// Plays a real level, queues key and pad input on the runtime, and reads what comes of it: the
// ride flags in GlobalValuesManager, the pause panel and the menu focus. Queued input takes effect
// when a frame runs, so each press or release is followed by Frames before a check. The same input
// can mean two things, such as the pad's A for boost and confirm, and whether a menu has the focus
// decides which. Controls and the flags are static, so a control left held would carry into the
// checks after it.
const std::string kPause = kCanvas + "/StopPanel";
const std::string kCard = kPause + "/Card";

class ControlsInLevelTest : public LevelUiTest {
 protected:
  void SetUp() override {
    LevelUiTest::SetUp();
    Level(1);
    Go();
    Frames(30);  // the HUD has slid in
    pause = Get<StopPanel>(kPause);
    ASSERT_NE(pause, nullptr);
  }
  // Queues the change without running a frame, so a test can hold a key or put several changes
  // into one frame.
  void Key(KeyCode k, bool down) { rt->input().QueueKey(k, down); }
  // The second frame lets the release arrive, so pressing the same key again counts as a new
  // press.
  void PressKey(KeyCode k) {
    Key(k, true);
    Frames(1);
    Key(k, false);
    Frames(1);
  }
  void PressPad(GamepadButton b) {
    rt->input().QueuePadButton(b, true);
    Frames(1);
    rt->input().QueuePadButton(b, false);
    Frames(1);
  }
  // Gives "none" both when there is no navigation and when nothing in it has the focus.
  std::string Focused() {
    const engine::UiNavigation* nav = engine::UiNavigation::current();
    const engine::Selectable* s = nav ? nav->focused() : nullptr;
    return s ? s->gameObject().name : "none";
  }
  // Both halves are needed: after a resume the clock runs again at once, while the panel stays
  // active until it has slid away.
  bool Paused() { return pause->gameObject().activeSelf() && engine::Time::timeScale() == 0.0f; }

  StopPanel* pause = nullptr;
};

TEST_F(ControlsInLevelTest, AReboundKeyPressesItsControlAndTheOldKeyNoLongerDoes) {
  ASSERT_TRUE(Controls::Bind(Action::Throttle, Binding::Key(KeyCode::K), Binding::Key(KeyCode::D)).ok());
  Key(KeyCode::D, true);
  Frames(2);
  EXPECT_FALSE(GlobalValuesManager::isSpeedUp) << "D is nobody's now";
  EXPECT_FALSE(Button("SpeedUp")->isButtonPressed);
  Key(KeyCode::D, false);
  // D's release and K's press arrive in the same frame.
  Key(KeyCode::K, true);
  Frames(1);
  EXPECT_TRUE(GlobalValuesManager::isSpeedUp);
  Key(KeyCode::K, false);
  Frames(1);
  EXPECT_FALSE(GlobalValuesManager::isSpeedUp);

  // The freed key can drive another control at once.
  ASSERT_TRUE(Controls::Bind(Action::Brake, Binding::Key(KeyCode::D)).ok());
  Key(KeyCode::D, true);
  Frames(1);
  EXPECT_TRUE(GlobalValuesManager::IsBraking);
}

TEST_F(ControlsInLevelTest, ThePadsTriggersStickAndShouldersPressTheControls) {
  // Count in axis or button marks the half that a case does not use.
  struct Case {
    const char* what;
    GamepadAxis axis;
    float value;
    GamepadButton button;
    // A reference, so the checks read the flag as it is after the frame; a copy would keep the
    // value from when the table was built.
    bool& flag;
  };
  const Case cases[] = {
      {"right trigger", GamepadAxis::RightTrigger, 1.0f, GamepadButton::Count, GlobalValuesManager::isSpeedUp},
      {"left trigger", GamepadAxis::LeftTrigger, 0.8f, GamepadButton::Count, GlobalValuesManager::IsBraking},
      {"stick right", GamepadAxis::LeftX, 0.9f, GamepadButton::Count, GlobalValuesManager::IsRotatingCW},
      {"stick left", GamepadAxis::LeftX, -0.9f, GamepadButton::Count, GlobalValuesManager::IsRotatingCCW},
      {"RB", GamepadAxis::Count, 0.0f, GamepadButton::RightShoulder, GlobalValuesManager::IsRotatingCW},
      {"LB", GamepadAxis::Count, 0.0f, GamepadButton::LeftShoulder, GlobalValuesManager::IsRotatingCCW},
  };
  for (const Case& c : cases) {
    const auto set = [&](bool on) {
      if (c.axis != GamepadAxis::Count) rt->input().QueuePadAxis(c.axis, on ? c.value : 0.0f);
      if (c.button != GamepadButton::Count) rt->input().QueuePadButton(c.button, on);
    };
    set(true);
    Frames(1);
    EXPECT_TRUE(c.flag) << c.what;
    set(false);
    Frames(1);
    // The release matters to the cases after it: the stick and the shoulder buttons drive the same
    // two rotation flags.
    EXPECT_FALSE(c.flag) << c.what << " let go";
  }
  // A stick barely pushed stays in its dead zone.
  rt->input().QueuePadAxis(GamepadAxis::LeftX, 0.3f);
  Frames(1);
  EXPECT_FALSE(GlobalValuesManager::IsRotatingCW);
}

TEST_F(ControlsInLevelTest, WhileRidingNothingHasTheFocusSoTheSouthButtonBoosts) {
  EXPECT_EQ(Focused(), "none") << "the HUD's pause button is not navigable";
  PressPad(GamepadButton::A);
  // A is confirm as well as boost; with nothing focused to confirm, it goes to the boost.
  EXPECT_TRUE(GlobalValuesManager::IsGas);
  EXPECT_FALSE(Paused());
}

TEST_F(ControlsInLevelTest, StartPausesAndResumesAndBackResumesToo) {
  PressPad(GamepadButton::Start);
  EXPECT_TRUE(Paused());
  // Gives the panel time to slide in before the next press.
  Frames(15);
  PressPad(GamepadButton::Start);
  // Time runs again on the press itself, while the panel takes some frames more to go away.
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  Frames(15);
  EXPECT_FALSE(pause->gameObject().activeSelf());

  PressPad(GamepadButton::B);
  EXPECT_TRUE(Paused()) << "back with no panel open pauses the ride";
  Frames(15);
  PressKey(KeyCode::Backspace);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  Frames(15);
  EXPECT_FALSE(pause->gameObject().activeSelf());
}

TEST_F(ControlsInLevelTest, ThePausePanelIsNavigatedAndItsFocusedButtonConfirmedWithoutBoosting) {
  PressKey(KeyCode::Escape);
  Frames(15);
  ASSERT_TRUE(Paused());
  EXPECT_EQ(Focused(), "CloseBtn") << "resume takes the focus first";
  EXPECT_TRUE(Controls::MenuHasFocus());

  struct Case {
    KeyCode key;
    const char* to;
  };
  // Paused from a key: the ring shows from the start, so the first press moves.
  const Case moves[] = {
      {KeyCode::Right, "RestartBtn"}, {KeyCode::Left, "CloseBtn"},     {KeyCode::Left, "HomeBtn"},
      {KeyCode::Up, "SoundOn"},       {KeyCode::Right, "VibrationOn"}, {KeyCode::Down, "RestartBtn"},
      {KeyCode::Left, "CloseBtn"},
  };
  // The moves trace the layout: Home, Close and Restart in a row, with the sound and vibration
  // switches above. The list ends on CloseBtn again, so that the confirm below resumes the ride.
  for (const Case& m : moves) {
    PressKey(m.key);
    EXPECT_EQ(Focused(), m.to) << engine::KeyName(m.key);
  }
  EXPECT_TRUE(engine::UiNavigation::current()->ringVisible());
  // The right arrow is throttle's and menu right's at once; the focus keeps it from the throttle.
  EXPECT_FALSE(GlobalValuesManager::isSpeedUp) << "the right arrow only moved the focus";

  // The pad's A is confirm here: it resumes and does not spend the free boost.
  PressPad(GamepadButton::A);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(GlobalValuesManager::IsGas);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SpeedUpBtn::kSoloGasKey, 0), 0) << "the free boost is still there";
}

TEST_F(ControlsInLevelTest, ConfirmOnASwitchFlipsIt) {
  PressKey(KeyCode::Escape);
  Frames(15);
  PressKey(KeyCode::Up);
  ASSERT_EQ(Focused(), "SoundOn");
  PressKey(KeyCode::Return);
  EXPECT_FALSE(GlobalValuesManager::soundOn);
  // The fallback is 1, so a 0 can only come from a stored value.
  EXPECT_EQ(engine::PlayerPrefs::GetInt("SoundOn", 1), 0);
  // The pressed switch has just been hidden; the focus moves to its partner in the next frame.
  Frames(1);
  EXPECT_EQ(Focused(), "SoundOff") << "the off switch in its place takes the focus";
  // Space is confirm's other key, and it works on the switch that has just taken the focus.
  PressKey(KeyCode::Space);
  EXPECT_TRUE(GlobalValuesManager::soundOn);
  EXPECT_TRUE(Paused());
}

TEST_F(ControlsInLevelTest, HeldControlsLetGoWhileThePausePanelIsUp) {
  Key(KeyCode::D, true);
  Frames(1);
  ASSERT_TRUE(GlobalValuesManager::isSpeedUp);
  Tap(kHud + "/StopBtn");
  Frames(15);  // slid in
  EXPECT_FALSE(GlobalValuesManager::isSpeedUp) << "a throttle held into the pause is let go";
  Tap(kCard + "/CloseBtn");
  Frames(15);  // slid away
  EXPECT_FALSE(pause->gameObject().activeSelf());
  // No new key event was queued: the throttle follows the key's held state, not the moment it goes
  // down.
  EXPECT_TRUE(GlobalValuesManager::isSpeedUp) << "and taken up again with the key still down";
}

TEST_F(ControlsInLevelTest, ACaptureTakesTheNextPressAndTheMenusLeaveItAlone) {
  // The press that asks for the capture is down in the frame it begins.
  Key(KeyCode::Return, true);
  Frames(1);
  Controls::BeginCapture(Action::Throttle);
  EXPECT_EQ(Controls::PollCapture(), std::nullopt) << "not the press that started it";
  Key(KeyCode::Return, false);
  Frames(1);
  // Letting go of that first key is no catch either; the capture waits for a new press.
  EXPECT_EQ(Controls::PollCapture(), std::nullopt);
  EXPECT_TRUE(Controls::capturing());

  Key(KeyCode::Escape, true);
  Frames(1);
  EXPECT_TRUE(Controls::capturing()) << "asking does not take the catch";
  // PollCapture hands the catch over and clears it, while capturing() can be asked any number of
  // times.
  const std::optional<Binding> caught = Controls::PollCapture();
  EXPECT_EQ(caught, Binding::Key(KeyCode::Escape));
  EXPECT_EQ(Controls::PollCapture(), std::nullopt) << "handed over once";
  EXPECT_TRUE(Controls::capturing()) << "on the frame of the catch the menus still stand aside";
  EXPECT_FALSE(pause->gameObject().activeSelf()) << "the captured Escape did not also pause";
  // The page's call: Escape is pause's, live while riding too.
  const BindResult r = Controls::Bind(Action::Throttle, *caught);
  EXPECT_EQ(r.refusal, BindRefusal::Clash);
  // Binding goes through the usual rules, so a capture may well catch an input that is then
  // refused.
  EXPECT_EQ(r.clashesWith, Action::Pause);
  Key(KeyCode::Escape, false);
  Frames(1);
  // The capture ends one frame after the catch, when the caught press can no longer reach the
  // menus as a new one.
  EXPECT_FALSE(Controls::capturing());
  EXPECT_EQ(Controls::PollCapture(), std::nullopt);

  // Pads: the next button or push; keys are passed over when only the pad is asked for.
  Controls::BeginCapture(Action::Boost, BindingCapture::Devices::Pad);
  Frames(1);
  Key(KeyCode::K, true);
  Frames(1);
  EXPECT_EQ(Controls::PollCapture(), std::nullopt);
  rt->input().QueuePadAxis(GamepadAxis::RightY, -0.9f);
  Frames(2);
  // The push of -0.9 is caught as a direction, -1, not as an amount. It was still waiting after
  // two frames without a poll.
  EXPECT_EQ(Controls::PollCapture(), Binding::Axis(GamepadAxis::RightY, -1)) << "kept for a page that asks late";
  EXPECT_TRUE(Controls::Bind(Action::Boost, Binding::Axis(GamepadAxis::RightY, -1)).ok());

  Controls::BeginCapture(Action::Boost);
  Controls::CancelCapture();
  Frames(1);
  // A cancelled capture ends without any input, and the menus get their presses back.
  EXPECT_FALSE(Controls::capturing());
}

}  // namespace
