#include "engine/core/key_code.h"

#include <array>
#include <cstddef>

namespace engine {
namespace {

constexpr std::size_t kKeyCount = static_cast<std::size_t>(KeyCode::Count);

// Indexed by KeyCode; kept in enum order so name lookup is a single array read.
constexpr std::array<const char*, kKeyCount> kNames = {
    "None",
    "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
    "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "Left", "Right", "Up", "Down",
    "Space", "Return", "Escape", "Tab", "Backspace",
    "LeftShift", "RightShift", "LeftCtrl",
    "F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
    "RightCtrl", "LeftAlt", "RightAlt",
    "Comma", "Period", "Slash", "Semicolon", "Quote", "LeftBracket", "RightBracket", "Minus", "Equals",
    "Backslash", "Backquote",
    "Insert", "Delete", "Home", "End", "PageUp", "PageDown",
    "Keypad0", "Keypad1", "Keypad2", "Keypad3", "Keypad4", "Keypad5", "Keypad6", "Keypad7", "Keypad8", "Keypad9",
};

// A name missing from the table would shift every later key by one.
static_assert(kNames.back() != nullptr, "kNames must name every KeyCode");

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace

KeyCode KeyFromName(std::string_view name) {
  // Start at 1: "None" is the answer for unknown names, not a name to type.
  for (std::size_t i = 1; i < kKeyCount; ++i) {
    if (EqualsIgnoreCase(name, kNames[i])) return static_cast<KeyCode>(i);
  }
  // What the key is labelled on most keyboards.
  if (EqualsIgnoreCase(name, "Enter")) return KeyCode::Return;
  return KeyCode::None;
}

const char* KeyName(KeyCode key) {
  const auto index = static_cast<std::size_t>(key);
  return index < kKeyCount ? kNames[index] : kNames[0];
}

}  // namespace engine
