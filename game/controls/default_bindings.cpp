#include "game/controls/default_bindings.h"

using engine::GamepadAxis;
using engine::GamepadButton;
using engine::KeyCode;

std::vector<Binding> DefaultBindingsOf(Action action) {
  // Keyboard: the desktop keys the game always had, the arrows beside them. Pad: triggers
  // for the pedals, the left stick or the shoulders for the leans (forward is right / RB,
  // as the bike faces right), the south face button for the boost under the right thumb.
  switch (action) {
    case Action::Brake:
      return {Binding::Key(KeyCode::A), Binding::Key(KeyCode::Left), Binding::Axis(GamepadAxis::LeftTrigger)};
    case Action::Throttle:
      return {Binding::Key(KeyCode::D), Binding::Key(KeyCode::Right), Binding::Axis(GamepadAxis::RightTrigger)};
    case Action::Boost:
      return {Binding::Key(KeyCode::LeftShift), Binding::Pad(GamepadButton::A)};
    case Action::LeanForward:
      return {Binding::Key(KeyCode::W), Binding::Key(KeyCode::Up), Binding::Axis(GamepadAxis::LeftX, +1),
              Binding::Pad(GamepadButton::RightShoulder)};
    case Action::LeanBack:
      return {Binding::Key(KeyCode::S), Binding::Key(KeyCode::Down), Binding::Axis(GamepadAxis::LeftX, -1),
              Binding::Pad(GamepadButton::LeftShoulder)};
    case Action::Pause:
      return {Binding::Key(KeyCode::Escape), Binding::Pad(GamepadButton::Start)};
    case Action::Confirm:
      return {Binding::Key(KeyCode::Return), Binding::Key(KeyCode::Space), Binding::Pad(GamepadButton::A)};
    case Action::Back:
      return {Binding::Key(KeyCode::Escape), Binding::Key(KeyCode::Backspace), Binding::Pad(GamepadButton::B)};
    // Menus move with the arrows, the d-pad and the left stick (y grows downwards).
    case Action::MenuUp:
      return {Binding::Key(KeyCode::Up), Binding::Pad(GamepadButton::DpadUp), Binding::Axis(GamepadAxis::LeftY, -1)};
    case Action::MenuDown:
      return {Binding::Key(KeyCode::Down), Binding::Pad(GamepadButton::DpadDown),
              Binding::Axis(GamepadAxis::LeftY, +1)};
    case Action::MenuLeft:
      return {Binding::Key(KeyCode::Left), Binding::Pad(GamepadButton::DpadLeft),
              Binding::Axis(GamepadAxis::LeftX, -1)};
    case Action::MenuRight:
      return {Binding::Key(KeyCode::Right), Binding::Pad(GamepadButton::DpadRight),
              Binding::Axis(GamepadAxis::LeftX, +1)};
    case Action::Count:
      break;
  }
  return {};
}
