// The pad lines of input scripts: what they parse to, what they refuse, and what the
// player does with them in a runtime.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/runtime.h"
#include "engine/platform/input_script.h"
#include "engine/platform/input_script_player.h"
#include "engine/platform/trace.h"

namespace engine {
namespace {

using Kind = InputScriptEvent::Kind;

// Runs one-line scripts through the parser and compares the whole event. Names are matched without
// regard to case and stored in one spelling, so "start" becomes "Start"; the short form "dpup"
// becomes "DpadUp".
TEST(InputScriptPadTest, PadLinesParseToTheirEvents) {
  struct Case {
    const char* text;
    Kind kind;
    const char* target;
    // Count in this column or the next means that the event has no button or no axis. A trigger
    // pressed with "down" is an axis event, so its button is Count.
    GamepadButton button;
    GamepadAxis axis;
    // For "down" and "up" this is 1 or 0; for "pad axis" it is the number in the script.
    float value;
  };
  const Case cases[] = {
      {"at 1 pad down A", Kind::PadButton, "A", GamepadButton::A, GamepadAxis::Count, 1.0f},
      {"at 1 pad up start", Kind::PadButton, "Start", GamepadButton::Start, GamepadAxis::Count, 0.0f},
      {"at 1 pad down dpup", Kind::PadButton, "DpadUp", GamepadButton::DpadUp, GamepadAxis::Count, 1.0f},
      // A trigger goes fully in or out.
      {"at 1 pad down RightTrigger", Kind::PadAxis, "RightTrigger", GamepadButton::Count, GamepadAxis::RightTrigger,
       1.0f},
      {"at 1 pad up lefttrigger", Kind::PadAxis, "LeftTrigger", GamepadButton::Count, GamepadAxis::LeftTrigger, 0.0f},
      {"at 1 pad axis LeftX 0.8", Kind::PadAxis, "LeftX", GamepadButton::Count, GamepadAxis::LeftX, 0.8f},
      {"at 1 pad axis LeftY -1", Kind::PadAxis, "LeftY", GamepadButton::Count, GamepadAxis::LeftY, -1.0f},
      {"at 1 pad axis RightTrigger 0.25  # half a squeeze", Kind::PadAxis, "RightTrigger", GamepadButton::Count,
       GamepadAxis::RightTrigger, 0.25f},
      {"at 1 pad connect", Kind::PadConnect, "pad", GamepadButton::Count, GamepadAxis::Count, 0.0f},
      {"at 1 pad disconnect", Kind::PadDisconnect, "pad", GamepadButton::Count, GamepadAxis::Count, 0.0f},
  };
  for (const Case& c : cases) {
    const InputScriptResult r = ParseInputScript(c.text);
    ASSERT_TRUE(r.ok) << c.text << ": " << r.error;
    // Asserts before events[0] is read, which would be out of bounds on an empty list.
    ASSERT_EQ(r.events.size(), 1u) << c.text;
    const InputScriptEvent& e = r.events[0];
    EXPECT_DOUBLE_EQ(e.time, 1.0) << c.text;
    EXPECT_EQ(e.kind, c.kind) << c.text;
    EXPECT_EQ(e.target, c.target) << c.text;
    EXPECT_EQ(e.padButton, c.button) << c.text;
    EXPECT_EQ(e.padAxis, c.axis) << c.text;
    EXPECT_FLOAT_EQ(e.value, c.value) << c.text;
    // Pad events must leave the keyboard key unset.
    EXPECT_EQ(e.key, KeyCode::None) << c.text;
  }
}

// Messages are compared whole, so a change of wording in the parser has to be made here too.
TEST(InputScriptPadTest, BadPadLinesAreRefusedWithTheLineAndTheReason) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The permitted range depends on the axis: sticks take -1 to 1 and triggers 0 to 1, so -0.5
  // would suit LeftX but is refused for RightTrigger. Values outside the range are errors and are
  // not clamped. A stick name after "pad down" gets a hint towards "pad axis", since a stick has
  // no single pressed position.
  const Case cases[] = {
      {"at 1 pad", "input script line 1: 'pad' needs down, up, axis, connect or disconnect"},
      {"at 1 pad jump",
       "input script line 1: unknown pad action 'jump' (expected down, up, axis, connect or disconnect)"},
      {"at 1 pad down", "input script line 1: 'pad down' needs a button or trigger name"},
      {"at 1 pad down Z", "input script line 1: unknown pad button 'Z'"},
      {"at 1 pad down LeftX", "input script line 1: 'LeftX' is a stick axis: use 'pad axis LeftX <value>'"},
      {"at 1 pad down A B", "input script line 1: unexpected 'B' after pad button 'A'"},
      {"at 1 pad axis", "input script line 1: 'pad axis' needs an axis name"},
      {"at 1 pad axis A 1", "input script line 1: unknown pad axis 'A'"},
      {"at 1 pad axis LeftX", "input script line 1: 'pad axis LeftX' needs a value"},
      {"at 1 pad axis LeftX far", "input script line 1: bad axis value 'far'"},
      {"at 1 pad axis LeftX nan", "input script line 1: bad axis value 'nan'"},
      {"at 1 pad axis LeftX 1.5", "input script line 1: axis value '1.5' is outside -1 to 1"},
      {"at 1 pad axis RightTrigger -0.5", "input script line 1: axis value '-0.5' is outside 0 to 1"},
      {"at 1 pad axis LeftX 0.5 0.5", "input script line 1: unexpected '0.5' after axis value"},
      {"at 1 pad connect now", "input script line 1: unexpected 'now' after 'pad connect'"},
  };
  for (const Case& c : cases) {
    const InputScriptResult r = ParseInputScript(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_TRUE(r.events.empty()) << c.text;
    EXPECT_EQ(r.error, c.error);
  }
}

TEST(InputScriptPadTest, PadLinesSortWithTheOthersByTime) {
  const InputScriptResult r = ParseInputScript("at 2 pad up A\nat 1 down D\nat 1 pad down A\n");
  ASSERT_TRUE(r.ok) << r.error;
  ASSERT_EQ(r.events.size(), 3u);
  EXPECT_EQ(r.events[0].kind, Kind::KeyDown);
  EXPECT_EQ(r.events[1].kind, Kind::PadButton);
  EXPECT_EQ(r.events[1].line, 3);
  EXPECT_EQ(r.events[2].value, 0.0f);
}

// Plays a script against a real Runtime in steps of 0.1 seconds. A test calls Play once to create
// the player, then may call Step to carry on from the same point.
class InputScriptPadPlayerTest : public ::testing::Test {
 protected:
  // Steps until the unscaled clock reaches the given time. The 1e-9 slack absorbs rounding: adding
  // 0.1 eight times in doubles gives 0.7999999999999999, which without it would cost an extra step
  // for a target of 0.8. Returns void because the gtest ASSERT macros need that.
  void Play(const char* script, double until) {
    const InputScriptResult r = ParseInputScript(script);
    ASSERT_TRUE(r.ok) << r.error;
    player = std::make_unique<InputScriptPlayer>(r.events);
    while (rt.time().unscaledTime < until - 1e-9) Step();
  }
  // Feeds events before ticking, using the time at which the step starts. An event at 0.5 is thus
  // delivered in the step from 0.5 to 0.6, and its effect can be read once the clock shows 0.6.
  void Step() {
    ASSERT_TRUE(player->Feed(rt, rt.time().unscaledTime)) << player->error();
    rt.Tick(0.1);
  }
  Runtime rt;
  std::unique_ptr<InputScriptPlayer> player;
};

// The script has no "pad connect" line; its first pad line is enough to make the pad count as
// connected.
TEST_F(InputScriptPadPlayerTest, AScriptedPadPlugsInWithItsFirstLineAndDrivesTheInput) {
  Play("at 0.5 pad down RightTrigger\nat 0.5 pad axis LeftX -0.9\nat 1.0 pad down A\nat 1.5 pad up A\n", 0.6);
  // A live view of the input state, so the later checks see what the following steps changed.
  const InputState& in = rt.input();
  EXPECT_TRUE(in.padConnected());
  EXPECT_FLOAT_EQ(in.GetPadAxis(GamepadAxis::RightTrigger), 1.0f);
  // Only a bound is checked for the stick, so a reading slightly off the scripted -0.9 still
  // passes.
  EXPECT_LT(in.GetPadAxis(GamepadAxis::LeftX), -0.8f);
  EXPECT_FALSE(in.GetPadButton(GamepadButton::A));
  while (rt.time().unscaledTime < 1.05) Step();
  // The loop limit of 1.05 lies halfway between two steps, so rounding in the clock cannot change
  // how many are run.
  EXPECT_TRUE(in.GetPadButton(GamepadButton::A));
  while (rt.time().unscaledTime < 1.55) Step();
  EXPECT_FALSE(in.GetPadButton(GamepadButton::A));
  EXPECT_TRUE(player->finished());
}

TEST_F(InputScriptPadPlayerTest, UnpluggingLetsGoAndTheRumbleOfTheScriptedPadIsTraced) {
  // The process id in the name keeps test processes running at the same time from writing to one
  // file.
  const std::string trace =
      (std::filesystem::temp_directory_path() / ("rampline_pad_trace_" + std::to_string(::getpid()) + ".jsonl"))
          .string();
  ASSERT_TRUE(Trace::Open(trace));
  // Both lines at 0.1 are due together, and script order puts the connect ahead of the press.
  Play("at 0.1 pad connect\nat 0.1 pad down B\nat 0.5 pad disconnect\n", 0.2);
  EXPECT_TRUE(rt.input().GetPadButton(GamepadButton::B));
  EXPECT_TRUE(Input::RumblePad(1.0f, 0.5f, 300));
  while (rt.time().unscaledTime < 0.55) Step();
  EXPECT_FALSE(rt.input().padConnected());
  // The script never releases B; disconnecting has to do it, or the button would stay held.
  EXPECT_FALSE(rt.input().GetPadButton(GamepadButton::B));
  EXPECT_FALSE(Input::RumblePad(1.0f, 1.0f, 300)) << "nothing to rumble once pulled out";
  // Closes the trace before it is read back, so that the file is complete.
  Trace::Close();

  std::ifstream in(trace);
  int rumbles = 0;
  // The trace holds one JSON object per line; events other than the rumble are skipped.
  for (std::string line; std::getline(in, line);) {
    const auto e = nlohmann::json::parse(line);
    if (e["event"] != "pad_rumble") continue;
    ++rumbles;
    EXPECT_EQ(e["ms"], 300);
    EXPECT_FLOAT_EQ(e["low"].get<float>(), 1.0f);
    EXPECT_FLOAT_EQ(e["high"].get<float>(), 0.5f);
  }
  // Two rumbles were requested but only the accepted one is traced.
  EXPECT_EQ(rumbles, 1);
  std::filesystem::remove(trace);
}

}  // namespace
}  // namespace engine
