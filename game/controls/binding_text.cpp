/*
 * Picks the text table key and the placeholder values that name a binding on screen. TextOf turns
 * away invalid bindings, then passes the rest to KeyText, ButtonText or AxisText by kind, and
 * ShownName formats the outcome through Texts. A result is either a text of its own without
 * arguments or a shared pattern filled with a printed label. AllBindingTextKeys lists the button
 * and axis keys by hand, so a new key in those switches has to be added there too.
 */
#include "game/controls/binding_text.h"

#include <string_view>

#include "game/texts/texts.h"

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::KeyCode;

namespace {

constexpr std::string_view kPrinted = "input.printed";  // "{}": a key's own label
constexpr std::string_view kPadButton = "input.pad";    // "Pad {}": a face button
constexpr std::string_view kKeypad = "input.keypad";    // "Num {}"

// A key whose name is a word, with a text of its own in the table.
struct Word {
  KeyCode key;
  const char* textKey;
};
// AllBindingTextKeys walks this array as well, so a new row joins its list without another edit.
constexpr Word kKeyWords[] = {
    {KeyCode::Left, "input.key.left"},
    {KeyCode::Right, "input.key.right"},
    {KeyCode::Up, "input.key.up"},
    {KeyCode::Down, "input.key.down"},
    {KeyCode::Space, "input.key.space"},
    {KeyCode::Return, "input.key.enter"},
    {KeyCode::Escape, "input.key.escape"},
    {KeyCode::Tab, "input.key.tab"},
    {KeyCode::Backspace, "input.key.backspace"},
    {KeyCode::LeftShift, "input.key.left_shift"},
    {KeyCode::RightShift, "input.key.right_shift"},
    {KeyCode::LeftCtrl, "input.key.left_ctrl"},
    {KeyCode::RightCtrl, "input.key.right_ctrl"},
    {KeyCode::LeftAlt, "input.key.left_alt"},
    {KeyCode::RightAlt, "input.key.right_alt"},
    {KeyCode::Insert, "input.key.insert"},
    {KeyCode::Delete, "input.key.delete"},
    {KeyCode::Home, "input.key.home"},
    {KeyCode::End, "input.key.end"},
    {KeyCode::PageUp, "input.key.page_up"},
    {KeyCode::PageDown, "input.key.page_down"},
};

// A key shown by its sign. The sign is an argument to the "{}" text, so a new row needs no new
// entry in the text table.
struct Sign {
  KeyCode key;
  const char* printed;
};
constexpr Sign kSigns[] = {
    {KeyCode::Comma, ","},  {KeyCode::Period, "."},      {KeyCode::Slash, "/"},        {KeyCode::Semicolon, ";"},
    {KeyCode::Quote, "'"},  {KeyCode::LeftBracket, "["}, {KeyCode::RightBracket, "]"}, {KeyCode::Minus, "-"},
    {KeyCode::Equals, "="}, {KeyCode::Backslash, "\\"},  {KeyCode::Backquote, "`"},
};

// Tries the words, then the signs, then the keypad digits. Any other key falls through to the
// engine's own name, which is shown untranslated.
BindingText KeyText(KeyCode k) {
  for (const Word& w : kKeyWords) {
    if (w.key == k) return {w.textKey, {}};
  }
  for (const Sign& s : kSigns) {
    if (s.key == k) return {std::string(kPrinted), {s.printed}};
  }
  const int i = static_cast<int>(k);
  // Relies on Keypad0 to Keypad9 being consecutive and ascending in KeyCode: Keypad7 minus Keypad0
  // gives the argument "7".
  if (i >= static_cast<int>(KeyCode::Keypad0) && i <= static_cast<int>(KeyCode::Keypad9)) {
    return {std::string(kKeypad), {std::to_string(i - static_cast<int>(KeyCode::Keypad0))}};
  }
  // Letters, digits and F1..F12 read as printed: the engine's names are exactly that.
  return {std::string(kPrinted), {engine::KeyName(k)}};
}

// Only the four face buttons use the "Pad {}" text, which tells the pad's A from the letter key A,
// shown bare.
BindingText ButtonText(GamepadButton b) {
  switch (b) {
    case GamepadButton::A:
      return {std::string(kPadButton), {"A"}};
    case GamepadButton::B:
      return {std::string(kPadButton), {"B"}};
    case GamepadButton::X:
      return {std::string(kPadButton), {"X"}};
    case GamepadButton::Y:
      return {std::string(kPadButton), {"Y"}};
    case GamepadButton::LeftShoulder:
      return {std::string(kPrinted), {"LB"}};
    case GamepadButton::RightShoulder:
      return {std::string(kPrinted), {"RB"}};
    case GamepadButton::LeftStick:
      return {std::string(kPrinted), {"L3"}};
    case GamepadButton::RightStick:
      return {std::string(kPrinted), {"R3"}};
    case GamepadButton::Back:
      return {"input.pad.back", {}};
    case GamepadButton::Guide:
      return {"input.pad.guide", {}};
    case GamepadButton::Start:
      return {"input.pad.start", {}};
    case GamepadButton::DpadUp:
      return {"input.pad.dpad_up", {}};
    case GamepadButton::DpadDown:
      return {"input.pad.dpad_down", {}};
    case GamepadButton::DpadLeft:
      return {"input.pad.dpad_left", {}};
    case GamepadButton::DpadRight:
      return {"input.pad.dpad_right", {}};
    // Count is listed in place of a default, so compilers that check enum switches can warn about
    // a new button without a case.
    case GamepadButton::Count:
      break;
  }
  return {"input.none", {}};
}

// The direction matters for sticks only. A trigger's label ignores it, as TextOf has already
// refused a trigger with direction -1.
BindingText AxisText(GamepadAxis a, int direction) {
  const bool plus = direction > 0;
  switch (a) {
    case GamepadAxis::LeftTrigger:
      return {std::string(kPrinted), {"LT"}};
    case GamepadAxis::RightTrigger:
      return {std::string(kPrinted), {"RT"}};
    case GamepadAxis::LeftX:
      return {plus ? "input.pad.left_stick_right" : "input.pad.left_stick_left", {}};
    // Stick y grows downwards.
    case GamepadAxis::LeftY:
      return {plus ? "input.pad.left_stick_down" : "input.pad.left_stick_up", {}};
    case GamepadAxis::RightX:
      return {plus ? "input.pad.right_stick_right" : "input.pad.right_stick_left", {}};
    case GamepadAxis::RightY:
      return {plus ? "input.pad.right_stick_down" : "input.pad.right_stick_up", {}};
    case GamepadAxis::Count:
      break;
  }
  return {"input.none", {}};
}

}  // namespace

BindingText TextOf(const Binding& b) {
  // Catches KeyCode::None and the Count values before the helpers see them; a default-constructed
  // Binding therefore reads as "input.none".
  if (!b.valid()) return {"input.none", {}};
  switch (b.kind) {
    case Binding::Kind::Key:
      return KeyText(b.key);
    case Binding::Kind::PadButton:
      return ButtonText(b.button);
    case Binding::Kind::PadAxis:
      return AxisText(b.axis, b.direction);
  }
  return {"input.none", {}};
}

// Returns finished text, so a name kept across a language change has to be asked for again.
std::string ShownName(const Binding& b) {
  const BindingText t = TextOf(b);
  return Texts::FormatArgs(t.key, t.args);
}

std::vector<std::string> AllBindingTextKeys() {
  // Signs and labels such as "LB" are missing here on purpose: they are arguments, not keys, and
  // need no entry in the tables.
  std::vector<std::string> keys = {std::string(kPrinted), std::string(kPadButton), std::string(kKeypad), "input.none"};
  for (const Word& w : kKeyWords) keys.emplace_back(w.textKey);
  for (const char* k :
       {"input.pad.back", "input.pad.guide", "input.pad.start", "input.pad.dpad_up", "input.pad.dpad_down",
        "input.pad.dpad_left", "input.pad.dpad_right", "input.pad.left_stick_right", "input.pad.left_stick_left",
        "input.pad.left_stick_down", "input.pad.left_stick_up", "input.pad.right_stick_right",
        "input.pad.right_stick_left", "input.pad.right_stick_down", "input.pad.right_stick_up"}) {
    keys.emplace_back(k);
  }
  return keys;
}
