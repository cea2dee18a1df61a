/*
 * Reads and writes asset bundles, which are SQLite archives holding one sqlar table, and handles
 * the JSON manifest that lists bundles with hashes and dependencies. OpenFile loads a file and
 * hands it to FromBytes, which checks each row and unpacks the files into memory, so the database
 * is closed again before the bundle is used. WriteAssetBundle makes archives of the same layout.
 * Parse refuses duplicate names, unlisted dependencies and cycles, and GetAllDependencies relies
 * on that. Loading, writing and parsing give their reason for failure in error.
 */
#include "engine/platform/asset_bundle.h"

#include "engine/platform/json_text.h"

#include <openssl/evp.h>
#include <sqlite3.h>
#include <zlib.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>

namespace engine {
namespace {

// What we store for every file: a plain file readable by its owner and everyone.
constexpr int kFileMode = 0100644;
// The file type sits above the permission bits: 0100644 masked with this gives 0100000, a regular
// file.
constexpr int kTypeMask = 0170000;
constexpr int kDirectory = 0040000;
constexpr int kRegular = 0100000;
// All entries of one bundle inflated together; past this a bundle is refused, not unpacked.
constexpr sqlite3_int64 kMaxInflatedBytes = sqlite3_int64{512} << 20;
// Caps the manifest's list and also the dependency list of each bundle.
constexpr std::size_t kMaxManifestBundles = 1024;

// Declare it before any Statement that uses it. Locals are destroyed in reverse order, and
// sqlite3_close refuses a connection that still has open statements.
struct Db {
  sqlite3* db = nullptr;
  ~Db() { sqlite3_close(db); }
};

struct Statement {
  sqlite3_stmt* stmt = nullptr;
  ~Statement() { sqlite3_finalize(stmt); }
};

// The handle is null when sqlite3_open_v2 could not even allocate the connection.
std::string SqliteError(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// True only if the data unpacks to exactly `expected` bytes. A longer stream runs out of room and
// makes uncompress fail, and a shorter one fails the length comparison.
bool Inflate(const unsigned char* data, std::size_t size, std::size_t expected, std::string& out) {
  out.assign(expected, '\0');
  uLongf length = static_cast<uLongf>(expected);
  const int rc = uncompress(reinterpret_cast<Bytef*>(out.data()), &length, data, static_cast<uLong>(size));
  return rc == Z_OK && length == expected;
}

}  // namespace

// Accepts relative paths with forward slashes, up to 1024 bytes long.
bool IsSafeBundleEntry(std::string_view entry) {
  if (entry.empty() || entry.size() > 1024 || entry.front() == '/') return false;
  for (const char c : entry) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f || c == '\\' || c == ':') return false;
  }
  std::size_t start = 0;
  // The `<=` gives a trailing slash one more round: "a/" yields "a" and then an empty part, which
  // is refused. For "a/b" the last step moves start past the end and the loop stops.
  while (start <= entry.size()) {
    const std::size_t slash = std::min(entry.find('/', start), entry.size());
    const std::string_view part = entry.substr(start, slash - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = slash + 1;
  }
  return true;
}

bool IsSafeBundleName(std::string_view name) {
  if (name.empty() || name.size() > 64 || name == "." || name == "..") return false;
  return std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
           c == '.';
  });
}

// Lowercase hex, 64 characters, or an empty string if the digest fails.
std::string Sha256Hex(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half of the byte first, so 0xaf becomes "af".
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

bool AssetBundle::ReadWholeFile(const std::string& file, std::string& bytes, std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    error = "no such file";
    return false;
  }
  const auto size = std::filesystem::file_size(file, ec);
  // Checked before reading, so an oversized file is never loaded. ec is tested first in the
  // message because the size means nothing after an error.
  if (ec || size > kMaxBytes) {
    error = ec ? "cannot read its size" : "larger than a bundle can be";
    return false;
  }
  std::ifstream in(file, std::ios::binary);
  bytes.assign(std::istreambuf_iterator<char>(in), {});
  // A file that could not be opened leaves the stream failed without reaching its end.
  if (!in && !in.eof()) {
    error = "cannot be read";
    return false;
  }
  return true;
}

std::shared_ptr<AssetBundle> AssetBundle::OpenFile(const std::string& file, std::string name, std::string& error) {
  std::string bytes;
  if (!ReadWholeFile(file, bytes, error)) return nullptr;
  return FromBytes(std::move(name), bytes, error);
}

std::shared_ptr<AssetBundle> AssetBundle::FromBytes(std::string name, std::string_view bytes, std::string& error) {
  // The explicit length keeps the closing zero byte, which is part of the 16-byte signature.
  static constexpr std::string_view kMagic{"SQLite format 3\0", 16};
  if (bytes.size() > kMaxBytes) {
    error = "larger than a bundle can be";
    return nullptr;
  }
  // An SQLite database starts with a 100-byte header, so anything shorter can't be one.
  if (bytes.size() < 100 || bytes.substr(0, kMagic.size()) != kMagic) {
    error = "not an SQLite archive";
    return nullptr;
  }
  Db db;
  if (sqlite3_open_v2(":memory:", &db.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr) != SQLITE_OK) {
    error = SqliteError(db.db);
    return nullptr;
  }
  // The archive is somebody else's file: no schema tricks, no writes to it.
  sqlite3_db_config(db.db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db.db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_db_config(db.db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
  // With views off, an archive whose sqlar is a view instead of a table fails when the query below
  // is prepared.
  sqlite3_db_config(db.db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
  // The copy must come from SQLite's allocator, because FREEONCLOSE hands it over for SQLite to
  // free, even when deserializing fails. That is why no path below frees it.
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(bytes.size()));
  if (!copy) {
    error = "out of memory";
    return nullptr;
  }
  std::memcpy(copy, bytes.data(), bytes.size());
  const auto size = static_cast<sqlite3_int64>(bytes.size());
  if (sqlite3_deserialize(db.db, "main", copy, size, size,
                          SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
    error = "not an SQLite archive: " + SqliteError(db.db);
    return nullptr;
  }
  Statement q;
  if (sqlite3_prepare_v2(db.db, "SELECT name, mode, sz, data FROM sqlar", -1, &q.stmt, nullptr) != SQLITE_OK) {
    // Extended result codes keep the primary code in their low byte.
    const bool corrupt = (sqlite3_errcode(db.db) & 0xff) == SQLITE_CORRUPT;
    error = (corrupt ? "corrupt archive: " : "not an SQLite archive: ") + SqliteError(db.db);
    return nullptr;
  }
  auto bundle = std::make_shared<AssetBundle>();
  bundle->name_ = std::move(name);
  sqlite3_int64 inflated = 0;
  int rc;
  while ((rc = sqlite3_step(q.stmt)) == SQLITE_ROW) {
    const unsigned char* rawName = sqlite3_column_text(q.stmt, 0);
    // Taking the length from SQLite keeps an embedded zero byte in the string, where the name
    // check refuses it as a control character.
    const std::string entry = rawName ? std::string(reinterpret_cast<const char*>(rawName),
                                                    static_cast<std::size_t>(sqlite3_column_bytes(q.stmt, 0)))
                                      : std::string();
    if (sqlite3_column_type(q.stmt, 0) != SQLITE_TEXT || !IsSafeBundleEntry(entry)) {
      error = "an entry's name would leave the bundle: \"" + PrintableText(entry.substr(0, 200)) + "\"";
      return nullptr;
    }
    const sqlite3_int64 mode = sqlite3_column_int64(q.stmt, 1);
    // Directories need no entry of their own, since each file's name carries its full path.
    if ((mode & kTypeMask) == kDirectory) continue;
    // Type bits of zero also pass, so a row whose mode is just 0644 counts as a plain file. Links
    // and devices are refused.
    if ((mode & kTypeMask) != kRegular && (mode & kTypeMask) != 0) {
      error = "entry \"" + entry + "\" is not a plain file";
      return nullptr;
    }
    const sqlite3_int64 sz = sqlite3_column_int64(q.stmt, 2);
    const void* blob = sqlite3_column_blob(q.stmt, 3);
    const auto stored = static_cast<std::size_t>(sqlite3_column_bytes(q.stmt, 3));
    // Subtracting from the limit avoids overflow in the sum. With 500 MiB already counted, a 12
    // MiB entry still fits and one byte more is refused. This comes before Inflate, which
    // allocates sz bytes up front.
    if (sqlite3_column_type(q.stmt, 2) != SQLITE_INTEGER || sz < 0 || sz > kMaxInflatedBytes - inflated) {
      error = "entry \"" + entry + "\" has a bad size";
      return nullptr;
    }
    inflated += sz;
    std::string data;
    const auto* bytesIn = static_cast<const unsigned char*>(blob);
    // Equal sizes mean the data is stored raw, and fewer stored bytes mean it is zlib-packed: sz
    // 1000 with 400 stored is inflated. More stored bytes than sz can't be valid.
    if (static_cast<std::size_t>(sz) == stored) {
      if (stored) data.assign(reinterpret_cast<const char*>(bytesIn), stored);
    } else if (stored > static_cast<std::size_t>(sz) || !Inflate(bytesIn, stored, static_cast<std::size_t>(sz), data)) {
      error = "entry \"" + entry + "\" is corrupt";
      return nullptr;
    }
    // emplace keeps the first entry and reports the clash. The table comes from outside, so its
    // name column may lack a uniqueness rule.
    if (!bundle->entries_.emplace(entry, std::move(data)).second) {
      error = "entry \"" + entry + "\" appears twice";
      return nullptr;
    }
  }
  // An error ends the loop just as the last row does. Only SQLITE_DONE shows that the rows were
  // read to the end, so otherwise the partly filled bundle is dropped.
  if (rc != SQLITE_DONE) {
    error = "corrupt archive: " + SqliteError(db.db);
    return nullptr;
  }
  return bundle;
}

// Copies the entry out; `bytes` is left untouched when there is no such entry.
bool AssetBundle::ReadEntry(const std::string& entry, std::string& bytes) const {
  const auto it = entries_.find(entry);
  if (it == entries_.end()) return false;
  bytes = it->second;
  return true;
}

bool AssetBundle::HasEntry(const std::string& entry) const { return entries_.count(entry) != 0; }

std::vector<std::string> AssetBundle::Entries() const {
  std::vector<std::string> out;
  out.reserve(entries_.size());
  for (const auto& [entry, data] : entries_) out.push_back(entry);
  return out;
}

bool WriteAssetBundle(const std::string& file, const std::map<std::string, std::string>& entries,
                      std::string& error) {
  // Names are checked before anything is deleted, so a bad one leaves an existing archive as it
  // was.
  for (const auto& [entry, data] : entries) {
    if (!IsSafeBundleEntry(entry)) {
      error = "unsafe entry name \"" + PrintableText(entry) + "\"";
      return false;
    }
  }
  std::error_code ec;
  // Starting from an old archive would make CREATE TABLE fail. The error code is ignored because a
  // missing file is the normal case.
  std::filesystem::remove(file, ec);
  Db db;
  if (sqlite3_open_v2(file.c_str(), &db.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    error = file + ": " + SqliteError(db.db);
    return false;
  }
  char* message = nullptr;
  // The table exactly as `sqlite3 -A` makes it, so the tool lists and extracts our bundles.
  const char* setup =
      "PRAGMA page_size=4096; PRAGMA journal_mode=OFF;"
      "CREATE TABLE sqlar(name TEXT PRIMARY KEY, mode INT, mtime INT, sz INT, data BLOB);"
      "BEGIN;";
  // The setup ends with BEGIN, so the inserts below share one transaction that the final COMMIT
  // closes.
  if (sqlite3_exec(db.db, setup, nullptr, nullptr, &message) != SQLITE_OK) {
    error = file + ": " + (message ? message : "cannot create the archive");
    sqlite3_free(message);
    return false;
  }
  Statement insert;
  // mtime is written as 0, so the time of writing doesn't get into the archive.
  if (sqlite3_prepare_v2(db.db, "INSERT INTO sqlar(name, mode, mtime, sz, data) VALUES(?, ?, 0, ?, ?)", -1,
                         &insert.stmt, nullptr) != SQLITE_OK) {
    error = file + ": " + SqliteError(db.db);
    return false;
  }
  for (const auto& [entry, data] : entries) {
    std::string packed(compressBound(static_cast<uLong>(data.size())), '\0');
    uLongf packedSize = static_cast<uLongf>(packed.size());
    // Packed data is used only when strictly smaller. If 100 bytes packed to exactly 100, the
    // reader would see equal sizes and take the packed bytes as raw.
    const bool smaller = compress(reinterpret_cast<Bytef*>(packed.data()), &packedSize,
                                  reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size())) == Z_OK &&
                         packedSize < data.size();
    const std::string& stored = smaller ? packed : data;
    const std::size_t storedSize = smaller ? packedSize : data.size();
    // A statement that has been stepped must be reset before new values can be bound.
    sqlite3_reset(insert.stmt);
    sqlite3_bind_text(insert.stmt, 1, entry.c_str(), static_cast<int>(entry.size()), SQLITE_TRANSIENT);
    // The unpacked size goes in even when packed data is stored, since the reader compares the
    // two.
    sqlite3_bind_int(insert.stmt, 2, kFileMode);
    sqlite3_bind_int64(insert.stmt, 3, static_cast<sqlite3_int64>(data.size()));
    sqlite3_bind_blob64(insert.stmt, 4, stored.data(), storedSize, SQLITE_TRANSIENT);
    if (sqlite3_step(insert.stmt) != SQLITE_DONE) {
      error = file + ": " + SqliteError(db.db);
      return false;
    }
  }
  if (sqlite3_exec(db.db, "COMMIT;", nullptr, nullptr, &message) != SQLITE_OK) {
    error = file + ": " + (message ? message : "cannot write the archive");
    sqlite3_free(message);
    return false;
  }
  return true;
}

std::shared_ptr<AssetBundleManifest> AssetBundleManifest::Parse(std::string_view json, std::string& error) {
  nlohmann::json doc;
  JsonTextError problem;
  if (!ParseJsonText(json, JsonTextOptions{}, doc, problem)) {
    error = "not JSON: " + PrintableText(problem.message);
    return nullptr;
  }
  // A document that isn't an object has no members to search; the test below checks for that
  // before it looks at `list`.
  const auto list = doc.is_object() ? doc.find("bundles") : doc.end();
  if (!doc.is_object() || list == doc.end() || !list->is_array()) {
    error = "no \"bundles\" list";
    return nullptr;
  }
  if (list->size() > kMaxManifestBundles) {
    error = "too many bundles";
    return nullptr;
  }
  auto manifest = std::make_shared<AssetBundleManifest>();
  std::set<std::string> names;
  for (const auto& item : *list) {
    Bundle b;
    const auto name = item.is_object() ? item.find("name") : item.end();
    if (!item.is_object() || name == item.end() || !name->is_string() || !IsSafeBundleName(name->get<std::string>())) {
      error = "a bundle without a usable name";
      return nullptr;
    }
    b.name = name->get<std::string>();
    if (!names.insert(b.name).second) {
      error = "bundle \"" + b.name + "\" is listed twice";
      return nullptr;
    }
    const auto hash = item.find("sha256");
    // Just the form Sha256Hex returns, 64 lowercase digits, so the two can be compared as plain
    // strings.
    if (hash == item.end() || !hash->is_string() || hash->get<std::string>().size() != 64 ||
        hash->get<std::string>().find_first_not_of("0123456789abcdef") != std::string::npos) {
      error = "bundle \"" + b.name + "\" has no SHA-256";
      return nullptr;
    }
    b.sha256 = hash->get<std::string>();
    // The size is optional, but a negative, fractional or oversized one is refused.
    if (const auto size = item.find("bytes"); size != item.end()) {
      if (!size->is_number_unsigned() || size->get<std::uint64_t>() > AssetBundle::kMaxBytes) {
        error = "bundle \"" + b.name + "\" has a bad size";
        return nullptr;
      }
      b.bytes = size->get<std::size_t>();
    }
    if (const auto deps = item.find("dependencies"); deps != item.end()) {
      if (!deps->is_array() || deps->size() > kMaxManifestBundles) {
        error = "bundle \"" + b.name + "\" has a bad dependency list";
        return nullptr;
      }
      for (const auto& d : *deps) {
        if (!d.is_string() || !IsSafeBundleName(d.get<std::string>())) {
          error = "bundle \"" + b.name + "\" has a bad dependency";
          return nullptr;
        }
        b.dependencies.push_back(d.get<std::string>());
      }
    }
    manifest->bundles.push_back(std::move(b));
  }
  // Needs its own pass because a bundle may name one listed after it. It also guarantees that Find
  // succeeds for each dependency in the search below.
  for (const Bundle& b : manifest->bundles) {
    for (const std::string& d : b.dependencies) {
      if (!names.count(d)) {
        error = "bundle \"" + b.name + "\" needs \"" + d + "\", which is not listed";
        return nullptr;
      }
    }
  }
  // Dependencies load first, so they must not lead back to the bundle that needs them.
  std::map<std::string, int> state;  // 1: being visited, 2: done
  // Depth-first search with its own stack, so a long dependency chain doesn't use up the call
  // stack. Each stack item holds a bundle and the index of its next dependency to look at.
  for (const Bundle& start : manifest->bundles) {
    std::vector<std::pair<const Bundle*, std::size_t>> stack{{&start, 0}};
    if (state[start.name] == 2) continue;
    state[start.name] = 1;
    while (!stack.empty()) {
      auto& [b, next] = stack.back();
      if (next == b->dependencies.size()) {
        state[b->name] = 2;
        stack.pop_back();
        continue;
      }
      // The index moves on before anything is pushed, because emplace_back may reallocate the
      // stack and invalidate `b` and `next`. `d` stays valid, as it refers into the manifest.
      const std::string& d = b->dependencies[next++];
      // State 1 means d is still on the current path. If A needs B and B needs A, the search goes
      // from A to B, finds A at 1 and reports A.
      if (state[d] == 1) {
        error = "bundle \"" + d + "\" depends on itself";
        return nullptr;
      }
      // A finished bundle is skipped, so one that several others share is walked only once.
      if (state[d] == 0) {
        state[d] = 1;
        stack.emplace_back(manifest->Find(d), 0);
      }
    }
  }
  return manifest;
}

// Writes the fields that Parse reads and keeps the bundles in their listed order.
std::string AssetBundleManifest::ToJson() const {
  nlohmann::json list = nlohmann::json::array();
  for (const Bundle& b : bundles) {
    list.push_back({{"name", b.name}, {"dependencies", b.dependencies}, {"sha256", b.sha256}, {"bytes", b.bytes}});
  }
  return nlohmann::json{{"bundles", list}}.dump(2) + "\n";
}

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> out;
  for (const Bundle& b : bundles) out.push_back(b.name);
  return out;
}

// The pointer leads into `bundles` and is valid only until that vector changes; null means the
// name is not listed.
const AssetBundleManifest::Bundle* AssetBundleManifest::Find(const std::string& name) const {
  for (const Bundle& b : bundles) {
    if (b.name == name) return &b;
  }
  return nullptr;
}

// Direct and indirect dependencies in loading order, each once and without `name` itself. If A
// needs B and C, and B needs C, the result for A is C, B. An unknown name gives an empty list.
std::vector<std::string> AssetBundleManifest::GetAllDependencies(const std::string& name) const {
  std::vector<std::string> out;
  std::set<std::string> seen{name};
  // Post-order over the (acyclic, checked by Parse) graph: a bundle comes after what it needs.
  const auto visit = [&](const auto& self, const Bundle& b) -> void {
    for (const std::string& d : b.dependencies) {
      if (!seen.insert(d).second) continue;
      if (const Bundle* dep = Find(d)) self(self, *dep);
      // Added after the recursive call, which has already put d's own dependencies in front of it.
      out.push_back(d);
    }
  };
  if (const Bundle* b = Find(name)) visit(visit, *b);
  return out;
}

}  // namespace engine
