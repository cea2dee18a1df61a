// The player's bindings in the preference store: through a restart, and what a damaged
// or older store gives.
#include "game/controls/binding_store.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "game/controls/controls.h"

namespace {

using engine::GamepadButton;
using engine::KeyCode;
using engine::PlayerPrefs;

// Takes the bindings through the preference store in two ways: by restarting on a real file, and
// by loading entries written by hand into a store in memory. Launch swaps the in-memory store of
// SetUp for the file and loads from it; Quit drops both the store and the static state of
// Controls, so what a second Launch shows can only come from the file. Names turns a list into
// text, so the comparisons cover the order of the inputs as well.
std::vector<std::string> Names(const std::vector<Binding>& bindings) {
  std::vector<std::string> out;
  for (const Binding& b : bindings) out.push_back(BindingName(b));
  return out;
}

class BindingStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test's name keep test processes that run side by side out of each
    // other's files.
    dir = std::filesystem::temp_directory_path() / ("rampline_controls_" + std::to_string(::getpid()) + "_" +
                                                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir);
    // Controls keeps its bindings in static state, which would otherwise carry over from the test
    // before.
    Controls::ResetStaticState();
    // Tests that do not call Launch stay on this store and write no file.
    PlayerPrefs::Use(engine::PrefsStore::CreateInMemory());
  }
  void TearDown() override {
    // The store is let go before its directory is deleted.
    PlayerPrefs::Use(nullptr);
    Controls::ResetStaticState();
    std::filesystem::remove_all(dir);
  }
  // The game starting: the store file opened, the bindings loaded from it.
  void Launch() {
    PlayerPrefs::Use(engine::PrefsStore::Open((dir / "prefs.sqlite3").string()));
    Controls::Load();
  }
  // The game going away: nothing kept in memory.
  void Quit() {
    PlayerPrefs::Use(nullptr);
    Controls::ResetStaticState();
  }

  std::filesystem::path dir;
};

TEST_F(BindingStoreTest, ReboundInputsSurviveARestartAndUntouchedActionsKeepTheirDefaults) {
  Launch();
  // The last argument names the input to replace: K takes D's slot at the head of the list, not a
  // place at its end.
  ASSERT_TRUE(Controls::Bind(Action::Throttle, Binding::Key(KeyCode::K), Binding::Key(KeyCode::D)).ok());
  ASSERT_TRUE(Controls::Unbind(Action::Boost, Binding::Pad(GamepadButton::A)));
  ASSERT_TRUE(Controls::Bind(Action::Boost, Binding::Pad(GamepadButton::X)).ok());
  ASSERT_TRUE(Controls::Unbind(Action::LeanBack, Binding::Key(KeyCode::S)));
  // A copy, since Quit resets the state it is taken from.
  const ControlBindings chosen = Controls::bindings();
  Quit();

  Launch();
  EXPECT_EQ(Controls::bindings(), chosen);
  EXPECT_EQ(Names(Controls::bindings().Of(Action::Throttle)),
            (std::vector<std::string>{"Key:K", "Key:Right", "Pad:RightTrigger"}));
  EXPECT_EQ(Names(Controls::bindings().Of(Action::Boost)), (std::vector<std::string>{"Key:LeftShift", "Pad:X"}));
  EXPECT_EQ(Controls::bindings().Of(Action::Brake), ControlBindings::Defaults().Of(Action::Brake));
  // The stored form is the input names in list order, joined by commas, under "Controls." and the
  // action's id.
  EXPECT_EQ(PlayerPrefs::GetString("Controls.throttle"), "Key:K,Key:Right,Pad:RightTrigger");

  Controls::ResetToDefaults();
  Quit();
  Launch();
  EXPECT_EQ(Controls::bindings(), ControlBindings::Defaults()) << "a reset is stored too";
}

TEST_F(BindingStoreTest, ARefusedBindingIsNotStored) {
  Launch();
  // A is brake's by default, and brake and throttle are live together.
  const BindResult r = Controls::Bind(Action::Throttle, Binding::Key(KeyCode::A));
  EXPECT_EQ(r.refusal, BindRefusal::Clash);
  // This also shows that loading does not write the defaults into the store.
  EXPECT_FALSE(PlayerPrefs::HasKey("Controls.throttle")) << "nothing written for a refusal";
  Quit();
  Launch();
  EXPECT_EQ(Controls::bindings(), ControlBindings::Defaults());
}

TEST_F(BindingStoreTest, AnActionLeftWithoutInputsStaysWithout) {
  PlayerPrefs::SetString(BindingStore::KeyOf(Action::Boost), "");
  const ControlBindings b = BindingStore::Load();
  EXPECT_TRUE(b.Of(Action::Boost).empty());
  // Confirm has no entry at all, and that is what brings the defaults in.
  EXPECT_EQ(b.Of(Action::Confirm), ControlBindings::Defaults().Of(Action::Confirm));
}

TEST_F(BindingStoreTest, WhatCannotBeUsedIsLeftOutWithAWarning) {
  // A hand-edited store: junk, a reserved key, an input given to two riding actions, and
  // one action stored with a default of an unstored one.
  PlayerPrefs::SetString(BindingStore::KeyOf(Action::Brake), "Key:Q, Mouse:Left ,Key:F11,Key:Q");
  PlayerPrefs::SetString(BindingStore::KeyOf(Action::Throttle), "Key:Q,Key:T");
  PlayerPrefs::SetString(BindingStore::KeyOf(Action::Boost), "Key:W");
  // The sink is attached just around the load, so the warnings it holds come from there.
  auto log = std::make_shared<engine::CaptureSink>();
  engine::Log::AddSink(log);
  const ControlBindings b = BindingStore::Load();
  engine::Log::RemoveSink(log);

  // Four entries leave one: the mouse is no input, F11 is reserved, and the second Q repeats the
  // first.
  EXPECT_EQ(Names(b.Of(Action::Brake)), std::vector<std::string>{"Key:Q"});
  EXPECT_EQ(Names(b.Of(Action::Throttle)), std::vector<std::string>{"Key:T"}) << "brake, first in the list, keeps Q";
  EXPECT_EQ(Names(b.Of(Action::Boost)), std::vector<std::string>{"Key:W"});
  // Lean forward has no entry, so it starts from W, Up, LeftX+ and RightShoulder and loses just
  // the W that boost has stored.
  EXPECT_EQ(Names(b.Of(Action::LeanForward)), (std::vector<std::string>{"Key:Up", "Pad:LeftX+", "Pad:RightShoulder"}))
      << "a default gives way to what the player chose";
  // The name is quoted without the spaces around it in the store: entries are trimmed before they
  // are read.
  EXPECT_TRUE(log->Contains("\"Mouse:Left\" in Controls.brake is not an input"));
  EXPECT_TRUE(log->Contains("Key:F11 for Controls.brake cannot be bound"));
  EXPECT_TRUE(log->Contains("Key:Q for Controls.throttle is brake's already"));
  EXPECT_TRUE(log->Contains("Key:W for lean_forward is boost's already"));
}

}  // namespace
