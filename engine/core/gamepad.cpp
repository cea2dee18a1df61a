/*
 * Maps gamepad buttons and axes to names and back through two constant tables whose row number is
 * the enum value. Lookup by name scans a table and turns the matching row into an enum value;
 * lookup by value indexes the table directly. Both depend on the rows staying in enum order.
 */
#include "engine/core/gamepad.h"

#include <array>
#include <cstddef>

namespace engine {
namespace {

constexpr std::size_t kButtonCount = static_cast<std::size_t>(GamepadButton::Count);
constexpr std::size_t kAxisCount = static_cast<std::size_t>(GamepadAxis::Count);

struct Names {
  const char* canonical;
  const char* sdl;  // SDL_GameControllerGetStringForButton / ForAxis
};

// Indexed by the enums, in their order.
constexpr std::array<Names, kButtonCount> kButtons = {{
    {"A", "a"},
    {"B", "b"},
    {"X", "x"},
    {"Y", "y"},
    {"Back", "back"},
    {"Guide", "guide"},
    {"Start", "start"},
    {"LeftStick", "leftstick"},
    {"RightStick", "rightstick"},
    {"LeftShoulder", "leftshoulder"},
    {"RightShoulder", "rightshoulder"},
    {"DpadUp", "dpup"},
    {"DpadDown", "dpdown"},
    {"DpadLeft", "dpleft"},
    {"DpadRight", "dpright"},
}};
constexpr std::array<Names, kAxisCount> kAxes = {{
    {"LeftX", "leftx"},
    {"LeftY", "lefty"},
    {"RightX", "rightx"},
    {"RightY", "righty"},
    {"LeftTrigger", "lefttrigger"},
    {"RightTrigger", "righttrigger"},
}};

// Rows left out would leave null entries at the end, so testing the last one catches a table that
// is too short. Swapped rows still compile, so order must be kept by hand.
static_assert(kButtons.back().canonical != nullptr, "kButtons must name every GamepadButton");
static_assert(kAxes.back().canonical != nullptr, "kAxes must name every GamepadAxis");

char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

// Tries both spellings of each row: "DPUP" matches the second name of row 11 and gives DpadUp.
// With no match it returns N, which equals Count because the tables are sized by it.
template <class E, std::size_t N>
E FromName(const std::array<Names, N>& table, std::string_view name) {
  for (std::size_t i = 0; i < N; ++i) {
    if (EqualsIgnoreCase(name, table[i].canonical) || EqualsIgnoreCase(name, table[i].sdl)) return static_cast<E>(i);
  }
  return static_cast<E>(N);
}

}  // namespace

GamepadButton GamepadButtonFromName(std::string_view name) { return FromName<GamepadButton>(kButtons, name); }

const char* GamepadButtonName(GamepadButton button) {
  // A negative value becomes a huge unsigned one, so the single upper bound check covers both
  // ends.
  const auto i = static_cast<std::size_t>(button);
  return i < kButtonCount ? kButtons[i].canonical : "None";
}

GamepadAxis GamepadAxisFromName(std::string_view name) { return FromName<GamepadAxis>(kAxes, name); }

const char* GamepadAxisName(GamepadAxis axis) {
  const auto i = static_cast<std::size_t>(axis);
  return i < kAxisCount ? kAxes[i].canonical : "None";
}

}  // namespace engine
