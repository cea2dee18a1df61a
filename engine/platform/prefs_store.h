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

/// One value of a PrefsStore::Commit.
struct PrefWrite {
  std::string key;
  std::variant<int, float, std::string> value;
};

/// Player preferences (settings, progress, best times) kept in a small SQLite file.
///
/// Reads come from a copy held in memory; every Set/Delete is committed to the file
/// before it returns, so a crash or kill of the game keeps it. Opening never fails:
/// a damaged file is moved aside and the store starts empty, and when no file can be
/// used at all the store lives in memory for the session.
///
/// A sound file that can only be read (read-only file, folder or disk, or locked by
/// another program for the whole open) is read once and then left alone: the store shows
/// its values, keeps this session's changes in memory only, and says so in the log.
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

  /// Stores every value of `writes` in one transaction of the file: whatever stops the
  /// game (a kill, a crash, a write the disk refuses) leaves the file with all of them or
  /// with none. The values read back change only once the commit went through. False,
  /// logged, when the file refused it: then nothing has changed, in memory or on disk. A
  /// store without a writable file keeps them for the session, like the Set calls.
  bool Commit(const std::vector<PrefWrite>& writes);

  /// True when `key` holds a value of any type.
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();

  /// Folds the write-ahead log into the main file and syncs it to disk, making every
  /// earlier write survive a power cut too. False for an in-memory store, false (logged)
  /// when the flush failed, and false for a read-only store (logged on the first call).
  bool Save();

  /// Every preference sorted by key (byte order of the UTF-8 text).
  std::vector<PrefEntry> Entries() const;

  /// The backing file; empty for an in-memory store.
  const std::string& Path() const { return path_; }
  /// False when nothing reaches disk (in-memory, read-only, or opening the file failed).
  bool IsPersistent() const { return db_ != nullptr; }
  /// True when the values came from a file that cannot be written this session (it, its
  /// folder or its disk is read-only, or another program held it locked): changes are
  /// kept in memory only. Path() names the file.
  bool IsReadOnly() const { return readOnly_; }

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
    // The file can be read but not written (its permissions, a read-only folder or disk):
    // it is fine as far as we know and is only read.
    ReadOnly,
  };

  PrefsStore() = default;
  // These return SQLite result codes and describe a failure in `problem`.
  // `readable` tells whether the file's contents passed the checks before a failure.
  OpenOutcome OpenFile(const std::string& path, std::string& problem, bool* readable = nullptr);
  // Loads the values without writing anything; `fileIsReadOnly` allows reading without
  // locks when that is the only way in. Adds to `note` what the values may lack.
  OpenOutcome ReadFile(const std::string& path, bool fileIsReadOnly, std::string& problem, std::string& note);
  OpenOutcome ReadWith(const std::string& name, int flags, std::string& problem);
  int Configure(std::string& problem);
  // `hasTable` tells whether the file has the prefs table yet.
  int Validate(std::string& problem, bool* hasTable = nullptr);
  int LoadAll(std::string& problem);
  int Prepare(std::string& problem);
  void CloseFile();
  void Put(std::string_view key, Value value);
  void BindUpsert(std::string_view key, const Value& value);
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
  bool readOnly_ = false;
  // Why a read-only store cannot write, for the refusal Save() logs once.
  std::string readOnlyReason_;
  bool saveRefusalLogged_ = false;
};

/// $XDG_DATA_HOME/rampline/prefs.sqlite3, else ~/.local/share/rampline/prefs.sqlite3;
/// empty when no home folder can be found.
std::string DefaultPrefsPath();

}  // namespace engine
