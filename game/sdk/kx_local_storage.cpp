/*
 * Passes typed values to and from PlayerPrefs under the caller's key, unchanged. Setters save
 * straight after the write; getters ask HasKey first, so an absent key gives the caller's default.
 */
#include "game/sdk/kx_local_storage.h"

#include "engine/platform/player_prefs.h"

using engine::PlayerPrefs;

void KXLocalStorage::setIntItem(std::string_view key, int value) {
  PlayerPrefs::SetInt(key, value);
  PlayerPrefs::Save();
}

void KXLocalStorage::setStringItem(std::string_view key, std::string_view value) {
  PlayerPrefs::SetString(key, value);
  PlayerPrefs::Save();
}

void KXLocalStorage::setFloatItem(std::string_view key, float value) {
  PlayerPrefs::SetFloat(key, value);
  PlayerPrefs::Save();
}

int KXLocalStorage::getIntItem(std::string_view key, int defaultValue) {
  return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetInt(key, defaultValue) : defaultValue;
}

// The default is copied into a new string, so the result does not depend on how long the caller's
// view lives.
std::string KXLocalStorage::getStringItem(std::string_view key, std::string_view defaultValue) {
  return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetString(key, defaultValue) : std::string(defaultValue);
}

float KXLocalStorage::getFloatItem(std::string_view key, float defaultValue) {
  return PlayerPrefs::HasKey(key) ? PlayerPrefs::GetFloat(key, defaultValue) : defaultValue;
}
