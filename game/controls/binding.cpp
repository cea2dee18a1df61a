/*
 * Builds, validates, compares, names and reads a single input binding. `kind` says which of the
 * other fields count, so most functions switch on it and ignore the rest. BindingName and
 * BindingFromName convert to and from the stored text. IsHeld, WasPressed and WasReleased read an
 * InputState and treat an axis like a button that is down from kAxisHeldAt on.
 */
#include "game/controls/binding.h"

#include "engine/core/input.h"

namespace {

constexpr std::string_view kKeyPrefix = "Key:";
constexpr std::string_view kPadPrefix = "Pad:";

// Folds only ASCII A-Z, so the result does not depend on the locale. The length check comes first
// to keep s[i] in range.
bool StartsWithIgnoreCase(std::string_view s, std::string_view prefix) {
  if (s.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(s[i]) != lower(prefix[i])) return false;
  }
  return true;
}

// How far an axis is pushed the binding's way: its value, flipped for the -1 direction.
float Push(const Binding& b, float value) { return value * static_cast<float>(b.direction); }

}  // namespace

Binding Binding::Key(engine::KeyCode k) {
  Binding b;
  b.kind = Kind::Key;
  b.key = k;
  return b;
}

Binding Binding::Pad(engine::GamepadButton button) {
  Binding b;
  b.kind = Kind::PadButton;
  b.button = button;
  return b;
}

Binding Binding::Axis(engine::GamepadAxis axis, int direction) {
  Binding b;
  b.kind = Kind::PadAxis;
  b.axis = axis;
  // Reduced to exactly -1 or 1, with 0 counting as 1: Push multiplies by it, so a larger number
  // would shift the point where the axis counts as held.
  b.direction = direction < 0 ? -1 : 1;
  return b;
}

bool Binding::valid() const {
  switch (kind) {
    case Kind::Key:
      // A default-constructed Binding stops here as invalid, since its key is None.
      return key != engine::KeyCode::None && key < engine::KeyCode::Count;
    case Kind::PadButton:
      return button < engine::GamepadButton::Count;
    case Kind::PadAxis:
      if (axis >= engine::GamepadAxis::Count) return false;
      return !engine::IsTrigger(axis) || direction > 0;
  }
  return false;
}

// Fields the kind does not use are left out, so two bindings of the same key are equal even if
// their directions differ.
bool operator==(const Binding& a, const Binding& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case Binding::Kind::Key:
      return a.key == b.key;
    case Binding::Kind::PadButton:
      return a.button == b.button;
    case Binding::Kind::PadAxis:
      return a.axis == b.axis && a.direction == b.direction;
  }
  return false;
}

std::string BindingName(const Binding& b) {
  switch (b.kind) {
    case Binding::Kind::Key:
      return std::string(kKeyPrefix) + engine::KeyName(b.key);
    case Binding::Kind::PadButton:
      return std::string(kPadPrefix) + engine::GamepadButtonName(b.button);
    case Binding::Kind::PadAxis: {
      std::string name = std::string(kPadPrefix) + engine::GamepadAxisName(b.axis);
      // A trigger has one way to go; a stick axis says which.
      if (!engine::IsTrigger(b.axis)) name += b.direction < 0 ? "-" : "+";
      return name;
    }
  }
  return {};
}

std::optional<Binding> BindingFromName(std::string_view name) {
  if (StartsWithIgnoreCase(name, kKeyPrefix)) {
    const engine::KeyCode key = engine::KeyFromName(name.substr(kKeyPrefix.size()));
    if (key == engine::KeyCode::None) return std::nullopt;
    return Binding::Key(key);
  }
  if (!StartsWithIgnoreCase(name, kPadPrefix)) return std::nullopt;
  std::string_view rest = name.substr(kPadPrefix.size());
  // Buttons are tried with the whole remainder, before a trailing sign is cut off for the axis
  // lookup.
  if (const engine::GamepadButton button = engine::GamepadButtonFromName(rest);
      button != engine::GamepadButton::Count) {
    return Binding::Pad(button);
  }
  int direction = 1;
  const bool hasSign = !rest.empty() && (rest.back() == '+' || rest.back() == '-');
  if (hasSign) {
    // "LeftX-" becomes direction -1 and the axis name "LeftX".
    direction = rest.back() == '-' ? -1 : 1;
    rest.remove_suffix(1);
  }
  const engine::GamepadAxis axis = engine::GamepadAxisFromName(rest);
  if (axis == engine::GamepadAxis::Count) return std::nullopt;
  // "Pad:LeftX" alone does not say which way; "Pad:RightTrigger+" is not how it is written.
  if (engine::IsTrigger(axis) == hasSign) return std::nullopt;
  return Binding::Axis(axis, direction);
}

bool IsHeld(const Binding& b, const engine::InputState& in) {
  switch (b.kind) {
    case Binding::Kind::Key:
      return in.GetKey(b.key);
    case Binding::Kind::PadButton:
      return in.GetPadButton(b.button);
    case Binding::Kind::PadAxis:
      return Push(b, in.GetPadAxis(b.axis)) >= kAxisHeldAt;
  }
  return false;
}

bool WasPressed(const Binding& b, const engine::InputState& in) {
  switch (b.kind) {
    case Binding::Kind::Key:
      return in.GetKeyDown(b.key);
    case Binding::Kind::PadButton:
      return in.GetPadButtonDown(b.button);
    case Binding::Kind::PadAxis:
      // True only in the frame the push crosses the threshold: 0.4 then 0.6 is a press, 0.6 then
      // 0.7 is not. For direction -1 a value of -0.6 is a push of 0.6.
      return Push(b, in.GetPadAxis(b.axis)) >= kAxisHeldAt && Push(b, in.GetPadAxisLastFrame(b.axis)) < kAxisHeldAt;
  }
  return false;
}

bool WasReleased(const Binding& b, const engine::InputState& in) {
  switch (b.kind) {
    case Binding::Kind::Key:
      return in.GetKeyUp(b.key);
    case Binding::Kind::PadButton:
      return in.GetPadButtonUp(b.button);
    case Binding::Kind::PadAxis:
      // The mirror of WasPressed. Exactly 0.5 is held in both, so one frame cannot be a press and
      // a release at once.
      return Push(b, in.GetPadAxis(b.axis)) < kAxisHeldAt && Push(b, in.GetPadAxisLastFrame(b.axis)) >= kAxisHeldAt;
  }
  return false;
}
