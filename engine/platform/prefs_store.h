#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// The kinds of value a preference can hold.
enum class PrefType { Int, Float, String };

/// "int", "float" or "string": the names stored in the file's type column.
const char* PrefTypeName(PrefType type);

/// One preference as text, for listings such as --print-prefs.
struct PrefEntry {
  std::string key;
  PrefType type = PrefType::Int;
  /// Ints in decimal, floats in the shortest form that reads back to the same float,
  /// strings as stored.
  std::string value;
};

/// Player preferences (settings, progress, best times) kept in a small SQLite file.
///
/// Reads come from a copy held in memory; every Set/Delete is committed to the file
/// before it returns, so a crash or kill of the game keeps it. Opening never fails:
/// a damaged file is moved aside and the store starts empty, and when no file can be
/// used at all the store lives in memory for the session.
class PrefsStore final {
 public:
  /// Opens (or creates, with its parent folders) the store at `path`.
  static std::shared_ptr<PrefsStore> Open(const std::string& path);
  /// A store that is never written anywhere.
  static std::shared_ptr<PrefsStore> CreateInMemory();

  ~PrefsStore();
  PrefsStore(const PrefsStore&) = delete;
  PrefsStore& operator=(const PrefsStore&) = delete;

  /// The value of `key`, or `defaultValue` when it is missing or holds another type.
  int GetInt(std::string_view key, int defaultValue = 0) const;
  float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
  std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

  /// Stores `value` under `key`, replacing whatever value and type it had.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);
  void SetString(std::string_view key, std::string_view value);

  /// True when `key` holds a value of any type.
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Folds the write-ahead log into the main file and syncs it to disk, making every
  /// earlier write survive a power cut too. False for an in-memory store, and false
  /// (logged) when the flush failed.
  bool Save();

  /// Every preference sorted by key (byte order of the UTF-8 text).
  std::vector<PrefEntry> Entries() const;

  /// The backing file; empty for an in-memory store.
  const std::string& Path() const { return path_; }
  /// False when nothing reaches disk (in-memory, or opening the file failed).
  bool IsPersistent() const { return db_ != nullptr; }

 private:
  using Value = std::variant<int, float, std::string>;
  enum class OpenOutcome {
    Ok,
    // The file itself is the trouble (garbage, truncated, foreign schema, unreadable):
    // setting it aside and starting over is the cure.
    Damaged,
    // Something outside the file (another process holding a lock, no memory): the file
    // may be fine, so it must not be touched.
    Unavailable,
  };

  PrefsStore() = default;
  // These return SQLite result codes and describe a failure in `problem`.
  OpenOutcome OpenFile(const std::string& path, std::string& problem);
  int Configure(std::string& problem);
  int Validate(std::string& problem);
  int LoadAll(std::string& problem);
  int Prepare(std::string& problem);
  void CloseFile();
  void Put(std::string_view key, Value value);
  bool RunWrite(sqlite3_stmt* stmt, std::string_view what, std::string_view key);

  mutable std::mutex mutex_;
  std::map<std::string, Value, std::less<>> values_;
  std::string path_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  sqlite3_stmt* deleteAll_ = nullptr;
  // Set while writes fail, so the error is logged once rather than on every write.
  bool writeFailing_ = false;
};

/// $XDG_DATA_HOME/rampline/prefs.sqlite3, else ~/.local/share/rampline/prefs.sqlite3;
/// empty when no home folder can be found.
std::string DefaultPrefsPath();

}  // namespace engine
