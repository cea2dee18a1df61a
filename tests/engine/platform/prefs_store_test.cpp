/*
 * Exercises PrefsStore mostly against real files in a temporary folder: values are written, the
 * store is closed or its process is killed, and a second Open() of the same path shows what
 * reached the disk. Other tests first damage the file, lock it or take away its permissions, using
 * raw SQLite calls and byte writes that bypass the store. They tell apart three results of Open():
 * a persistent store, a read-only one that keeps changes in memory, and a memory-only fallback.
 * Child processes serve the tests that need a kill or a user without root, and captured log lines
 * show what was reported. The last tests cover the default path taken from the environment.
 */
#include "engine/platform/prefs_store.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Gives an empty string when the file cannot be opened, so a missing file and an empty one look
// the same to the caller.
std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces the whole content. The temporary stream is closed at the end of the statement, so the
// bytes are in the file before the function returns.
void WriteBytes(const std::string& path, std::string_view bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Runs raw SQL against a file, bypassing the store, to build files the store must cope with.
void RawSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  // The message is copied before SQLite's buffer is freed, and the connection is closed before the
  // last ASSERT, which returns from the function at once when it fails and would skip any cleanup
  // placed after it.
  const std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

// Runs `body` in a child process and kills it with SIGKILL the moment `body` returns,
// the harshest way a game can stop: no destructors, no atexit, no flush. The store
// `body` returns (a store or a raw connection) is still open when the signal lands.
template <class Body>
void RunThenKill(Body body) {
  // The child works on its own copy of the test's memory. Only what it writes to files, and how it
  // ends, can be seen by the parent.
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The result needs a name: an unnamed one would be destroyed at the end of the statement,
    // closing the connection and folding the log in before the signal arrives.
    [[maybe_unused]] const auto stillOpen = body();
    raise(SIGKILL);
    _exit(3);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  // Anything but death by SIGKILL means the child bailed out before its writes.
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);
}

// Every file in `dir` with its size and a hash of its bytes (a failure prints these, not
// pages of binary).
std::map<std::string, std::string> Snapshot(const std::string& dir) {
  // The map is ordered by file name, so two snapshots compare equal whatever order the directory
  // lists its files in. An added, missing, renamed or changed file makes them differ.
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    const std::string bytes = ReadBytes(entry.path());
    files[entry.path().filename().string()] =
        std::to_string(bytes.size()) + " bytes, hash " + std::to_string(std::hash<std::string>{}(bytes));
  }
  return files;
}

// Runs `body` in a child process as a player whom a file's permissions bind. Tests run as
// root here, and root writes through any permission bits (even access() says yes), so the
// child gives up root for "nobody" before anything is opened; the kernel then refuses the
// writes exactly as it would for a player. Other users are bound by the bits already.
// `body` checks with EXPECT_*: the child prints its failures and reports them by its exit
// status.
template <class Body>
void AsPlayer(Body body) {
  constexpr unsigned kNobody = 65534;
  // Empties the output buffers before the fork. Text still waiting in them would be copied into
  // the child and printed a second time by the child's own flush.
  std::fflush(nullptr);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // The order matters: the extra groups and the group id must go while the process is still
    // root, because after setuid() it may no longer change them. Exit status 4 keeps a failure
    // here apart from a failed check, which gives 1.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(4);
    body();
    // _exit() does not flush stdio, so without this the child's failure messages could be lost.
    std::fflush(nullptr);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_NE(WEXITSTATUS(status), 4) << "could not give up root";
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the player's side failed (its failures are printed above)";
}

// Gives each test a new temporary folder and a path inside it where no file exists yet. The
// parameterized fixtures below derive from it, so they share the same setup and cleanup.
class PrefsStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/rampline-prefs-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/prefs.sqlite3";
  }
  void TearDown() override {
    std::error_code ec;
    // Some tests take write permission away from the folder, and its entries cannot be removed
    // without it, so the owner's rights come back first. The error_code forms keep a failed
    // cleanup from throwing.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }

  // Files the store set aside next to `path_`.
  std::vector<std::string> AsideCopies() const {
    // A name counts when it starts with `path_` followed by ".corrupt-". Names containing "-wal"
    // are left out, so a log moved along with its database is not taken for a second copy. The
    // result is in directory order, which is unspecified, so callers should not rely on which copy
    // comes first.
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(dir_)) {
      const std::string name = entry.path().string();
      if (name.rfind(path_ + ".corrupt-", 0) == 0 && name.find("-wal") == std::string::npos) found.push_back(name);
    }
    return found;
  }

  std::string dir_;
  std::string path_;
};

TEST_F(PrefsStoreTest, ValuesOfEveryTypeSurviveReopening) {
  {
    auto store = PrefsStore::Open(path_);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_EQ(store->Path(), path_);
    store->SetInt("best.level1", -42);
    store->SetInt("min", INT_MIN);
    store->SetInt("max", INT_MAX);
    store->SetFloat("audio.volume", 0.8f);
    store->SetFloat("tiny", std::numeric_limits<float>::denorm_min());
    store->SetFloat("neg.zero", -0.0f);
    store->SetString("rider", "骑手小明");
    store->SetString("empty", "");
    // The quotes and the SQL text would break or alter a statement that had the value pasted into
    // it. The key is not ASCII either, so both columns are tried.
    store->SetString("车手.名字", "with\nnewline and 'quotes' \"; DROP TABLE prefs; --");
  }
  auto store = PrefsStore::Open(path_);
  EXPECT_EQ(store->GetInt("best.level1"), -42);
  EXPECT_EQ(store->GetInt("min"), INT_MIN);
  EXPECT_EQ(store->GetInt("max"), INT_MAX);
  EXPECT_EQ(store->GetFloat("audio.volume"), 0.8f);
  // This is the smallest positive float. It would come back as 0 if any step on the way flushed
  // tiny values to zero.
  EXPECT_EQ(store->GetFloat("tiny"), std::numeric_limits<float>::denorm_min());
  // -0.0f == 0.0f is true, so a plain comparison would miss a lost sign. The default of 1.0f has
  // no sign bit, so a missing key fails here too.
  EXPECT_TRUE(std::signbit(store->GetFloat("neg.zero", 1.0f)));
  EXPECT_EQ(store->GetString("rider"), "骑手小明");
  EXPECT_TRUE(store->HasKey("empty"));
  // The default differs from the stored value, so this tells a stored empty string from a missing
  // key.
  EXPECT_EQ(store->GetString("empty", "default"), "");
  EXPECT_EQ(store->GetString("车手.名字"), "with\nnewline and 'quotes' \"; DROP TABLE prefs; --");
}

TEST_F(PrefsStoreTest, MissingKeysAndOtherTypesGiveTheCallersDefault) {
  auto store = PrefsStore::Open(path_);
  store->SetInt("i", 7);
  store->SetFloat("f", 2.5f);
  store->SetString("s", "text");

  // Each default differs from what the type would give by itself (0, 0.0f, an empty string), so a
  // getter that ignored its argument would be caught.
  EXPECT_EQ(store->GetInt("absent", 11), 11);
  EXPECT_EQ(store->GetFloat("absent", 1.5f), 1.5f);
  EXPECT_EQ(store->GetString("absent", "dflt"), "dflt");
  EXPECT_FALSE(store->HasKey("absent"));

  // No conversions: an int is not a float is not a string.
  EXPECT_EQ(store->GetFloat("i", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("i", "dflt"), "dflt");
  EXPECT_EQ(store->GetInt("f", -1), -1);
  EXPECT_EQ(store->GetString("f", "dflt"), "dflt");
  EXPECT_EQ(store->GetInt("s", -1), -1);
  EXPECT_EQ(store->GetFloat("s", -1.0f), -1.0f);
  // Reading a key as the wrong type does not remove it.
  EXPECT_TRUE(store->HasKey("i"));
}

TEST_F(PrefsStoreTest, SettingReplacesTypeAndValueOnDiskToo) {
  {
    auto store = PrefsStore::Open(path_);
    store->SetInt("k", 1);
    store->SetString("k", "now text");
    store->SetFloat("j", 0.0f);
    store->SetFloat("j", -0.0f);  // same value, different bits: must still be written
  }
  auto store = PrefsStore::Open(path_);
  EXPECT_EQ(store->GetString("k"), "now text");
  // The string took the place of the int under the same key; the two types do not live side by
  // side.
  EXPECT_EQ(store->GetInt("k", -1), -1);
  EXPECT_TRUE(std::signbit(store->GetFloat("j", 1.0f)));
  // Four calls on two keys leave two entries, one for "k" and one for "j".
  ASSERT_EQ(store->Entries().size(), 2u);
}

TEST_F(PrefsStoreTest, DeletesAreKeptAfterReopening) {
  {
    auto store = PrefsStore::Open(path_);
    store->SetInt("a", 1);
    store->SetInt("b", 2);
    store->DeleteKey("a");
    // Deleting a key that does not exist must do no harm to the rest.
    store->DeleteKey("never-there");
    EXPECT_FALSE(store->HasKey("a"));
  }
  {
    auto store = PrefsStore::Open(path_);
    EXPECT_FALSE(store->HasKey("a"));
    EXPECT_EQ(store->GetInt("b"), 2);
    store->DeleteAll();
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("after", 3);  // the store keeps working after being emptied
  }
  auto store = PrefsStore::Open(path_);
  // "b" was still in the file when DeleteAll() ran, so a count of one shows that the file was
  // emptied and not just the memory.
  ASSERT_EQ(store->Entries().size(), 1u);
  EXPECT_EQ(store->GetInt("after"), 3);
}

// The order is by byte, not by number or by alphabet: "10" comes before "9" because '1' is less
// than '9', "B" (0x42) comes before "a.big" (0x61), and "é" starts with 0xC3 in UTF-8, so it
// follows all the ASCII keys.
TEST_F(PrefsStoreTest, EntriesAreSortedByKeyBytesWithShortFloats) {
  auto store = PrefsStore::Open(path_);
  store->SetFloat("b.volume", 0.1f);
  store->SetInt("B", -5);
  store->SetString("é", "ü");
  store->SetFloat("a.big", 3.4028235e38f);
  store->SetFloat("a.whole", 2.0f);
  store->SetInt("10", 10);
  store->SetInt("9", 9);
  store->SetString("name", "骑手");

  const std::vector<std::pair<std::string, std::string>> expected = {
      {"10", "10"}, {"9", "9"}, {"B", "-5"}, {"a.big", "3.4028235e+38"}, {"a.whole", "2"},
      {"b.volume", "0.1"}, {"name", "骑手"}, {"é", "ü"}};
  const auto entries = store->Entries();
  ASSERT_EQ(entries.size(), expected.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    EXPECT_EQ(entries[i].key, expected[i].first) << i;
    EXPECT_EQ(entries[i].value, expected[i].second) << i;
  }
  // Positions 2, 5 and 6 of the expected order are "B", "b.volume" and "name", one entry of each
  // type.
  EXPECT_EQ(entries[2].type, PrefType::Int);
  EXPECT_EQ(entries[5].type, PrefType::Float);
  EXPECT_EQ(entries[6].type, PrefType::String);
}

TEST_F(PrefsStoreTest, FloatTextReadsBackToTheSameFloat) {
  auto store = PrefsStore::Open(path_);
  // The samples include values with no exact binary form, very large and very small ones, and
  // 16777217, which is 2^24 + 1 and already rounds to 16777216 as a float.
  const float samples[] = {0.1f, 1.0f / 3.0f, -123.456f, 1e-7f, 16777217.0f, 6.0221e23f,
                           std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min()};
  for (float f : samples) {
    store->SetFloat("f", f);
    // Each round overwrites the same key, so the store has a single entry and at(0) is the value
    // just set.
    const std::string text = store->Entries().at(0).value;
    EXPECT_EQ(std::strtof(text.c_str(), nullptr), f) << text;
    // For example, 0.1f widened to a double and printed with 17 digits is 0.10000000149011612,
    // which is 19 characters and would fail this limit.
    EXPECT_LE(text.size(), 15u) << text;  // short form, not 17 digits of double noise
  }
}

TEST_F(PrefsStoreTest, NotANumberSurvivesReopening) {
  {
    auto store = PrefsStore::Open(path_);
    store->SetFloat("n", std::numeric_limits<float>::quiet_NaN());
  }
  auto store = PrefsStore::Open(path_);
  // SQLite stores a NaN bound as a double as NULL, so this value can get lost where other floats
  // do not. NaN is unequal to itself, hence isnan(), and the default of 1.0f would show a lost
  // row.
  EXPECT_TRUE(std::isnan(store->GetFloat("n", 1.0f)));
  EXPECT_EQ(store->Entries().at(0).value, "nan");
}

TEST_F(PrefsStoreTest, WritesSurviveTheProcessBeingKilled) {
  RunThenKill([&] {
    auto store = PrefsStore::Open(path_);
    // Without a file the test would prove nothing. Status 2 makes the parent's check for death by
    // signal fail and print the number.
    if (!store->IsPersistent()) _exit(2);
    store->SetString("gone", "x");
    store->SetInt("coins", 1234);
    store->SetFloat("volume", 0.25f);
    store->SetString("rider", "小明");
    store->DeleteKey("gone");
    return store;  // killed right here, without Save() and without closing
  });
  // The commits still sit in the write-ahead log, which is the state under test.
  ASSERT_TRUE(fs::exists(path_ + "-wal"));

  // This open has to recover the commits from the log the child left behind. "gone" was written
  // and deleted before the kill, so the delete must be recovered along with the writes.
  auto store = PrefsStore::Open(path_);
  EXPECT_EQ(store->GetInt("coins"), 1234);
  EXPECT_EQ(store->GetFloat("volume"), 0.25f);
  EXPECT_EQ(store->GetString("rider"), "小明");
  EXPECT_FALSE(store->HasKey("gone"));
}

TEST_F(PrefsStoreTest, SaveFoldsTheLogIntoTheMainFile) {
  // The store stays open during the whole test. Closing the last connection folds the log in by
  // itself and would hide whether Save() had done it.
  auto store = PrefsStore::Open(path_);
  store->SetInt("coins", 5);
  // A new commit goes to the log first. Without this check, an empty log after Save() could also
  // mean that nothing had ever been in it.
  ASSERT_GT(fs::file_size(path_ + "-wal"), 0u);
  EXPECT_TRUE(store->Save());
  EXPECT_EQ(fs::file_size(path_ + "-wal"), 0u);
  // Only the main file now: a copy of it alone must hold the value.
  fs::copy_file(path_, dir_ + "/copy.sqlite3");
  EXPECT_EQ(PrefsStore::Open(dir_ + "/copy.sqlite3")->GetInt("coins"), 5);
}

TEST_F(PrefsStoreTest, CreatesMissingParentFolders) {
  // None of a, b and c exists yet, so Open() has to create three levels of folders.
  const std::string nested = dir_ + "/a/b/c/prefs.sqlite3";
  {
    auto store = PrefsStore::Open(nested);
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("k", 9);
  }
  EXPECT_EQ(PrefsStore::Open(nested)->GetInt("k"), 9);
}

TEST_F(PrefsStoreTest, ZeroLengthFileIsAnEmptyStoreUsedInPlace) {
  // SQLite accepts a file of zero bytes as a new, empty database, so it must not be handled like a
  // damaged one.
  WriteBytes(path_, "");
  ScopedLogCapture cap;
  {
    auto store = PrefsStore::Open(path_);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("k", 1);
  }
  // Nothing to rescue in an empty file, so nothing set aside and nothing to warn about.
  EXPECT_TRUE(AsideCopies().empty());
  EXPECT_TRUE(cap->Lines().empty());
  EXPECT_EQ(PrefsStore::Open(path_)->GetInt("k"), 1);
}

// One way of damaging a file, run as its own test. The name becomes part of the test's name, so it
// may hold only letters, digits and underscores.
struct DamagedFile {
  const char* name;
  // Builds the damaged file at `path` (given the store's temp folder for scratch files).
  std::function<void(const std::string& path, const std::string& dir)> make;
};

// Returns the bytes of a sound database, for the cases below to cut or overwrite. The scratch file
// stays in the folder, but its name does not start with that of `path_`, so AsideCopies() does not
// count it.
std::string ValidDatabase(const std::string& dir) {
  const std::string scratch = dir + "/scratch.sqlite3";
  {
    auto store = PrefsStore::Open(scratch);
    // 400 values of 200 characters make at least 80,000 bytes, enough to spread over many pages,
    // so cutting or scribbling hits real rows.
    for (int i = 0; i < 400; ++i) store->SetString("key" + std::to_string(i), std::string(200, 'x'));
    // Moves the rows out of the log into the main file, the only one whose bytes are returned.
    store->Save();
  }
  return ReadBytes(scratch);
}

class PrefsStoreDamagedTest : public PrefsStoreTest, public ::testing::WithParamInterface<DamagedFile> {};

TEST_P(PrefsStoreDamagedTest, IsMovedAsideAndTheStoreStartsEmpty) {
  GetParam().make(path_, dir_);
  // Read before Open(), which moves this file away and puts a new one in its place.
  const std::string original = ReadBytes(path_);

  // Capturing starts after the damaged file has been made, so log lines from building it are not
  // mixed with those of the Open() under test.
  ScopedLogCapture cap;
  {
    auto store = PrefsStore::Open(path_);
    ASSERT_TRUE(store->IsPersistent());
    EXPECT_TRUE(store->Entries().empty());
    store->SetInt("fresh", 1);
  }

  const auto copies = AsideCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadBytes(copies[0]), original) << "the damaged copy must be kept byte for byte";
  bool warned = false;
  for (const auto& line : cap->Lines()) {
    // One line has to carry both paths, so that whoever reads the log can find the rescued copy
    // from that line alone.
    if (line.level == LogLevel::Warning && line.text.find(path_) != std::string::npos &&
        line.text.find(copies[0]) != std::string::npos) {
      warned = true;
    }
  }
  EXPECT_TRUE(warned) << "expected one warning naming " << path_ << " and " << copies[0];

  // The new file is sound: reopening keeps the write and sets nothing else aside.
  cap->Clear();
  // Opened a second time: if the replacement were itself judged damaged, there would be a second
  // copy and another "unusable" line.
  EXPECT_EQ(PrefsStore::Open(path_)->GetInt("fresh"), 1);
  EXPECT_EQ(AsideCopies().size(), 1u);
  EXPECT_FALSE(cap->Contains("unusable"));
}

INSTANTIATE_TEST_SUITE_P(
    Files, PrefsStoreDamagedTest,
    ::testing::Values(
        DamagedFile{"Garbage",
                    [](const std::string& p, const std::string&) {
                      std::string bytes;
                      // The formula gives the same bytes on each run: the first is 13, the second
                      // (7919 + 13) & 0xff = 252. They do not start like an SQLite file.
                      for (int i = 0; i < 5000; ++i) bytes.push_back(static_cast<char>((i * 7919 + 13) & 0xff));
                      WriteBytes(p, bytes);
                    }},
        DamagedFile{"TextFile", [](const std::string& p, const std::string&) { WriteBytes(p, "volume=3\nrider=x\n"); }},
        DamagedFile{"HeaderOnly",
                    [](const std::string& p, const std::string& d) { WriteBytes(p, ValidDatabase(d).substr(0, 60)); }},
        DamagedFile{"TruncatedDatabase",
                    [](const std::string& p, const std::string& d) {
                      const std::string bytes = ValidDatabase(d);
                      // The header survives and still describes the full database, while half of
                      // the pages it counts are gone.
                      WriteBytes(p, bytes.substr(0, bytes.size() / 2));
                    }},
        DamagedFile{"ScribbledPages",
                    [](const std::string& p, const std::string& d) {
                      std::string bytes = ValidDatabase(d);
                      // Starts at 4096, SQLite's usual page size, so that the first page with the
                      // header and the table definition stays intact and the damage is in the
                      // pages after it. One byte in three is overwritten there.
                      for (std::size_t i = 4096; i < bytes.size(); i += 3) bytes[i] = static_cast<char>(0xA5);
                      WriteBytes(p, bytes);
                    }},
        DamagedFile{"SomeoneElsesDatabase",
                    [](const std::string& p, const std::string&) {
                      // A sound SQLite file that has no prefs table. It is set aside as well, with
                      // its rows kept in the copy.
                      RawSql(p, "CREATE TABLE scores (who TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
                    }},
        DamagedFile{"PrefsTableWithOtherColumns",
                    [](const std::string& p, const std::string&) {
                      // Here the table has the right name but not the key, type and value columns,
                      // so finding the name alone is not enough to accept a file.
                      RawSql(p, "CREATE TABLE prefs (name TEXT, v); INSERT INTO prefs VALUES ('a', 1);");
                    }}),
    [](const ::testing::TestParamInfo<DamagedFile>& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, SecondDamageInTheSameSecondKeepsBothCopies) {
  WriteBytes(path_, "first damaged file");
  // The returned store is not kept, so it is closed before the next WriteBytes() overwrites the
  // fresh file at the same path.
  PrefsStore::Open(path_);
  WriteBytes(path_, "second damaged file");
  PrefsStore::Open(path_);
  const auto copies = AsideCopies();
  // The two opens follow each other so closely that a name based on seconds alone could repeat,
  // and the second copy would then replace the first.
  ASSERT_EQ(copies.size(), 2u);
  EXPECT_NE(ReadBytes(copies[0]), ReadBytes(copies[1]));
}

TEST_F(PrefsStoreTest, UnreadableRowsAreSkippedWithoutLosingTheFile) {
  {
    auto store = PrefsStore::Open(path_);
    store->SetInt("good", 5);
  }
  // Three rows the table accepts but the store cannot use: text under type int, 1099511627776
  // (2^40, far above INT_MAX, which is 2147483647), and a type the store does not know.
  RawSql(path_,
         "INSERT INTO prefs VALUES ('textint', 'int', 'abc');"
         "INSERT INTO prefs VALUES ('huge', 'int', 1099511627776);"
         "INSERT INTO prefs VALUES ('mystery', 'colour', 1);");
  ScopedLogCapture cap;
  auto store = PrefsStore::Open(path_);
  EXPECT_EQ(store->GetInt("good"), 5);
  for (const char* key : {"textint", "huge", "mystery"}) {
    EXPECT_FALSE(store->HasKey(key)) << key;
    EXPECT_TRUE(cap->Contains(std::string("ignoring key '") + key + "'")) << key;
  }
  // Bad rows cost only themselves; they do not make the whole file count as damaged.
  EXPECT_TRUE(AsideCopies().empty());
}

TEST_F(PrefsStoreTest, FolderThatCannotExistFallsBackToMemory) {
  // A regular file where a folder is needed stops even root from creating the path, so this test
  // needs no change of user.
  WriteBytes(dir_ + "/blocker", "a file where a folder should be");
  ScopedLogCapture cap;
  auto store = PrefsStore::Open(dir_ + "/blocker/rampline/prefs.sqlite3");
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_EQ(store->Path(), "");
  EXPECT_TRUE(cap->Contains("settings will not be saved"));
  EXPECT_EQ(cap->Lines().at(0).level, LogLevel::Error);
  store->SetInt("k", 3);  // still a working store for this session
  EXPECT_EQ(store->GetInt("k"), 3);
  EXPECT_FALSE(store->Save());
}

TEST_F(PrefsStoreTest, FolderAtTheFilePathIsLeftAloneAndMemoryUsed) {
  // SQLite cannot open a folder as a database, but this is not damage: moving it aside would carry
  // off whatever it contains, here keep.txt.
  fs::create_directory(path_);
  WriteBytes(path_ + "/keep.txt", "player data");
  ScopedLogCapture cap;
  auto store = PrefsStore::Open(path_);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(cap->Contains("cannot open " + path_));
  EXPECT_EQ(ReadBytes(path_ + "/keep.txt"), "player data");
  EXPECT_TRUE(AsideCopies().empty());
}

TEST_F(PrefsStoreTest, ReadOnlyFolderFallsBackToMemory) {
  // Nobody has write permission. The bits for others matter because a child that gave up root is
  // neither the owner nor in the group.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                            fs::perms::others_exec);
  AsPlayer([&] {
    ScopedLogCapture cap;
    auto store = PrefsStore::Open(path_);
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_FALSE(store->IsReadOnly()) << "there was nothing to read";
    EXPECT_TRUE(cap->Contains("settings will not be saved"));
    store->SetString("k", "v");
    EXPECT_EQ(store->GetString("k"), "v");
  });
  // The failed attempt must not leave a partial database or journal behind.
  EXPECT_TRUE(fs::is_empty(dir_));
}

// One mix of permissions and leftover log files. `fileWritable` is about the main file alone: a
// -wal or -shm file is made read-only in each case.
struct ReadOnlyFile {
  const char* name;
  bool fileWritable;
  bool folderWritable;
  enum class Log {
    Empty,                // every commit folded into the main file
    Commits,              // a killed game left commits in the -wal file, with its -shm index
    CommitsWithoutIndex,  // the same, with the -shm gone
  } log;
  // Lets GoogleTest print the case's name in its messages; without it the struct would be shown as
  // raw bytes.
  friend void PrintTo(const ReadOnlyFile& c, std::ostream* os) { *os << c.name; }
};

class PrefsStoreReadOnlyTest : public PrefsStoreTest, public ::testing::WithParamInterface<ReadOnlyFile> {};

TEST_P(PrefsStoreReadOnlyTest, ShowsTheProgressKeepsChangesInMemoryAndLeavesTheFileAlone) {
  const ReadOnlyFile& c = GetParam();
  {
    auto store = PrefsStore::Open(path_);
    store->SetInt("Coin", 1500);
    store->SetFloat("volume", 0.5f);
    store->SetString("rider", "小明");
  }
  ASSERT_FALSE(fs::exists(path_ + "-wal")) << "closing the last connection folds the log in";
  if (c.log != ReadOnlyFile::Log::Empty) {
    // The first store was closed, so its three values are in the main file. The killed child
    // leaves "Late" in the log alone, and that makes it possible to tell below whether the log was
    // read.
    RunThenKill([&] {
      auto store = PrefsStore::Open(path_);
      if (!store->IsPersistent()) _exit(2);
      store->SetInt("Late", 7);
      return store;
    });
    ASSERT_GT(fs::file_size(path_ + "-wal"), 0u);
    if (c.log == ReadOnlyFile::Log::CommitsWithoutIndex) fs::remove(path_ + "-shm");
  }
  // The log and its index go read-only with the file, as in a read-only copy: a player who
  // owns them (tests run by a plain user) could otherwise update the index in place.
  const auto readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  // Everything is made read-only first and the main file is then opened up again where the case
  // asks for it, so the order of these two lines matters.
  for (const auto& entry : fs::directory_iterator(dir_)) fs::permissions(entry.path(), readOnly);
  if (c.fileWritable) fs::permissions(path_, fs::perms::all);
  const auto enterOnly = fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                         fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec;
  // Has to come after the -shm file is removed, because a plain user needs write permission on the
  // folder for that. Without it, files can be read and listed but not created, renamed or deleted.
  fs::permissions(dir_, c.folderWritable ? fs::perms::all : enterOnly);
  const auto before = Snapshot(dir_);

  AsPlayer([&] {
    ScopedLogCapture cap;
    auto store = PrefsStore::Open(path_);
    EXPECT_TRUE(store->IsReadOnly());
    EXPECT_FALSE(store->IsPersistent());
    EXPECT_EQ(store->Path(), path_);
    EXPECT_EQ(store->GetInt("Coin"), 1500);
    EXPECT_EQ(store->GetFloat("volume"), 0.5f);
    EXPECT_EQ(store->GetString("rider"), "小明");
    // "Late" is 7 when the log can be read with its index. With the -shm file gone and the folder
    // closed to writing, the store shows the main file alone, so "Late" falls back to -1 while
    // "Coin" is still 1500.
    EXPECT_EQ(store->GetInt("Late", -1), c.log == ReadOnlyFile::Log::Commits ? 7 : -1);

    ASSERT_EQ(cap->Lines().size(), 1u) << "one warning, nothing else";
    const auto& warning = cap->Lines()[0];
    EXPECT_EQ(warning.level, LogLevel::Warning);
    for (const std::string& part : {path_, std::string("is read-only ("), std::string("cannot be written"),
                                    std::string("changes made this session will not be saved")}) {
      EXPECT_NE(warning.text.find(part), std::string::npos) << part << " in: " << warning.text;
    }
    // Both sides must agree: the hint about missing changes appears when the log could not be
    // read, and stays away in the other cases, where it would be a false alarm.
    EXPECT_EQ(warning.text.find("latest changes may be missing") != std::string::npos,
              c.log == ReadOnlyFile::Log::CommitsWithoutIndex)
        << warning.text;

    // The game plays on with what it sets.
    store->SetInt("Coin", 2000);
    // Together with the lines around it this covers replacing, deleting and adding a key, none of
    // which may reach the file.
    store->SetString("rider", "骑手");
    store->DeleteKey("volume");
    store->SetInt("UnlockLevel", 3);
    EXPECT_EQ(store->GetInt("Coin"), 2000);
    EXPECT_EQ(store->GetString("rider"), "骑手");
    EXPECT_FALSE(store->HasKey("volume"));
    EXPECT_EQ(store->GetInt("UnlockLevel"), 3);

    cap->Clear();
    // Both calls must return false, but only the first may log, so a game that saves often does
    // not fill the log with the same line.
    EXPECT_FALSE(store->Save());
    EXPECT_FALSE(store->Save());
    ASSERT_EQ(cap->Lines().size(), 1u) << "the refusal is told once";
    EXPECT_NE(cap->Lines()[0].text.find("not saved: " + path_), std::string::npos) << cap->Lines()[0].text;
  });
  EXPECT_EQ(Snapshot(dir_), before) << "nothing written, moved or made beside the file";
}

// The two flags are `fileWritable` and `folderWritable`, in that order. In each case at least one
// is false, since with both true the store could write as usual.
INSTANTIATE_TEST_SUITE_P(
    Files, PrefsStoreReadOnlyTest,
    ::testing::Values(ReadOnlyFile{"FileInWritableFolder", false, true, ReadOnlyFile::Log::Empty},
                      ReadOnlyFile{"FileInReadOnlyFolder", false, false, ReadOnlyFile::Log::Empty},
                      ReadOnlyFile{"WritableFileInReadOnlyFolder", true, false, ReadOnlyFile::Log::Empty},
                      ReadOnlyFile{"CommitsInTheLogInWritableFolder", false, true, ReadOnlyFile::Log::Commits},
                      ReadOnlyFile{"CommitsInTheLogInReadOnlyFolder", false, false, ReadOnlyFile::Log::Commits},
                      ReadOnlyFile{"CommitsInALogWithoutItsIndex", false, false,
                                   ReadOnlyFile::Log::CommitsWithoutIndex}),
    [](const ::testing::TestParamInfo<ReadOnlyFile>& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, DamagedReadOnlyFileIsStillMovedAside) {
  WriteBytes(path_, "volume=3\nrider=x\n");
  fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Renaming a file needs write permission on its folder, not on the file, so a read-only file can
  // still be moved aside and replaced here.
  fs::permissions(dir_, fs::perms::all);
  AsPlayer([&] {
    ScopedLogCapture cap;
    auto store = PrefsStore::Open(path_);
    EXPECT_TRUE(store->IsPersistent()) << "a fresh file in its place";
    EXPECT_FALSE(store->IsReadOnly());
    EXPECT_TRUE(cap->Contains("is unusable"));
    store->SetInt("fresh", 1);
  });
  const auto copies = AsideCopies();
  ASSERT_EQ(copies.size(), 1u);
  EXPECT_EQ(ReadBytes(copies[0]), "volume=3\nrider=x\n");
  // Read by the parent after the child has exited, so the value can only have come from the file.
  EXPECT_EQ(PrefsStore::Open(path_)->GetInt("fresh"), 1);
}

// One way for another connection to hold the file while the store opens it. The journal mode
// matters as much as the lock: with a write-ahead log readers can go on beside a writer, while a
// rollback journal shuts them out once the lock is exclusive.
struct LockedFile {
  const char* name;
  const char* journalMode;
  // Run by another connection, which keeps what it took across the store's open.
  const char* holderSql;
  bool readable;  // the store shows the file's values
  bool readOnly;  // and it had to give up writing for that
  friend void PrintTo(const LockedFile& c, std::ostream* os) { *os << c.name; }
};

class PrefsStoreLockedTest : public PrefsStoreTest, public ::testing::WithParamInterface<LockedFile> {};

TEST_P(PrefsStoreLockedTest, ShowsWhatCanBeReadAndNeverSetsTheFileAside) {
  const LockedFile& c = GetParam();
  {
    auto store = PrefsStore::Open(path_);
    store->SetInt("Coin", 1500);
    store->SetString("rider", "小明");
  }
  // Done after the store has closed, because SQLite cannot switch a file out of WAL mode while
  // another connection has it open.
  RawSql(path_, (std::string("PRAGMA journal_mode=") + c.journalMode).c_str());

  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  char* message = nullptr;
  // The SQL leaves its transaction or lock in place, and `other` stays open, so the file is still
  // held when the store opens it.
  ASSERT_EQ(sqlite3_exec(other, c.holderSql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  const auto before = Snapshot(dir_);

  ScopedLogCapture cap;
  auto store = PrefsStore::Open(path_);
  EXPECT_EQ(Snapshot(dir_), before) << "the file is left exactly as the other program has it";
  EXPECT_TRUE(AsideCopies().empty());
  EXPECT_FALSE(cap->Contains("unusable"));
  EXPECT_EQ(store->IsReadOnly(), c.readOnly);
  if (c.readable) {
    EXPECT_EQ(store->GetInt("Coin"), 1500) << "the other program's uncommitted write is not seen";
    EXPECT_EQ(store->GetString("rider"), "小明");
  } else {
    EXPECT_FALSE(store->HasKey("Coin"));
    EXPECT_TRUE(cap->Contains("cannot open " + path_));
    EXPECT_TRUE(cap->Contains("settings will not be saved this session"));
  }
  if (c.readOnly) {
    EXPECT_FALSE(store->IsPersistent());
    ASSERT_EQ(cap->Lines().size(), 1u);
    const auto& warning = cap->Lines()[0];
    EXPECT_EQ(warning.level, LogLevel::Warning);
    for (const std::string& part : {path_, std::string("is locked by another program ("),
                                    std::string("database is locked"), std::string("will not be saved"),
                                    std::string("even after the lock is released")}) {
      EXPECT_NE(warning.text.find(part), std::string::npos) << part << " in: " << warning.text;
    }
  } else if (c.readable) {
    EXPECT_TRUE(store->IsPersistent()) << "write-ahead logging lets it open as usual";
    EXPECT_TRUE(cap->Lines().empty());
  }

  // Ends the open transaction, if there is one. In the exclusive locking mode case the insert has
  // already been committed, so this does nothing useful there and it is the close that releases
  // the file. The result is ignored for that reason.
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);
  store->SetInt("Coin", 2000);
  EXPECT_EQ(store->GetInt("Coin"), 2000) << "the session keeps what it sets";
  EXPECT_EQ(store->IsReadOnly(), c.readOnly) << "read-only stays read-only once the lock is gone";
  // Only a store that could read the file and kept its right to write passes 2000 on to the disk.
  // In the other cases the file still has 1500, because the pending 9999 was rolled back.
  const bool writes = c.readable && !c.readOnly;
  EXPECT_EQ(store->Save(), writes);
  EXPECT_EQ(PrefsStore::Open(path_)->GetInt("Coin"), writes ? 2000 : 1500);
  EXPECT_TRUE(AsideCopies().empty());
}

// The two flags are `readable` and `readOnly`. In WAL mode a writer does not stop readers, so the
// store opens normally. With a rollback journal, a pending write still lets others read but not
// write, while an exclusive transaction blocks reading too. Exclusive locking mode keeps even a
// WAL file to one connection.
INSTANTIATE_TEST_SUITE_P(
    Holders, PrefsStoreLockedTest,
    ::testing::Values(
        LockedFile{"WalWithAnExclusiveTransaction", "WAL", "BEGIN EXCLUSIVE", true, false},
        LockedFile{"WalWithAPendingWrite", "WAL", "BEGIN IMMEDIATE; UPDATE prefs SET value = 9999 WHERE key = 'Coin'",
                   true, false},
        LockedFile{"JournalWithAPendingWrite", "DELETE",
                   "BEGIN IMMEDIATE; UPDATE prefs SET value = 9999 WHERE key = 'Coin'", true, true},
        LockedFile{"JournalWithAnExclusiveTransaction", "DELETE", "BEGIN EXCLUSIVE", false, false},
        LockedFile{"WalHeldInExclusiveLockingMode", "WAL",
                   "PRAGMA locking_mode=EXCLUSIVE; INSERT INTO prefs VALUES ('holder', 'int', 1)", false, false}),
    [](const ::testing::TestParamInfo<LockedFile>& info) { return std::string(info.param.name); });

TEST_F(PrefsStoreTest, WriteBlockedByAnotherProcessIsKeptAndRetried) {
  auto store = PrefsStore::Open(path_);
  store->SetInt("coins", 1);

  // A second connection in this same process is enough, because SQLite applies its locks between
  // connections and not just between processes.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path_.c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    ScopedLogCapture cap;
    store->SetInt("coins", 2);  // waits out the busy timeout, then gives up
    EXPECT_TRUE(cap->Contains("could not save 'coins'"));
  }
  EXPECT_EQ(store->GetInt("coins"), 2) << "the session keeps the value it was given";
  sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(other);

  // Same value again: must not be skipped as unchanged, since the disk never got it.
  ScopedLogCapture cap;
  store->SetInt("coins", 2);
  EXPECT_TRUE(cap->Contains("works again"));
  // Read through a separate store while the first is still open, so the value comes from the file
  // and not from the first store's memory.
  EXPECT_EQ(PrefsStore::Open(path_)->GetInt("coins"), 2);
}

TEST(PrefsStoreMemoryTest, InMemoryStoreWorksWithoutAFile) {
  auto store = PrefsStore::CreateInMemory();
  EXPECT_FALSE(store->IsPersistent());
  store->SetInt("a", 1);
  store->SetString("a", "x");
  EXPECT_EQ(store->GetString("a"), "x");
  store->DeleteKey("a");
  EXPECT_FALSE(store->HasKey("a"));
}

TEST(PrefsStoreMemoryTest, EmptyPathFallsBackToMemoryWithAnError) {
  ScopedLogCapture cap;
  auto store = PrefsStore::Open("");
  EXPECT_FALSE(store->IsPersistent());
  ASSERT_EQ(cap->Lines().size(), 1u);
  EXPECT_EQ(cap->Lines()[0].level, LogLevel::Error);
}

// Environment variables belong to the whole process, so the fixture saves both before a test and
// puts them back afterwards; otherwise later tests would see the changed values.
class DefaultPrefsPathTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Remember("XDG_DATA_HOME", xdg_);
    Remember("HOME", home_);
  }
  void TearDown() override {
    Restore("XDG_DATA_HOME", xdg_);
    Restore("HOME", home_);
  }
  static void Set(const char* name, const char* value) {
    // A null value removes the variable, which is not the same as setting it to an empty string.
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  static void Remember(const char* name, std::optional<std::string>& slot) {
    // The slot stays empty when the variable was not set, and Restore() then unsets it again. The
    // text is copied because setenv() may invalidate the pointer that getenv() returned.
    if (const char* v = std::getenv(name)) slot = v;
  }
  static void Restore(const char* name, const std::optional<std::string>& slot) {
    Set(name, slot ? slot->c_str() : nullptr);
  }
  std::optional<std::string> xdg_;
  std::optional<std::string> home_;
};

TEST_F(DefaultPrefsPathTest, FollowsXdgThenHome) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // XDG_DATA_HOME wins when it is usable, even without HOME. A slash at its end must not be
  // doubled: "/data/" and "/data" give the same path. If it is unset or relative, ".local/share"
  // under HOME is used.
  const Case cases[] = {
      {"/data", "/home/u", "/data/rampline/prefs.sqlite3"},
      {"/data/", "/home/u", "/data/rampline/prefs.sqlite3"},
      {nullptr, "/home/u", "/home/u/.local/share/rampline/prefs.sqlite3"},
      {"", "/home/u", "/home/u/.local/share/rampline/prefs.sqlite3"},
      {"relative/dir", "/home/u", "/home/u/.local/share/rampline/prefs.sqlite3"},  // must be absolute
      {"/data", nullptr, "/data/rampline/prefs.sqlite3"},
  };
  for (const Case& c : cases) {
    Set("XDG_DATA_HOME", c.xdg);
    Set("HOME", c.home);
    EXPECT_EQ(DefaultPrefsPath(), c.expected) << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)")
                                              << " HOME=" << (c.home ? c.home : "(unset)");
  }
}

TEST_F(DefaultPrefsPathTest, WithoutHomeUsesTheAccountsHomeFolder) {
  Set("XDG_DATA_HOME", nullptr);
  Set("HOME", nullptr);
  // With both variables gone, the folder has to come from the account's own record. That differs
  // between machines, so the checks are limited to an absolute path and the fixed ending.
  const std::string path = DefaultPrefsPath();
  ASSERT_FALSE(path.empty());
  EXPECT_EQ(path.front(), '/');
  EXPECT_TRUE(path.ends_with("/.local/share/rampline/prefs.sqlite3")) << path;
}

}  // namespace
}  // namespace engine
