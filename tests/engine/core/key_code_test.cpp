/*
 * Checks the mapping between KeyCode values and their text names in both directions. Lookup by
 * name ignores case and accepts "Enter" as a second spelling of Return, but otherwise wants the
 * whole name. Bad input gives KeyCode::None or the text "None" instead of failing.
 */
#include "engine/core/key_code.h"

#include <gtest/gtest.h>

#include <string>

namespace engine {
namespace {

// Two keys that shared one name would fail here as well, since the lookup can return only one of
// them.
TEST(KeyCodeTest, EveryKeyNameReadsBackAsItsKey) {
  // Also catches a name table that has slipped out of step with the enum.
  for (int i = 1; i < static_cast<int>(KeyCode::Count); ++i) {
    const auto key = static_cast<KeyCode>(i);
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
}

TEST(KeyCodeTest, NamesMatchTheKeysTheScriptsUse) {
  struct Case {
    const char* name;
    KeyCode key;
  };
  const Case cases[] = {
      {"A", KeyCode::A},           {"Z", KeyCode::Z},         {"0", KeyCode::Digit0},
      {"9", KeyCode::Digit9},      {"Space", KeyCode::Space}, {"LeftShift", KeyCode::LeftShift},
      {"Escape", KeyCode::Escape}, {"Left", KeyCode::Left},   {"Down", KeyCode::Down},
      {"Return", KeyCode::Return}, {"F1", KeyCode::F1},       {"F11", KeyCode::F11},
      {"F12", KeyCode::F12},       {"LeftCtrl", KeyCode::LeftCtrl}, {"Backspace", KeyCode::Backspace},
      {"d", KeyCode::D},           {"space", KeyCode::Space}, {"LEFTSHIFT", KeyCode::LeftShift},
      {"Enter", KeyCode::Return},  {"enter", KeyCode::Return}, {"Keypad0", KeyCode::Keypad0},
      {"RightCtrl", KeyCode::RightCtrl}, {"PageDown", KeyCode::PageDown},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyFromName(c.name), c.key) << c.name;
}

TEST(KeyCodeTest, UnknownNamesGiveNone) {
  // These sit close to valid names: a prefix, a trailing space, an inner space, a doubled letter,
  // two digits, and a character outside ASCII.
  for (const char* name : {"", "None", "F13", "F0", "Left Shift", "AA", "Spac", "Space ", "10", "é"}) {
    EXPECT_EQ(KeyFromName(name), KeyCode::None) << '"' << name << '"';
  }
}

TEST(KeyCodeTest, EnterIsAnotherNameForReturnNotAKeyOfItsOwn) {
  // Going from name to key and back yields the main spelling, so an alias is not preserved.
  EXPECT_STREQ(KeyName(KeyFromName("Enter")), "Return");
}

TEST(KeyCodeTest, OutOfRangeKeyIsNamedNone) {
  EXPECT_STREQ(KeyName(KeyCode::None), "None");
  EXPECT_STREQ(KeyName(KeyCode::Count), "None");
  // The cast gives a value below the enum's range, which a check for the upper end alone would
  // miss.
  EXPECT_STREQ(KeyName(static_cast<KeyCode>(-1)), "None");
}

}  // namespace
}  // namespace engine
