// Which inputs each action has, what may share an input, and what is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/controls/control_bindings.h"
#include "game/controls/default_bindings.h"

namespace {

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::KeyCode;

// Works on ControlBindings as plain values, with neither the store nor the static Controls
// involved. A test starts from the defaults, tries to bind, unbind or reset, and then reads back
// the lists and the result. Inputs are mostly written as text and turned into bindings by Named.
// The rule under test is that two actions may share an input unless both can be live at the same
// moment; a refusal names its reason and the action in the way, and leaves the bindings as they
// were.
std::vector<std::string> Names(const std::vector<Binding>& bindings) {
  std::vector<std::string> out;
  for (const Binding& b : bindings) out.push_back(BindingName(b));
  return out;
}

// A name that cannot be read fails the test here, and the caller goes on with an empty Binding
// instead of reading an optional without a value.
Binding Named(const char* name) {
  const std::optional<Binding> b = BindingFromName(name);
  EXPECT_TRUE(b.has_value()) << name;
  return b.value_or(Binding{});
}

TEST(BindingsTest, DefaultsAreTheDesktopKeysTheArrowsAndTheStandardPad) {
  struct Case {
    Action action;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {Action::Brake, {"Key:A", "Key:Left", "Pad:LeftTrigger"}},
      {Action::Throttle, {"Key:D", "Key:Right", "Pad:RightTrigger"}},
      {Action::Boost, {"Key:LeftShift", "Pad:A"}},
      {Action::LeanForward, {"Key:W", "Key:Up", "Pad:LeftX+", "Pad:RightShoulder"}},
      {Action::LeanBack, {"Key:S", "Key:Down", "Pad:LeftX-", "Pad:LeftShoulder"}},
      {Action::Pause, {"Key:Escape", "Pad:Start"}},
      {Action::Confirm, {"Key:Return", "Key:Space", "Pad:A"}},
      {Action::Back, {"Key:Escape", "Key:Backspace", "Pad:B"}},
      {Action::MenuUp, {"Key:Up", "Pad:DpadUp", "Pad:LeftY-"}},
      {Action::MenuDown, {"Key:Down", "Pad:DpadDown", "Pad:LeftY+"}},
      {Action::MenuLeft, {"Key:Left", "Pad:DpadLeft", "Pad:LeftX-"}},
      {Action::MenuRight, {"Key:Right", "Pad:DpadRight", "Pad:LeftX+"}},
  };
  const ControlBindings defaults = ControlBindings::Defaults();
  // Whole lists are compared, so a changed order fails as well as a missing input.
  for (const Case& c : cases) EXPECT_EQ(Names(defaults.Of(c.action)), c.names) << InfoOf(c.action).id;
  // Count is no action; asking for its inputs gives an empty list.
  EXPECT_TRUE(defaults.Of(Action::Count).empty());
}

TEST(BindingsTest, TheDefaultsPassTheirOwnClashRule) {
  // Built from the table without the rule: rebinding each default must be accepted.
  const ControlBindings defaults = ControlBindings::Defaults();
  for (const ActionInfo& a : AllActions()) {
    for (const Binding& b : defaults.Of(a.action)) {
      // An action's own inputs do not count against it, and neither do the shared defaults: Escape
      // is on both pause and back, and the pad's A on both boost and confirm.
      const BindResult r = defaults.Check(a.action, b);
      EXPECT_TRUE(r.ok()) << a.id << " " << BindingName(b) << " clashes with " << InfoOf(r.clashesWith).id;
    }
  }
}

TEST(BindingsTest, AnInputOfAnotherActionLiveAtTheSameTimeIsRefusedWithThatAction) {
  struct Case {
    Action action;
    const char* input;
    Action holder;
  };
  const Case cases[] = {
      {Action::Throttle, "Key:A", Action::Brake},
      {Action::Brake, "Key:W", Action::LeanForward},
      {Action::LeanBack, "Pad:RightTrigger", Action::Throttle},
      {Action::Boost, "Pad:Start", Action::Pause},
      {Action::Pause, "Key:D", Action::Throttle},
      {Action::Back, "Pad:A", Action::Boost},  // back pauses a ride, where A boosts
      {Action::Confirm, "Key:Backspace", Action::Back},
      {Action::MenuUp, "Key:Return", Action::Confirm},
      {Action::MenuLeft, "Pad:DpadRight", Action::MenuRight},
      {Action::LeanForward, "Pad:LeftX-", Action::LeanBack},
  };
  for (const Case& c : cases) {
    // Fresh defaults for each case, so a binding wrongly accepted in one cannot cause a clash in
    // the next.
    ControlBindings b = ControlBindings::Defaults();
    const BindResult r = b.Bind(c.action, Named(c.input));
    EXPECT_EQ(r.refusal, BindRefusal::Clash) << InfoOf(c.action).id << " " << c.input;
    // One holder is named even where two are in the way: the pad's A belongs to boost and to
    // confirm, both live along with back, and boost is reported.
    EXPECT_EQ(r.clashesWith, c.holder) << InfoOf(c.action).id << " " << c.input;
    // The result carries the input that was tried, so a caller can name it in its message.
    EXPECT_EQ(BindingName(r.binding), c.input);
    EXPECT_EQ(r.messageKey(), "controls.refused.clash");
    EXPECT_EQ(b, ControlBindings::Defaults()) << "a refusal changes nothing";
  }
}

TEST(BindingsTest, ActionsNeverLiveTogetherMayShareAnInput) {
  struct Case {
    Action action;
    const char* input;
  };
  const Case cases[] = {
      {Action::Confirm, "Key:LeftShift"},  // boost rides, confirm is for menus
      {Action::MenuRight, "Key:D"},       {Action::MenuDown, "Pad:RightTrigger"},
      {Action::Pause, "Key:Backspace"},  // pause and back both stop the ride
      {Action::Back, "Pad:Start"},        {Action::Boost, "Key:Return"},
  };
  for (const Case& c : cases) {
    ControlBindings b = ControlBindings::Defaults();
    const BindResult r = b.Bind(c.action, Named(c.input));
    EXPECT_TRUE(r.ok()) << InfoOf(c.action).id << " " << c.input << " refused for " << InfoOf(r.clashesWith).id;
    // With no input given to replace, the new one goes to the end of the list.
    EXPECT_EQ(b.Of(c.action).back(), Named(c.input));
    // An accepted binding has no message to show.
    EXPECT_TRUE(r.messageKey().empty());
  }
}

TEST(BindingsTest, ReservedAndImpossibleInputsAreRefused) {
  struct Case {
    Action action;
    Binding binding;
    BindRefusal refusal;
    const char* messageKey;
  };
  // F11 is a real key but kept back, so it is Reserved; the others are Invalid. A trigger has no
  // negative side, unlike a stick, where LeftX- is an input. In the last row the key is fine and
  // the action is not.
  const Case cases[] = {
      {Action::Throttle, Binding::Key(KeyCode::F11), BindRefusal::Reserved, "controls.refused.reserved"},
      {Action::Throttle, Binding::Key(KeyCode::None), BindRefusal::Invalid, "controls.refused.invalid"},
      {Action::Brake, Binding::Axis(GamepadAxis::LeftTrigger, -1), BindRefusal::Invalid, "controls.refused.invalid"},
      {Action::Brake, Binding::Pad(GamepadButton::Count), BindRefusal::Invalid, "controls.refused.invalid"},
      {Action::Count, Binding::Key(KeyCode::K), BindRefusal::Invalid, "controls.refused.invalid"},
  };
  for (const Case& c : cases) {
    ControlBindings b = ControlBindings::Defaults();
    const BindResult r = b.Bind(c.action, c.binding);
    EXPECT_EQ(r.refusal, c.refusal) << BindingName(c.binding);
    EXPECT_EQ(r.messageKey(), c.messageKey);
    EXPECT_EQ(b, ControlBindings::Defaults());
  }
}

TEST(BindingsTest, ReplacingUnbindingAndResettingKeepEachActionsListInOrder) {
  ControlBindings b = ControlBindings::Defaults();
  // K takes the slot of D, so the list still starts with a key and keeps its three entries.
  ASSERT_TRUE(b.Bind(Action::Throttle, Named("Key:K"), Named("Key:D")).ok());
  EXPECT_EQ(Names(b.Of(Action::Throttle)), (std::vector<std::string>{"Key:K", "Key:Right", "Pad:RightTrigger"}));
  ASSERT_TRUE(b.Bind(Action::Throttle, Named("Key:K")).ok());
  EXPECT_EQ(b.Of(Action::Throttle).size(), 3u) << "binding what it has changes nothing";
  // Put in place of one slot what another slot already holds: the slot goes.
  ASSERT_TRUE(b.Bind(Action::Throttle, Named("Key:K"), Named("Key:Right")).ok());
  // From K, Right, RightTrigger: Right was to become K, which the list already has, so the slot is
  // dropped and two inputs remain.
  EXPECT_EQ(Names(b.Of(Action::Throttle)), (std::vector<std::string>{"Key:K", "Pad:RightTrigger"}));
  // The freed D can go to another riding action now.
  EXPECT_TRUE(b.Bind(Action::Boost, Named("Key:D")).ok());

  EXPECT_TRUE(b.Unbind(Action::Throttle, Named("Pad:RightTrigger")));
  // The first call removed it, so there is nothing left to take away and the answer is false.
  EXPECT_FALSE(b.Unbind(Action::Throttle, Named("Pad:RightTrigger")));
  EXPECT_EQ(b.ActionsBoundTo(Named("Key:D")), std::vector<Action>{Action::Boost});

  // Throttle's defaults again, less D, which boost holds now.
  const std::vector<BindResult> refused = b.ResetToDefaults(Action::Throttle);
  // Resetting one action obeys the clash rule too. It does not take D back from boost but reports
  // it as refused, and the other two defaults go in.
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(BindingName(refused[0].binding), "Key:D");
  EXPECT_EQ(refused[0].clashesWith, Action::Boost);
  // K is gone: the reset replaces the list and does not add to it.
  EXPECT_EQ(Names(b.Of(Action::Throttle)), (std::vector<std::string>{"Key:Right", "Pad:RightTrigger"}));

  b.ResetToDefaults();
  // Resetting everything has no such conflict, as boost gives D up in the same call.
  EXPECT_EQ(b, ControlBindings::Defaults());
  // The holders come in the order of the actions, not in the order they were bound.
  EXPECT_EQ(b.ActionsBoundTo(Named("Pad:A")), (std::vector<Action>{Action::Boost, Action::Confirm}));
}

TEST(BindingsTest, NamesReadBackAndAnythingElseIsNoInput) {
  for (const ActionInfo& a : AllActions()) {
    for (const Binding& b : DefaultBindingsOf(a.action)) {
      // Stored bindings are kept as these names, so a default that did not read back would be lost
      // on a restart.
      const auto back = BindingFromName(BindingName(b));
      ASSERT_TRUE(back.has_value()) << BindingName(b);
      EXPECT_EQ(*back, b) << BindingName(b);
    }
  }
  EXPECT_EQ(BindingFromName("key:leftshift"), Binding::Key(KeyCode::LeftShift)) << "any case";
  // Enter is a second name for Return; both read as the same key.
  EXPECT_EQ(BindingFromName("Key:Enter"), Binding::Key(KeyCode::Return));
  EXPECT_EQ(BindingFromName("Pad:dpup"), Binding::Pad(GamepadButton::DpadUp));
  // Near misses on purpose: a letter without its device, a stick axis without a direction, a
  // trigger with one, and a space inside the device name.
  for (const char* bad : {"", "A", "Key:", "Key:Nope", "Pad:", "Pad:Z", "Pad:LeftX", "Pad:RightTrigger+", "Pad:LeftX*",
                          "Mouse:Left", "Key :A"}) {
    EXPECT_FALSE(BindingFromName(bad).has_value()) << '"' << bad << '"';
  }
}

}  // namespace
