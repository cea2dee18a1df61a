#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/gamepad.h"
#include "engine/core/key_code.h"

namespace engine {
class InputState;
}

// One physical input an action can be bound to: a key, a pad button, or one direction of
// a pad axis (a trigger pressed in, a stick pushed one way).
struct Binding {
  enum class Kind { Key, PadButton, PadAxis };
  Kind kind = Kind::Key;
  engine::KeyCode key = engine::KeyCode::None;
  engine::GamepadButton button = engine::GamepadButton::Count;
  engine::GamepadAxis axis = engine::GamepadAxis::Count;
  // PadAxis: +1 is right or down on a stick and in on a trigger, -1 the other way.
  int direction = 1;

  static Binding Key(engine::KeyCode k);
  static Binding Pad(engine::GamepadButton b);
  static Binding Axis(engine::GamepadAxis a, int direction = 1);

  // Names a real input (a trigger only pulls one way).
  bool valid() const;
  bool onPad() const { return kind != Kind::Key; }

  friend bool operator==(const Binding& a, const Binding& b);
};

// A stick or trigger counts as held past this much of its travel, dead zone taken out.
inline constexpr float kAxisHeldAt = 0.5f;

// "Key:LeftShift", "Pad:A", "Pad:RightTrigger", "Pad:LeftX+", "Pad:LeftX-": what the
// preference store keeps, and what the controls page can look up in the text table.
std::string BindingName(const Binding& b);
// The binding a name stands for (as BindingName writes it, any ASCII case); nullopt for
// anything else.
std::optional<Binding> BindingFromName(std::string_view name);

// This frame's state of the input behind `b`.
bool IsHeld(const Binding& b, const engine::InputState& in);
bool WasPressed(const Binding& b, const engine::InputState& in);
bool WasReleased(const Binding& b, const engine::InputState& in);
