// The game controller in a runtime's input: buttons and axes latched per frame like keys,
// the dead zone, plugging in and out, rumble, and the names scripts and bindings use.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "engine/core/gamepad.h"
#include "engine/core/input.h"
#include "engine/core/runtime.h"

namespace engine {
namespace {

TEST(GamepadNamesTest, EveryButtonAndAxisNameReadsBack) {
  // Count is one past the last button, so the loop covers the whole enum and picks up buttons
  // added later.
  for (int i = 0; i < static_cast<int>(GamepadButton::Count); ++i) {
    const auto b = static_cast<GamepadButton>(i);
    EXPECT_EQ(GamepadButtonFromName(GamepadButtonName(b)), b) << GamepadButtonName(b);
  }
  for (int i = 0; i < static_cast<int>(GamepadAxis::Count); ++i) {
    const auto a = static_cast<GamepadAxis>(i);
    EXPECT_EQ(GamepadAxisFromName(GamepadAxisName(a)), a) << GamepadAxisName(a);
  }
  // SDL's own names, any case.
  EXPECT_EQ(GamepadButtonFromName("dpup"), GamepadButton::DpadUp);
  EXPECT_EQ(GamepadButtonFromName("LEFTSHOULDER"), GamepadButton::LeftShoulder);
  EXPECT_EQ(GamepadAxisFromName("righttrigger"), GamepadAxis::RightTrigger);
  // Near misses have to fail as well: a trailing space, part of a name, and an axis name looked up
  // as a button. Count doubles as the "not found" result.
  for (const char* unknown : {"", "None", "Trigger", "A ", "LeftX"}) {
    EXPECT_EQ(GamepadButtonFromName(unknown), GamepadButton::Count) << '"' << unknown << '"';
  }
  EXPECT_EQ(GamepadAxisFromName("A"), GamepadAxis::Count);
  EXPECT_STREQ(GamepadButtonName(GamepadButton::Count), "None");
  // Values below the range are tested too, because a check against Count alone would let -1 index
  // in front of the name table.
  EXPECT_STREQ(GamepadAxisName(static_cast<GamepadAxis>(-1)), "None");
}

TEST(GamepadInputTest, ButtonsLatchPressHoldAndReleaseLikeKeys) {
  InputState in;
  EXPECT_FALSE(in.padConnected());
  // Queued events stay pending until BeginFrame latches them, so every reader within a frame sees
  // the same state.
  in.QueuePadButton(GamepadButton::A, true);
  in.BeginFrame();
  EXPECT_TRUE(in.padConnected()) << "a button press means a pad is there";
  EXPECT_TRUE(in.GetPadButton(GamepadButton::A));
  EXPECT_TRUE(in.GetPadButtonDown(GamepadButton::A));
  EXPECT_TRUE(in.anyPadPressed());
  // Nothing new is queued, so the held state carries over while the one-frame press edge is
  // cleared.
  in.BeginFrame();
  EXPECT_TRUE(in.GetPadButton(GamepadButton::A));
  EXPECT_FALSE(in.GetPadButtonDown(GamepadButton::A)) << "pressed for one frame only";
  EXPECT_FALSE(in.anyPadPressed());
  // Down and up inside one frame: the last state counts, and no edge is lost.
  in.QueuePadButton(GamepadButton::A, false);
  in.QueuePadButton(GamepadButton::B, true);
  in.BeginFrame();
  EXPECT_TRUE(in.GetPadButtonUp(GamepadButton::A));
  EXPECT_FALSE(in.GetPadButton(GamepadButton::A));
  EXPECT_TRUE(in.GetPadButtonDown(GamepadButton::B));
  EXPECT_FALSE(in.GetPadButton(GamepadButton::Count)) << "out of range reads released";
  // The cast makes a value well past Count; it has to read as released, not reach beyond the
  // stored buttons.
  EXPECT_FALSE(in.GetPadButton(static_cast<GamepadButton>(99)));
}

// Past the dead zone the reading is (|raw| - zone) / (1 - zone) with the sign kept. For a stick at
// 0.6 that is (0.6 - 0.2) / 0.8 = 0.5, so the value grows smoothly from 0 at the zone's edge
// instead of jumping to 0.2.
TEST(GamepadInputTest, TheDeadZoneReadsAsCentredAndTheRestIsStretchedToTheFullRange) {
  struct Case {
    GamepadAxis axis;
    float raw;
    float read;
  };
  // Default dead zones: 0.2 for sticks, 0.05 for triggers.
  const Case cases[] = {
      {GamepadAxis::LeftX, 0.15f, 0.0f},        {GamepadAxis::LeftX, -0.2f, 0.0f},
      {GamepadAxis::LeftX, 0.6f, 0.5f},         {GamepadAxis::LeftX, -1.0f, -1.0f},
      {GamepadAxis::RightY, 1.7f, 1.0f},  // clamped
      {GamepadAxis::RightTrigger, 0.04f, 0.0f}, {GamepadAxis::RightTrigger, 1.0f, 1.0f},
      {GamepadAxis::LeftTrigger, -0.5f, 0.0f},  // a trigger does not go below rest
  };
  for (const Case& c : cases) {
    // A fresh state for each case keeps one axis value from carrying into the next.
    InputState in;
    in.QueuePadAxis(c.axis, c.raw);
    in.BeginFrame();
    EXPECT_NEAR(in.GetPadAxis(c.axis), c.read, 1e-5f) << GamepadAxisName(c.axis) << " at " << c.raw;
  }
}

TEST(GamepadInputTest, AxesKeepLastFrameSoAThresholdCrossingCanBeSeen) {
  InputState in;
  in.QueuePadAxis(GamepadAxis::LeftX, 0.9f);
  in.BeginFrame();
  EXPECT_EQ(in.GetPadAxisLastFrame(GamepadAxis::LeftX), 0.0f);
  // Raw 0.9 reads as (0.9 - 0.2) / 0.8 = 0.875, while GetPadAxisRaw still returns 0.9.
  EXPECT_GT(in.GetPadAxis(GamepadAxis::LeftX), 0.8f);
  EXPECT_TRUE(in.anyPadPressed()) << "a stick leaving its dead zone";
  EXPECT_FLOAT_EQ(in.GetPadAxisRaw(GamepadAxis::LeftX), 0.9f);
  // An axis with no new event keeps its value, so this frame and the last one now agree and no
  // crossing is reported.
  in.BeginFrame();
  EXPECT_FLOAT_EQ(in.GetPadAxisLastFrame(GamepadAxis::LeftX), in.GetPadAxis(GamepadAxis::LeftX));
  EXPECT_FALSE(in.anyPadPressed()) << "held still";
}

TEST(GamepadInputTest, PullingThePadOutLetsGoOfEverything) {
  InputState in;
  in.QueuePadConnected(true);
  in.QueuePadButton(GamepadButton::RightShoulder, true);
  in.QueuePadAxis(GamepadAxis::RightTrigger, 1.0f);
  in.BeginFrame();
  // Unplugging is queued like any other event, and the releases it causes show up as ordinary
  // edges in the next frame.
  in.QueuePadConnected(false);
  in.BeginFrame();
  EXPECT_FALSE(in.padConnected());
  EXPECT_TRUE(in.GetPadButtonUp(GamepadButton::RightShoulder)) << "readers see the release";
  EXPECT_FALSE(in.GetPadButton(GamepadButton::RightShoulder));
  EXPECT_EQ(in.GetPadAxis(GamepadAxis::RightTrigger), 0.0f);
  // The old value survives for one frame, so code watching for a trigger to fall below a threshold
  // still sees it fall from 1 to 0.
  EXPECT_EQ(in.GetPadAxisLastFrame(GamepadAxis::RightTrigger), 1.0f);
}

TEST(GamepadInputTest, LosingFocusReleasesPadButtonsAndCentresAxesToo) {
  InputState in;
  in.QueuePadButton(GamepadButton::A, true);
  in.QueuePadAxis(GamepadAxis::LeftY, -1.0f);
  in.QueueKey(KeyCode::D, true);
  in.BeginFrame();
  // ReleaseAll covers keys, pad buttons and axes together; the next BeginFrame shows the releases
  // as edges. Unlike unplugging, it leaves the pad connected.
  in.ReleaseAll();
  in.BeginFrame();
  EXPECT_TRUE(in.GetPadButtonUp(GamepadButton::A));
  EXPECT_EQ(in.GetPadAxis(GamepadAxis::LeftY), 0.0f);
  EXPECT_TRUE(in.GetKeyUp(KeyCode::D));
  EXPECT_TRUE(in.padConnected()) << "the pad is still there";
}

TEST(GamepadInputTest, RumbleReachesThePadOnlyWhileOneIsConnected) {
  Runtime rt;
  std::vector<std::tuple<float, float, int>> asked;
  // Stands in for the device and records what gets through to it, so the test can tell refused
  // requests from forwarded ones.
  rt.input().SetRumbler([&](float low, float high, int ms) {
    asked.emplace_back(low, high, ms);
    return true;
  });
  EXPECT_FALSE(Input::RumblePad(1.0f, 1.0f, 200)) << "no pad yet";
  rt.input().QueuePadConnected(true);
  // The connection is only queued above, so a frame has to run before RumblePad finds a pad.
  rt.Tick(1.0 / 60);
  EXPECT_TRUE(Input::RumblePad(2.0f, 0.25f, 200));
  EXPECT_FALSE(Input::RumblePad(1.0f, 1.0f, 0)) << "no length, no rumble";
  // One entry means that the call without a pad and the call with zero length were both turned
  // down before reaching the callback.
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], std::make_tuple(1.0f, 0.25f, 200)) << "strengths clamped to 0..1";
  rt.input().SetRumbler(nullptr);
  EXPECT_FALSE(Input::RumblePad(1.0f, 1.0f, 200)) << "a pad that cannot rumble";
}

}  // namespace
}  // namespace engine
