// The riding controls: each finger on its own, the flags they hold, and the HUD hiding.
#include "hud_fixture.h"

namespace {

// Gives the live flag that a button drives, by reference. Any name not listed, "Gas" among them,
// yields the boost flag.
bool& FlagOf(const std::string& button) {
  if (button == "Brake") return GlobalValuesManager::IsBraking;
  if (button == "SpeedUp") return GlobalValuesManager::isSpeedUp;
  if (button == "RotateCW") return GlobalValuesManager::IsRotatingCW;
  if (button == "RotateCCW") return GlobalValuesManager::IsRotatingCCW;
  return GlobalValuesManager::IsGas;
}

// Each test starts on level 1 with the timer running and the HUD at rest. A test about the time
// before GO has to set startTiming back to false itself.
class ControlsTest : public LevelUiTest {
 protected:
  void SetUp() override {
    LevelUiTest::SetUp();
    Level(1);
    Go();
    Frames(30);  // the HUD has slid in
  }
};

TEST_F(ControlsTest, TwoFingersHoldTwoControlsAndLiftingOneReleasesOnlyItsOwn) {
  const std::pair<std::string, std::string> pairs[] = {
      {"SpeedUp", "RotateCW"}, {"SpeedUp", "RotateCCW"}, {"Brake", "RotateCCW"},
      {"RotateCW", "Brake"},   {"SpeedUp", "Brake"},
  };
  // Both fingers are up at the end of each round, so the next pair starts with nothing held.
  for (const auto& [first, second] : pairs) {
    Touch(1, kHud + "/" + first);
    Frames(1);
    Touch(2, kHud + "/" + second);
    Frames(1);
    EXPECT_TRUE(FlagOf(first)) << first;
    EXPECT_TRUE(FlagOf(second)) << second;
    EXPECT_TRUE(Button(first)->isButtonPressed);
    EXPECT_TRUE(Button(second)->isButtonPressed);

    Lift(1);
    Frames(1);
    EXPECT_FALSE(FlagOf(first)) << first << " with " << second;
    // The second finger must keep its control through the other's release. One shared "released"
    // event would switch both off.
    EXPECT_TRUE(FlagOf(second)) << second << " still held";
    EXPECT_FALSE(Button(first)->isButtonPressed);
    EXPECT_TRUE(Button(second)->isButtonPressed);
    Lift(2);
    Frames(1);
    EXPECT_FALSE(FlagOf(second));
  }
}

TEST_F(ControlsTest, AButtonHeldByTwoFingersLetsGoWithTheLastOne) {
  Touch(1, kHud + "/RotateCCW");
  Frames(1);
  Touch(2, kHud + "/RotateCCW");
  Frames(1);
  Lift(1);
  Frames(1);
  EXPECT_TRUE(GlobalValuesManager::IsRotatingCCW);
  // The button still looks pressed after the first finger leaves, so its size and its flag follow
  // the same count of holders.
  EXPECT_EQ(Button("RotateCCW")->transform().localScale(), glm::vec3(0.9f, 0.9f, 1.0f));
  Lift(2);
  Frames(1);
  EXPECT_FALSE(GlobalValuesManager::IsRotatingCCW);
  EXPECT_EQ(Button("RotateCCW")->transform().localScale(), glm::vec3(1.0f));
}

TEST_F(ControlsTest, PressedButtonsShrinkAndComeBack) {
  // Gas shrinks like the rest only because the timer is running; before GO a press leaves it at
  // full size.
  for (const char* name : {"Brake", "SpeedUp", "RotateCW", "RotateCCW", "Gas"}) {
    Touch(1, kHud + "/" + name);
    Frames(1);
    EXPECT_EQ(Button(name)->transform().localScale(), glm::vec3(0.9f, 0.9f, 1.0f)) << name;
    Lift(1);
    Frames(1);
    EXPECT_EQ(Button(name)->transform().localScale(), glm::vec3(1.0f)) << name;
  }
}

TEST_F(ControlsTest, TheBrakeSoundPlaysWhileTheBrakeIsHeld) {
  MusicManager::canPlayBrakeSound = true;  // the bike is on the ground
  Touch(1, kHud + "/Brake");
  Frames(1);
  ASSERT_TRUE(PlayingClip("brakeObj", "Bike_Brake"));
  Lift(1);
  Frames(1);
  // Letting go mutes the source, so the check is on mute() and not on whether the clip still
  // plays.
  EXPECT_TRUE(Get<engine::AudioSource>("brakeObj")->mute());
}

TEST_F(ControlsTest, BeforeGoTheThrottleOnlyRevsTheEngine) {
  hud->startTiming = false;
  // Cleared first, so that finding it true afterwards proves this press revved the engine.
  MusicManager::hasPlayEngineSound = false;
  Touch(1, kHud + "/SpeedUp");
  Frames(1);
  EXPECT_FALSE(GlobalValuesManager::isSpeedUp);
  EXPECT_TRUE(Button("SpeedUp")->isButtonPressed);
  EXPECT_TRUE(MusicManager::hasPlayEngineSound);
  Lift(1);
  Frames(1);
  EXPECT_FALSE(Button("SpeedUp")->isButtonPressed);
}

TEST_F(ControlsTest, TheFirstThrottlePressClosesTheTutorialAndRestartsTime) {
  engine::GameObject* guide = engine::GameObject::Create("Guide");
  Button("SpeedUp")->guidePanel = guide;
  // Game time stands still here, so the press has to be handled while the time scale is 0.
  engine::Time::SetTimeScale(0.0f);
  Touch(1, kHud + "/SpeedUp");
  Frames(1);
  EXPECT_FALSE(guide->activeSelf());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_TRUE(GlobalValuesManager::isSpeedUp);
}

TEST_F(ControlsTest, HidingTheHudLeavesTheBikeBrakingAndEveryOtherControlOff) {
  Touch(1, kHud + "/SpeedUp");
  Touch(2, kHud + "/RotateCW");
  Touch(3, kHud + "/Gas");
  Frames(1);
  // All three must be on before the HUD is hidden, or the checks for "off" below would prove
  // nothing.
  ASSERT_TRUE(GlobalValuesManager::isSpeedUp && GlobalValuesManager::IsRotatingCW && GlobalValuesManager::IsGas);
  // No frame runs between this call and the checks, so hiding the HUD has to change the flags by
  // itself.
  hud->gameObject().SetActive(false);  // the rider crashed
  EXPECT_TRUE(GlobalValuesManager::IsBraking);
  EXPECT_FALSE(GlobalValuesManager::isSpeedUp);
  EXPECT_FALSE(GlobalValuesManager::IsGas);
  EXPECT_FALSE(GlobalValuesManager::IsRotatingCW);
  EXPECT_FALSE(GlobalValuesManager::IsRotatingCCW);
  // Fingers lifted while it is hidden change nothing; back after a revive, nothing is held
  // and no boost is left running.
  Lift(1);
  Lift(2);
  Lift(3);
  Frames(1);
  // The lifts are handled in a frame of their own and must not undo the braking that hiding
  // switched on.
  EXPECT_TRUE(GlobalValuesManager::IsBraking);
  hud->gameObject().SetActive(true);
  Frames(30);
  for (const char* name : {"SpeedUp", "RotateCW", "Gas"}) {
    EXPECT_FALSE(Button(name)->isButtonPressed) << name;
    EXPECT_EQ(Button(name)->transform().localScale(), glm::vec3(1.0f)) << name;
  }
  EXPECT_FLOAT_EQ(Gauge(), 0.0f);
  EXPECT_FALSE(Shown(kHud + "/Wind"));
  EXPECT_FALSE(GlobalValuesManager::IsGas);
}

}  // namespace

namespace {

TEST_F(ControlsTest, DesktopKeysPressTheirButtonsUnderTheSameRulesAsFingers) {
  struct Case {
    engine::KeyCode key;
    const char* button;
  };
  const Case cases[] = {{engine::KeyCode::A, "Brake"},
                        {engine::KeyCode::D, "SpeedUp"},
                        {engine::KeyCode::W, "RotateCW"},
                        {engine::KeyCode::S, "RotateCCW"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    // The key is only queued here; the button reacts in the frame that follows.
    rt->input().QueueKey(c.key, true);
    Frames(1);
    EXPECT_TRUE(Button(c.button)->isButtonPressed);
    EXPECT_TRUE(FlagOf(c.button));
    // A finger on the same button as the key: the button lets go with the last of them.
    Touch(1, kHud + "/" + c.button);
    Frames(1);
    // The key goes up while the finger is still down, so the flag has to stay on until Lift(1).
    rt->input().QueueKey(c.key, false);
    Frames(1);
    EXPECT_TRUE(FlagOf(c.button));
    Lift(1);
    Frames(1);
    EXPECT_FALSE(Button(c.button)->isButtonPressed);
    EXPECT_FALSE(FlagOf(c.button));
  }
  // The rider root leaves the keys to the HUD while one is up.
  EXPECT_TRUE(GlobalValuesManager::keysThroughHud);
}

TEST_F(ControlsTest, AThrottleKeyHeldBeforeGoOnlyRevsAndLeftShiftBoostsLikeTheButton) {
  hud->startTiming = false;
  rt->input().QueueKey(engine::KeyCode::D, true);
  rt->input().QueueKey(engine::KeyCode::LeftShift, true);
  Frames(2);
  EXPECT_TRUE(Button("SpeedUp")->isButtonPressed);
  EXPECT_FALSE(GlobalValuesManager::isSpeedUp) << "nothing drives before GO";
  EXPECT_FALSE(GlobalValuesManager::IsGas);
  // Shift is released and pressed again after GO, so the boost comes from a fresh press. D stays
  // down all the while.
  rt->input().QueueKey(engine::KeyCode::LeftShift, false);
  Frames(1);

  Go();
  rt->input().QueueKey(engine::KeyCode::LeftShift, true);
  Frames(1);
  EXPECT_TRUE(GlobalValuesManager::IsGas);
  EXPECT_FLOAT_EQ(GlobalValuesManager::instance->boostTimer, SpeedUpBtn::kBoostTimer);
  // The default of 0 means free, so a 1 can only have been written by this boost.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(SpeedUpBtn::kSoloGasKey, 0), 1) << "the free boost is used up";
  EXPECT_GT(Gauge(), 0.9f);
}

}  // namespace
