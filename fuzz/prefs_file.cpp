// The preference store opening a file it did not write. The input describes a small SQLite
// file, built in a temporary folder, which PrefsStore::Open then reads:
//
//   line 1     the table: "prefs" (the store's own), "rowid" (the same as a rowid table),
//              "loose" (no column types, no NOT NULL), "columns" (a wrong column), "foreign"
//              (someone else's table), "empty" (no table), or "raw": the rest of the input
//              is the file itself
//   each line  key<TAB>type<TAB>value; the value is "i<integer>", "r<real>", "t<text>",
//              "b<bytes>" or "n" (null), anything else is text; a key starting with '=' is
//              tagged the same way; "%XX" stands for any byte
//
// What the file holds, read back with SQLite directly, decides what the store must give.
// Then every value is changed through the store, one key deleted and one added, and a
// second store on the same file must read exactly that.

#include "engine/platform/prefs_store.h"
#include "fuzz/fuzz_support.h"

#include <sqlite3.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <map>
#include <optional>
#include <variant>

namespace fs = std::filesystem;

namespace {

using Value = std::variant<int, float, std::string>;
using Prefs = std::map<std::string, Value>;

fs::path gDir;

std::string Decode(std::string_view s) {
  auto hex = [](char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size() && hex(s[i + 1]) >= 0 && hex(s[i + 2]) >= 0) {
      out += static_cast<char>(hex(s[i + 1]) * 16 + hex(s[i + 2]));
      i += 2;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Binds one tagged field of the input.
void Bind(sqlite3_stmt* stmt, int index, std::string_view field) {
  const char tag = field.empty() ? '\0' : field.front();
  const std::string rest = Decode(field.empty() ? field : field.substr(1));
  switch (tag) {
    case 'i': sqlite3_bind_int64(stmt, index, std::strtoll(rest.c_str(), nullptr, 10)); return;
    case 'r': sqlite3_bind_double(stmt, index, std::strtod(rest.c_str(), nullptr)); return;
    case 't': sqlite3_bind_text(stmt, index, rest.data(), static_cast<int>(rest.size()), SQLITE_TRANSIENT); return;
    case 'b': sqlite3_bind_blob(stmt, index, rest.data(), static_cast<int>(rest.size()), SQLITE_TRANSIENT); return;
    case 'n': sqlite3_bind_null(stmt, index); return;
    default: {
      const std::string all = Decode(field);
      sqlite3_bind_text(stmt, index, all.data(), static_cast<int>(all.size()), SQLITE_TRANSIENT);
    }
  }
}

std::vector<std::string_view> Split(std::string_view s, char at) {
  std::vector<std::string_view> out;
  size_t start = 0;
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || s[i] == at) {
      out.push_back(s.substr(start, i - start));
      start = i + 1;
    }
  }
  return out;
}

// Writes the file the input describes; false when its table is not one a store keeps.
bool BuildFile(const std::string& path, std::string_view input, bool& raw) {
  const size_t newline = input.find('\n');
  const std::string_view first = input.substr(0, newline);
  const std::string_view rest = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
  raw = first == "raw";
  if (raw) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::fwrite(rest.data(), 1, rest.size(), f);
    std::fclose(f);
    return false;
  }
  const char* schema = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
  bool ours = true;
  if (first == "rowid") schema = "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value)";
  if (first == "loose") schema = "CREATE TABLE prefs (key PRIMARY KEY, type, value)";
  if (first == "columns") schema = "CREATE TABLE prefs (key TEXT PRIMARY KEY, kind TEXT, value)", ours = false;
  if (first == "foreign") schema = "CREATE TABLE scores (key TEXT PRIMARY KEY, type TEXT, value)", ours = false;
  if (first == "empty") schema = nullptr;

  sqlite3* db = nullptr;
  FUZZ_CHECK(sqlite3_open(path.c_str(), &db) == SQLITE_OK, "cannot build the file");
  // Nothing here needs to survive a power cut; syncing every row would only slow the run.
  sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr);
  if (schema) {
    FUZZ_CHECK(sqlite3_exec(db, schema, nullptr, nullptr, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
    const std::string insert = first == "columns" ? "INSERT OR REPLACE INTO prefs VALUES (?1, ?2, ?3)"
                               : first == "foreign" ? "INSERT OR REPLACE INTO scores VALUES (?1, ?2, ?3)"
                                                    : "INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?1, ?2, ?3)";
    sqlite3_stmt* stmt = nullptr;
    FUZZ_CHECK(sqlite3_prepare_v2(db, insert.c_str(), -1, &stmt, nullptr) == SQLITE_OK, sqlite3_errmsg(db));
    int rows = 0;
    for (std::string_view line : Split(rest, '\n')) {
      if (line.empty() || ++rows > 64) continue;
      const std::vector<std::string_view> f = Split(line, '\t');
      if (f.size() != 3) continue;
      if (!f[0].empty() && f[0].front() == '=') {
        Bind(stmt, 1, f[0].substr(1));
      } else {
        const std::string key = Decode(f[0]);
        sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
      }
      const std::string type = Decode(f[1]);
      sqlite3_bind_text(stmt, 2, type.data(), static_cast<int>(type.size()), SQLITE_TRANSIENT);
      Bind(stmt, 3, f[2]);
      sqlite3_step(stmt);  // a row the table's constraints refuse is simply not there
      sqlite3_reset(stmt);
      sqlite3_clear_bindings(stmt);
    }
    sqlite3_finalize(stmt);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_close(db);
  return ours;
}

// The rows of a file of ours as the store's rules take them: a row whose key is not text,
// or whose type and stored value do not agree, is passed over; the first row of a key wins.
Prefs Expected(const std::string& path) {
  Prefs out;
  sqlite3* db = nullptr;
  FUZZ_CHECK(sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK, "cannot read the file");
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &stmt, nullptr) == SQLITE_OK) {
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      if (sqlite3_column_type(stmt, 0) != SQLITE_TEXT) continue;  // only text keys are preferences
      const auto* k = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      std::string key(k ? k : "", static_cast<size_t>(sqlite3_column_bytes(stmt, 0)));
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 1));
      const std::string_view type = t ? t : "";
      const int storage = sqlite3_column_type(stmt, 2);
      std::optional<Value> v;
      if (type == "int" && storage == SQLITE_INTEGER) {
        const sqlite3_int64 i = sqlite3_column_int64(stmt, 2);
        if (i >= std::numeric_limits<int>::min() && i <= std::numeric_limits<int>::max()) v = static_cast<int>(i);
      } else if (type == "float" && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
        v = static_cast<float>(sqlite3_column_double(stmt, 2));
      } else if (type == "float" && storage == SQLITE_NULL) {
        v = std::numeric_limits<float>::quiet_NaN();
      } else if (type == "string" && storage == SQLITE_TEXT) {
        const auto* s = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 2));
        v = std::string(s, static_cast<size_t>(sqlite3_column_bytes(stmt, 2)));
      }
      if (v) out.emplace(std::move(key), std::move(*v));
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

bool Same(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  if (const float* fa = std::get_if<float>(&a)) {
    const float fb = std::get<float>(b);
    return (std::isnan(*fa) && std::isnan(fb)) || std::bit_cast<std::uint32_t>(*fa) == std::bit_cast<std::uint32_t>(fb);
  }
  return a == b;
}

std::string Show(const Prefs& prefs) {
  std::string out;
  for (const auto& [k, v] : prefs) {
    out += fuzz::Shown(k) + " = ";
    if (const int* i = std::get_if<int>(&v)) out += fmt::format("int {}\n", *i);
    if (const float* f = std::get_if<float>(&v)) out += fmt::format("float {}\n", *f);
    if (const auto* s = std::get_if<std::string>(&v)) out += "string " + fuzz::Shown(*s) + "\n";
  }
  return out;
}

// The store against what it should hold, through the listing and through every getter.
void CheckStore(const engine::PrefsStore& store, const Prefs& want, const std::string& shown) {
  const std::vector<engine::PrefEntry> entries = store.Entries();
  FUZZ_CHECK(entries.size() == want.size(), "the store holds " + std::to_string(entries.size()) + " keys, the file\n" +
                                                Show(want) + shown);
  auto it = want.begin();
  for (const engine::PrefEntry& e : entries) {
    FUZZ_CHECK(e.key == it->first && store.HasKey(e.key), "keys differ at " + fuzz::Shown(e.key) + "\n" + shown);
    const Value& v = it->second;
    if (const int* i = std::get_if<int>(&v)) {
      FUZZ_CHECK(e.type == engine::PrefType::Int && store.GetInt(e.key, ~*i) == *i, fuzz::Shown(e.key) + "\n" + shown);
      FUZZ_CHECK(e.value == std::to_string(*i), e.value);
    } else if (const float* f = std::get_if<float>(&v)) {
      FUZZ_CHECK(e.type == engine::PrefType::Float && Same(store.GetFloat(e.key, 1.5f), *f) &&
                     Same(store.GetFloat(e.key, -2.5f), *f),
                 fuzz::Shown(e.key) + "\n" + shown);
    } else {
      const auto& s = std::get<std::string>(v);
      FUZZ_CHECK(e.type == engine::PrefType::String && store.GetString(e.key, "\x01") == s && e.value == s,
                 fuzz::Shown(e.key) + "\n" + shown);
    }
    ++it;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  // A memory-backed folder where there is one: the store syncs its file on Save.
  std::error_code ec;
  const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "rampline_fuzz_prefs_XXXXXX").string();
  FUZZ_CHECK(::mkdtemp(pattern.data()) != nullptr, "no temporary folder");
  gDir = pattern;
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(gDir, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string shown = fuzz::Shown(input);
  std::error_code ec;
  fs::remove_all(gDir, ec);
  fs::create_directories(gDir);
  const std::string path = (gDir / "prefs.sqlite3").string();

  bool raw = false;
  const bool ours = BuildFile(path, input, raw);
  const Prefs want = ours ? Expected(path) : Prefs();

  Prefs written;
  {
    auto store = engine::PrefsStore::Open(path);
    FUZZ_CHECK(store && store->IsPersistent(), "the store gave up on a file it may set aside\n" + shown);
    if (raw) {
      // Whatever the bytes were, the store holds what it lists.
      for (const engine::PrefEntry& e : store->Entries()) FUZZ_CHECK(store->HasKey(e.key), shown);
    } else {
      CheckStore(*store, want, shown);
    }
    if (!ours && !raw) {
      bool aside = false;
      for (const auto& entry : fs::directory_iterator(gDir)) {
        aside = aside || entry.path().filename().string().rfind("prefs.sqlite3.corrupt-", 0) == 0;
      }
      FUZZ_CHECK(aside, "a file that is not ours was not set aside\n" + shown);
    }

    // Every value changed through the store, one deleted, one added: all of it on disk.
    for (const engine::PrefEntry& e : store->Entries()) {
      if (e.type == engine::PrefType::Int) {
        const int v = store->GetInt(e.key) ^ 1;
        store->SetInt(e.key, v);
        written[e.key] = v;
      } else if (e.type == engine::PrefType::Float) {
        const float v = -store->GetFloat(e.key);
        store->SetFloat(e.key, v);
        written[e.key] = v;
      } else {
        const std::string v = store->GetString(e.key) + "~";
        store->SetString(e.key, v);
        written[e.key] = v;
      }
    }
    if (!written.empty()) {
      store->DeleteKey(written.begin()->first);
      written.erase(written.begin());
    }
    const std::string added(input.substr(0, std::min<size_t>(input.size(), 16)));
    if (!written.count(added) && !added.empty()) {
      store->SetString(added, input);
      written[added] = std::string(input);
    }
    FUZZ_CHECK(store->Save(), "a persistent store could not save\n" + shown);
  }
  auto again = engine::PrefsStore::Open(path);
  FUZZ_CHECK(again->IsPersistent(), shown);
  CheckStore(*again, written, "after writing back:\n" + shown);
  return 0;
}
