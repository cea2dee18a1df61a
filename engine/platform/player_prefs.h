#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/prefs_store.h"

namespace engine {

/// Game-wide access to the player's preferences, so game code need not carry a store
/// around. Until the app binds its file with Use(), calls go to an in-memory store,
/// which keeps unit tests of game logic away from the disk.
class PlayerPrefs final {
 public:
  PlayerPrefs() = delete;

  /// Binds the store every later call uses; nullptr goes back to a fresh in-memory store.
  static void Use(std::shared_ptr<PrefsStore> store);
  /// The bound store (an in-memory one, created on first use, when none is bound).
  static std::shared_ptr<PrefsStore> Store();

  static int GetInt(std::string_view key, int defaultValue = 0) { return Store()->GetInt(key, defaultValue); }
  static float GetFloat(std::string_view key, float defaultValue = 0.0f) {
    return Store()->GetFloat(key, defaultValue);
  }
  static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
    return Store()->GetString(key, defaultValue);
  }
  static void SetInt(std::string_view key, int value) { Store()->SetInt(key, value); }
  static void SetFloat(std::string_view key, float value) { Store()->SetFloat(key, value); }
  static void SetString(std::string_view key, std::string_view value) { Store()->SetString(key, value); }
  /// See PrefsStore::Commit: all of `writes` or none.
  static bool Commit(const std::vector<PrefWrite>& writes) { return Store()->Commit(writes); }
  static bool HasKey(std::string_view key) { return Store()->HasKey(key); }
  static void DeleteKey(std::string_view key) { Store()->DeleteKey(key); }
  static void DeleteAll() { Store()->DeleteAll(); }
  /// See PrefsStore::Save.
  static bool Save() { return Store()->Save(); }
  /// See PrefsStore::IsReadOnly.
  static bool IsReadOnly() { return Store()->IsReadOnly(); }
  static std::vector<PrefEntry> Entries() { return Store()->Entries(); }
};

}  // namespace engine
