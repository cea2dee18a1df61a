#pragma once

#include <string>
#include <string_view>

// The services' keys in the game's preference store. Every write is flushed at once: the
// installation and user ids must survive a crash right after the login that made them.
class KXLocalStorage {
 public:
  static void setIntItem(std::string_view key, int value);
  static void setStringItem(std::string_view key, std::string_view value);
  static void setFloatItem(std::string_view key, float value);
  /// The stored value, or `defaultValue` when the key is absent.
  static int getIntItem(std::string_view key, int defaultValue);
  static std::string getStringItem(std::string_view key, std::string_view defaultValue);
  static float getFloatItem(std::string_view key, float defaultValue);
};
