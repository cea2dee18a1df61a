#include "engine/platform/prefs_store.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <limits>
#include <set>
#include <system_error>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " type TEXT NOT NULL,"
    " value"
    ") WITHOUT ROWID";

std::string ErrorText(sqlite3* db, int rc) {
  return db ? fmt::format("{} (code {})", sqlite3_errmsg(db), rc) : fmt::format("{} (code {})", sqlite3_errstr(rc), rc);
}

bool LeavesFileAlone(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED || primary == SQLITE_NOMEM;
}

// Why the OS will not let `path` be written, in its words, for the player's log; empty
// when it would.
std::string WhyReadOnly(const std::string& path) {
  // The effective ids, as the open itself used: root may write a file without write bits.
  auto refusal = [](const std::string& name) -> std::string {
    if (faccessat(AT_FDCWD, name.c_str(), W_OK, AT_EACCESS) == 0) return {};
    return std::error_code(errno, std::generic_category()).message();
  };
  const fs::path parent = fs::path(path).parent_path();
  const std::string file = refusal(path);
  const std::string folder = refusal(parent.empty() ? std::string(".") : parent.string());
  if (!file.empty() && !folder.empty()) return fmt::format("the file cannot be written: {}; nor can its folder", file);
  if (!file.empty()) return fmt::format("the file cannot be written: {}", file);
  if (!folder.empty()) {
    return fmt::format("its folder cannot be written ({}), so the -wal and -shm files beside it cannot be made",
                       folder);
  }
  return {};
}

// A URI naming `path` that SQLite reads as a file nobody changes: no locks are taken and
// nothing is made beside it, so the -wal file is not read either.
std::string ImmutableUri(const std::string& path) {
  std::string uri = "file:";
  for (const unsigned char c : path) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/' ||
                       c == '-' || c == '.' || c == '_' || c == '~';
    uri += plain ? std::string(1, static_cast<char>(c)) : fmt::format("%{:02X}", c);
  }
  return uri + "?immutable=1";
}

// Runs a statement that needs no parameters and whose rows we do not read.
int Exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Same bits, not just same value: -0.0 must replace 0.0 and NaN must not count as changed
// from itself.
bool SameFloat(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

// Picks `<file>.corrupt-<unix time>` and a numbered variant if a damaged copy from the
// same second is already there, so an earlier copy is never overwritten.
std::string AsideName(const std::string& path) {
  const std::string base = fmt::format("{}.corrupt-{}", path, static_cast<long long>(std::time(nullptr)));
  std::string candidate = base;
  std::error_code ec;
  for (int n = 2; fs::exists(fs::symlink_status(candidate, ec)); ++n) candidate = fmt::format("{}-{}", base, n);
  return candidate;
}

// Moves the damaged file out of the way together with any write-ahead log. SQLite folds
// a log it can read into the main file when our failed open closes, so one is only
// left when the file could not be read at all; left behind, it would be replayed into
// the fresh file on the next open.
bool MoveAside(const std::string& path, std::string& aside, std::string& problem) {
  aside = AsideName(path);
  std::error_code ec;
  fs::rename(path, aside, ec);
  if (ec) {
    problem = ec.message();
    return false;
  }
  for (const char* suffix : {"-wal", "-journal"}) {
    const std::string side = path + suffix;
    if (!fs::exists(fs::symlink_status(side, ec))) continue;
    fs::rename(side, aside + suffix, ec);
    if (ec) fs::remove(side, ec);
  }
  // The shared-memory index only mirrors the log and is rebuilt on demand.
  fs::remove(path + "-shm", ec);
  return true;
}

}  // namespace

const char* PrefTypeName(PrefType type) {
  switch (type) {
    case PrefType::Int: return "int";
    case PrefType::Float: return "float";
    case PrefType::String: return "string";
  }
  return "?";
}

std::shared_ptr<PrefsStore> PrefsStore::CreateInMemory() { return std::shared_ptr<PrefsStore>(new PrefsStore); }

std::shared_ptr<PrefsStore> PrefsStore::Open(const std::string& path) {
  std::shared_ptr<PrefsStore> store(new PrefsStore);
  if (path.empty()) {
    Log::Error("prefs: no folder to keep preferences in; settings will not be saved this session");
    return store;
  }

  std::error_code ec;
  const fs::path parent = fs::path(path).parent_path();
  if (!parent.empty()) fs::create_directories(parent, ec);
  if (ec) {
    Log::Errorf("prefs: cannot create folder {} ({}); settings will not be saved this session", parent.string(),
                ec.message());
    return store;
  }

  std::string problem;
  bool readable = false;
  const OpenOutcome first = store->OpenFile(path, problem, &readable);
  if (first == OpenOutcome::Ok) return store;

  OpenOutcome outcome = first;
  // A sound file that cannot be written (or not now) still holds the player's progress:
  // shown read-only, never moved aside.
  if (first == OpenOutcome::ReadOnly || (first == OpenOutcome::Unavailable && readable)) {
    const bool fileIsReadOnly = first == OpenOutcome::ReadOnly;
    std::string readProblem;
    std::string note;
    outcome = store->ReadFile(path, fileIsReadOnly, readProblem, note);
    if (outcome == OpenOutcome::Ok) {
      store->path_ = path;
      store->readOnly_ = true;
      if (fileIsReadOnly) {
        store->readOnlyReason_ = WhyReadOnly(path);
        if (store->readOnlyReason_.empty()) store->readOnlyReason_ = problem;
        Log::Warningf("prefs: {} is read-only ({}){}; showing the progress it holds, but changes made this session "
                      "will not be saved",
                      path, store->readOnlyReason_, note);
      } else {
        // Switching to writing once the lock is gone would need every change of the session
        // merged with what the other program wrote meanwhile; read-only for the whole
        // session is the honest answer.
        store->readOnlyReason_ = fmt::format("another program held it locked: {}", problem);
        Log::Warningf("prefs: {} is locked by another program ({}); showing the progress it holds read-only for the "
                      "whole session: changes made this session will not be saved, even after the lock is released",
                      path, problem);
      }
      return store;
    }
    if (outcome == OpenOutcome::Damaged || problem.empty()) problem = readProblem;
  }

  const auto status = fs::status(path, ec);
  if (outcome != OpenOutcome::Damaged || !fs::is_regular_file(status)) {
    Log::Errorf("prefs: cannot open {}: {}; settings will not be saved this session", path, problem);
    return store;
  }

  std::string aside;
  std::string moveProblem;
  if (!MoveAside(path, aside, moveProblem)) {
    Log::Errorf("prefs: {} is unusable ({}) and cannot be moved aside ({}); settings will not be saved this session",
                path, problem, moveProblem);
    return store;
  }
  Log::Warningf("prefs: {} is unusable ({}); moved it to {} and starting from defaults", path, problem, aside);

  if (store->OpenFile(path, problem) != OpenOutcome::Ok) {
    Log::Errorf("prefs: cannot create {}: {}; settings will not be saved this session", path, problem);
  }
  return store;
}

PrefsStore::~PrefsStore() { CloseFile(); }

void PrefsStore::CloseFile() {
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  sqlite3_finalize(deleteAll_);
  upsert_ = delete_ = deleteAll_ = nullptr;
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
  path_.clear();
}

PrefsStore::OpenOutcome PrefsStore::OpenFile(const std::string& path, std::string& problem, bool* readable) {
  values_.clear();
  if (readable) *readable = false;
  int rc = sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK && sqlite3_db_readonly(db_, "main") == 1) {
    // The OS refused to open it for writing and SQLite fell back to reading. Left before the
    // first statement: reading it this way would make -wal and -shm files beside it.
    problem = "SQLite could open it for reading only";
    CloseFile();
    return OpenOutcome::ReadOnly;
  }
  if (rc == SQLITE_OK) {
    // A second copy of the game (or --print-prefs) may briefly hold the lock.
    sqlite3_busy_timeout(db_, 2000);
    // Checked before anything is written, so a file that is not ours stays as it was.
    rc = Validate(problem);
    if (readable) *readable = rc == SQLITE_OK;
  } else {
    problem = ErrorText(db_, rc);
  }
  if (rc == SQLITE_OK) rc = Configure(problem);
  if (rc == SQLITE_OK) {
    rc = Exec(db_, kSchema);
    if (rc != SQLITE_OK) problem = ErrorText(db_, rc);
  }
  if (rc == SQLITE_OK) rc = LoadAll(problem);
  if (rc == SQLITE_OK) rc = Prepare(problem);
  if (rc != SQLITE_OK) {
    CloseFile();
    values_.clear();
    // The OS not letting us write says nothing about the contents. SQLite refusing on its
    // own, with the OS willing, does: the file forbids it (a format newer than ours).
    if ((rc & 0xff) == SQLITE_READONLY && !WhyReadOnly(path).empty()) return OpenOutcome::ReadOnly;
    return LeavesFileAlone(rc) ? OpenOutcome::Unavailable : OpenOutcome::Damaged;
  }
  path_ = path;
  return OpenOutcome::Ok;
}

PrefsStore::OpenOutcome PrefsStore::ReadFile(const std::string& path, bool fileIsReadOnly, std::string& problem,
                                             std::string& note) {
  const int locked = SQLITE_OPEN_READONLY;
  const int unlocked = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
  // Another program is using the file: read it under its locks, as one more reader.
  if (!fileIsReadOnly) return ReadWith(path, locked, problem);

  std::error_code ec;
  const auto logSize = fs::file_size(path + "-wal", ec);
  const bool logHasCommits = !ec && logSize > 0;
  const bool indexThere = fs::exists(fs::symlink_status(path + "-shm", ec));
  if (!logHasCommits) {
    // Everything is in the main file. Read without locks, because SQLite's usual way
    // leaves -wal and -shm files behind that belong to us, and the file's owner could not
    // write through them afterwards.
    const OpenOutcome outcome = ReadWith(ImmutableUri(path), unlocked, problem);
    if (outcome != OpenOutcome::Damaged) return outcome;
    // A writer we cannot see may have been half-way through: only a reading under the
    // locks may condemn the file.
    return ReadWith(path, locked, problem);
  }
  // Commits wait in the log: the usual way reads them, through the index beside it.
  if (indexThere && ReadWith(path, locked, problem) == OpenOutcome::Ok) return OpenOutcome::Ok;
  // No index, and making one is not ours to do: the main file alone is what can be read.
  // It may be mid-checkpoint and look damaged without the log, so it is never condemned.
  if (ReadWith(ImmutableUri(path), unlocked, problem) != OpenOutcome::Ok) return OpenOutcome::Unavailable;
  note = "; its write-ahead log cannot be read, so the latest changes may be missing";
  return OpenOutcome::Ok;
}

PrefsStore::OpenOutcome PrefsStore::ReadWith(const std::string& name, int flags, std::string& problem) {
  values_.clear();
  bool hasTable = false;
  int rc = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_busy_timeout(db_, 2000);
    rc = Validate(problem, &hasTable);
  } else {
    problem = ErrorText(db_, rc);
  }
  // A database without our table is an empty store that nobody may give the table now.
  if (rc == SQLITE_OK && hasTable) rc = LoadAll(problem);
  // Everything is in memory now; an open connection would only keep the file busy.
  CloseFile();
  if (rc == SQLITE_OK) return OpenOutcome::Ok;
  values_.clear();
  // This way of reading needs something it may not make or get (an index beside the file,
  // a lock): another way may still work, and the file is not to blame.
  const int primary = rc & 0xff;
  if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || LeavesFileAlone(rc)) {
    return OpenOutcome::Unavailable;
  }
  return OpenOutcome::Damaged;
}

int PrefsStore::Configure(std::string& problem) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA journal_mode=WAL", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const auto* mode = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    // Some network file systems cannot share the WAL index; the store still works in
    // the older journal mode, only with more syncing.
    if (!mode || std::string_view(mode) != "wal") {
      Log::Warningf("prefs: {} cannot use write-ahead logging (mode is {})", sqlite3_db_filename(db_, "main"),
                    mode ? mode : "unknown");
    }
    rc = SQLITE_OK;
  }
  if (rc != SQLITE_OK) problem = ErrorText(db_, rc);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) return rc;

  // NORMAL, not FULL: in WAL mode each commit is handed to the OS before the call
  // returns, so it survives the game being killed or crashing; only a power cut or OS
  // crash can lose the last commits, and it never corrupts the file. FULL would fsync
  // on every setting change, which costs milliseconds on the slow SD cards and laptop
  // disks the game runs on. Save() is the fsync point for callers that need more.
  rc = Exec(db_, "PRAGMA synchronous=NORMAL");
  if (rc != SQLITE_OK) problem = ErrorText(db_, rc);
  return rc;
}

int PrefsStore::Validate(std::string& problem, bool* hasTable) {
  // The first statement is where SQLite actually reads the header, so this is also
  // where a file of garbage is noticed.
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &stmt, nullptr);
  if (rc == SQLITE_OK) rc = sqlite3_step(stmt);
  if (rc == SQLITE_ROW) {
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (verdict && std::string_view(verdict) == "ok") {
      rc = SQLITE_OK;
    } else {
      // The full report lists every bad page; its first line is enough for the log.
      const std::string_view report = verdict ? verdict : "no verdict";
      problem = fmt::format("integrity check failed: {}", report.substr(0, report.find('\n')));
      rc = SQLITE_CORRUPT;
    }
  } else {
    problem = ErrorText(db_, rc);
  }
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) return rc;

  std::set<std::string> tables;
  rc = sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite_%'",
                          -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    tables.insert(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0)));
    rc = SQLITE_OK;
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  if (rc != SQLITE_OK) problem = ErrorText(db_, rc);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) return rc;

  if (hasTable) *hasTable = tables.contains("prefs");
  if (!tables.contains("prefs")) {
    // Someone else's database: better set aside than mixed with our table. An empty
    // one is a new file and gets the table after the journal is set up.
    if (tables.empty()) return SQLITE_OK;
    problem = fmt::format("not a preferences file (it has table {})", *tables.begin());
    return SQLITE_NOTADB;
  }

  std::set<std::string> columns;
  bool keyIsPrimary = false;
  rc = sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('prefs')", -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    const std::string name = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    if (name == "key" && sqlite3_column_int(stmt, 1) == 1) keyIsPrimary = true;
    columns.insert(name);
    rc = SQLITE_OK;
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  if (rc != SQLITE_OK) problem = ErrorText(db_, rc);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) return rc;

  if (columns != std::set<std::string>{"key", "type", "value"} || !keyIsPrimary) {
    problem = "its prefs table has the wrong columns";
    return SQLITE_NOTADB;
  }
  return SQLITE_OK;
}

int PrefsStore::LoadAll(std::string& problem) {
  sqlite3_stmt* stmt = nullptr;
  int rc = sqlite3_prepare_v2(db_, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(stmt)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    // Writes and deletes go by text key; a number, blob or null key another tool wrote
    // would shadow the game's own row and come back after every delete.
    if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) {
      Log::Warningf("prefs: ignoring a row of {}: its key is not text", sqlite3_db_filename(db_, "main"));
      continue;
    }
    const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    const auto* typeText = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
    const std::string_view type = typeText ? typeText : "";
    const int storage = sqlite3_column_type(stmt, 2);

    // A row another tool wrote badly costs only that one setting, not the whole file.
    if (type == "int" && storage == SQLITE_INTEGER) {
      const sqlite3_int64 v = sqlite3_column_int64(stmt, 2);
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max()) {
        values_.emplace(std::move(key), static_cast<int>(v));
        continue;
      }
    } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
      values_.emplace(std::move(key), static_cast<float>(sqlite3_column_double(stmt, 2)));
      continue;
    } else if (type == "float" && storage == SQLITE_NULL) {
      // SQLite stores a bound NaN as NULL.
      values_.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
      continue;
    } else if (type == "string" && storage == SQLITE_TEXT) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
      values_.emplace(std::move(key), std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt, 2))));
      continue;
    }
    Log::Warningf("prefs: ignoring key '{}' in {}: its '{}' value cannot be read", key,
                  sqlite3_db_filename(db_, "main"), type);
  }
  if (rc == SQLITE_DONE) rc = SQLITE_OK;
  if (rc != SQLITE_OK) problem = ErrorText(db_, rc);
  sqlite3_finalize(stmt);
  if (rc != SQLITE_OK) values_.clear();
  return rc;
}

int PrefsStore::Prepare(std::string& problem) {
  int rc = sqlite3_prepare_v3(db_, "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)", -1,
                              SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs WHERE key = ?1", -1, SQLITE_PREPARE_PERSISTENT, &delete_,
                            nullptr);
  }
  if (rc == SQLITE_OK) {
    rc = sqlite3_prepare_v3(db_, "DELETE FROM prefs", -1, SQLITE_PREPARE_PERSISTENT, &deleteAll_, nullptr);
  }
  if (rc != SQLITE_OK) problem = ErrorText(db_, rc);
  return rc;
}

bool PrefsStore::RunWrite(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
  const int rc = sqlite3_step(stmt);
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  if (rc == SQLITE_DONE) {
    if (writeFailing_) Log::Infof("prefs: writing to {} works again", path_);
    writeFailing_ = false;
    return true;
  }
  // Logged once per run of failures: a full disk must not flood the log every frame.
  if (!writeFailing_) {
    Log::Errorf("prefs: could not {} '{}' in {}: {}; the value is kept for this session only", what, key, path_,
                ErrorText(db_, rc));
  }
  writeFailing_ = true;
  return false;
}

void PrefsStore::Put(std::string_view key, Value value) {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it != values_.end()) {
    const bool same = it->second.index() == value.index() &&
                      (std::holds_alternative<float>(value)
                           ? SameFloat(std::get<float>(it->second), std::get<float>(value))
                           : it->second == value);
    // Game code often sets a value every frame; unchanged values need no disk write,
    // unless an earlier write failed and this is the chance to retry.
    if (same && !writeFailing_) return;
    it->second = std::move(value);
  } else {
    it = values_.emplace(std::string(key), std::move(value)).first;
  }
  if (!db_) return;

  BindUpsert(key, it->second);
  RunWrite(upsert_, "save", key);
}

int PrefsStore::GetInt(std::string_view key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* v = std::get_if<int>(&it->second);
  return v ? *v : defaultValue;
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v ? *v : defaultValue;
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) const {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

void PrefsStore::BindUpsert(std::string_view key, const Value& v) {
  sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  if (const int* i = std::get_if<int>(&v)) {
    sqlite3_bind_text(upsert_, 2, "int", -1, SQLITE_STATIC);
    sqlite3_bind_int(upsert_, 3, *i);
  } else if (const float* f = std::get_if<float>(&v)) {
    sqlite3_bind_text(upsert_, 2, "float", -1, SQLITE_STATIC);
    sqlite3_bind_double(upsert_, 3, *f);
  } else {
    const auto& s = std::get<std::string>(v);
    sqlite3_bind_text(upsert_, 2, "string", -1, SQLITE_STATIC);
    sqlite3_bind_text(upsert_, 3, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
}

bool PrefsStore::Commit(const std::vector<PrefWrite>& writes) {
  std::lock_guard lock(mutex_);
  if (db_) {
    // IMMEDIATE takes the write lock up front, so a busy file fails here, before any row.
    int rc = Exec(db_, "BEGIN IMMEDIATE");
    std::string_view failedKey;
    for (size_t i = 0; rc == SQLITE_OK && i < writes.size(); ++i) {
      BindUpsert(writes[i].key, writes[i].value);
      rc = sqlite3_step(upsert_);
      sqlite3_reset(upsert_);
      sqlite3_clear_bindings(upsert_);
      if (rc == SQLITE_DONE) {
        rc = SQLITE_OK;
      } else {
        failedKey = writes[i].key;
      }
    }
    if (rc == SQLITE_OK) rc = Exec(db_, "COMMIT");
    if (rc != SQLITE_OK) {
      const std::string problem = ErrorText(db_, rc);
      // After a failed COMMIT SQLite may already have rolled back; a second one is harmless.
      Exec(db_, "ROLLBACK");
      const std::string where = failedKey.empty() ? std::string() : fmt::format(" (stopped at '{}')", failedKey);
      Log::Errorf("prefs: could not save {} values together{} in {}: {}; none of them was changed", writes.size(),
                  where, path_, problem);
      return false;
    }
  }
  for (const PrefWrite& w : writes) values_.insert_or_assign(w.key, w.value);
  return true;
}

void PrefsStore::SetInt(std::string_view key, int value) { Put(key, value); }
void PrefsStore::SetFloat(std::string_view key, float value) { Put(key, value); }
void PrefsStore::SetString(std::string_view key, std::string_view value) { Put(key, std::string(value)); }

bool PrefsStore::HasKey(std::string_view key) const {
  std::lock_guard lock(mutex_);
  return values_.find(key) != values_.end();
}

void PrefsStore::DeleteKey(std::string_view key) {
  std::lock_guard lock(mutex_);
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  if (!db_) return;
  sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
  RunWrite(delete_, "delete", key);
}

void PrefsStore::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  if (!db_) return;
  RunWrite(deleteAll_, "delete", "*");
}

bool PrefsStore::Save() {
  std::lock_guard lock(mutex_);
  if (readOnly_) {
    // The game saves at several points of a run; the player needs to read why only once.
    if (!saveRefusalLogged_) {
      Log::Warningf("prefs: not saved: {} is open read-only this session ({}); changes are kept in memory only",
                    path_, readOnlyReason_);
    }
    saveRefusalLogged_ = true;
    return false;
  }
  if (!db_) return false;
  // TRUNCATE also empties the log file, so a later power cut has nothing to replay.
  const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Log::Errorf("prefs: could not flush {}: {}", path_, ErrorText(db_, rc));
    return false;
  }
  return true;
}

std::vector<PrefEntry> PrefsStore::Entries() const {
  std::lock_guard lock(mutex_);
  std::vector<PrefEntry> entries;
  entries.reserve(values_.size());
  for (const auto& [key, value] : values_) {
    PrefEntry& e = entries.emplace_back();
    e.key = key;
    if (const int* i = std::get_if<int>(&value)) {
      e.type = PrefType::Int;
      e.value = fmt::format("{}", *i);
    } else if (const float* f = std::get_if<float>(&value)) {
      e.type = PrefType::Float;
      // fmt prints the shortest text that parses back to this exact float (0.1f -> "0.1").
      e.value = fmt::format("{}", *f);
    } else {
      e.type = PrefType::String;
      e.value = std::get<std::string>(value);
    }
  }
  return entries;
}

std::string DefaultPrefsPath() {
  // The XDG rules say a relative XDG_DATA_HOME is invalid and must be ignored.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return (fs::path(xdg) / "rampline" / "prefs.sqlite3").string();

  std::string home;
  if (const char* h = std::getenv("HOME"); h && h[0] != '\0') {
    home = h;
  } else {
    // Started without HOME (some service managers): ask the user database instead.
    struct passwd entry {};
    struct passwd* found = nullptr;
    char buffer[4096];
    if (getpwuid_r(getuid(), &entry, buffer, sizeof buffer, &found) == 0 && found && found->pw_dir) {
      home = found->pw_dir;
    }
  }
  if (home.empty()) return {};
  return (fs::path(home) / ".local" / "share" / "rampline" / "prefs.sqlite3").string();
}

}  // namespace engine
