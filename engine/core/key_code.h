#pragma once

#include <string_view>

namespace engine {

/// Keyboard keys the game and its input scripts know by name. Count is not a key:
/// it sizes per-key state tables.
enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M,
  N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Left, Right, Up, Down,
  Space, Return, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftCtrl,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  RightCtrl, LeftAlt, RightAlt,
  Comma, Period, Slash, Semicolon, Quote, LeftBracket, RightBracket, Minus, Equals, Backslash, Backquote,
  Insert, Delete, Home, End, PageUp, PageDown,
  Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
  Count,
};

/// Key for an SDL-style name ("A", "7", "Space", "LeftShift", "F11"), ignoring ASCII
/// case; "Enter" is also Return. KeyCode::None for a name it does not know.
KeyCode KeyFromName(std::string_view name);

/// The canonical name of `key` ("Space", "D", "0"); "None" for None and out-of-range values.
const char* KeyName(KeyCode key);

}  // namespace engine
