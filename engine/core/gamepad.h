#pragma once

#include <string_view>

namespace engine {

/// Buttons of a game controller in SDL's standard layout: A is the bottom face button
/// (south), B the right one (east). Count is not a button: it sizes per-button tables.
enum class GamepadButton {
  A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
  DpadUp, DpadDown, DpadLeft, DpadRight, Count,
};

/// Axes of a game controller: sticks in [-1, 1] (x right, y down, as SDL reports them),
/// triggers in [0, 1]. Count is not an axis.
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// Button for a name ("A", "Start", "LeftShoulder", "DpadUp"), ignoring ASCII case; SDL's
/// own names ("leftshoulder", "dpup") are accepted too. Count for a name it does not know.
GamepadButton GamepadButtonFromName(std::string_view name);
/// The canonical name of `button`; "None" for Count and out-of-range values.
const char* GamepadButtonName(GamepadButton button);

/// Axis for a name ("LeftX", "RightTrigger"; SDL's "lefttrigger" too), ignoring ASCII case;
/// Count for a name it does not know.
GamepadAxis GamepadAxisFromName(std::string_view name);
/// The canonical name of `axis`; "None" for Count and out-of-range values.
const char* GamepadAxisName(GamepadAxis axis);

/// Triggers rest at 0 and only go one way; sticks centre on 0.
inline bool IsTrigger(GamepadAxis axis) { return axis == GamepadAxis::LeftTrigger || axis == GamepadAxis::RightTrigger; }

}  // namespace engine
