// Rows another tool wrote with keys that are not text: the store writes and deletes by text
// key, so such a row would shadow what the game writes and come back after a delete.

#include "engine/platform/prefs_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

class PrefsStoreKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/rampline-prefs-keys-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/prefs.sqlite3";
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  void Sql(const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    const std::string text = message ? message : "";
    sqlite3_free(message);
    sqlite3_close(db);
    ASSERT_EQ(rc, SQLITE_OK) << text;
  }
  std::string dir_;
  std::string path_;
};

TEST_F(PrefsStoreKeysTest, RowsWhoseKeyIsNotTextAreIgnoredSoWritesAndDeletesStick) {
  struct Case {
    const char* label;
    const char* schema;  // empty: the store's own table
    const char* rows;
    const char* key;     // the text the foreign key reads as
  };
  const Case cases[] = {
      {"blob key in the store's own table", "", "INSERT INTO prefs VALUES (x'6c6576656c', 'int', 1)", "level"},
      {"number key in an untyped table", "CREATE TABLE prefs (key PRIMARY KEY, type, value)",
       "INSERT INTO prefs VALUES (5, 'int', 1)", "5"},
      {"null key in an untyped table", "CREATE TABLE prefs (key PRIMARY KEY, type, value)",
       "INSERT INTO prefs VALUES (NULL, 'string', 'x')", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    if (*c.schema) {
      Sql(c.schema);
    } else {
      PrefsStore::Open(path_);  // creates the table
    }
    Sql(c.rows);
    {
      ScopedLogCapture cap;
      auto store = PrefsStore::Open(path_);
      EXPECT_FALSE(store->HasKey(c.key));
      EXPECT_TRUE(cap->Contains("is not text")) << "the row is reported";
      store->SetInt(c.key, 7);
    }
    {
      auto store = PrefsStore::Open(path_);
      EXPECT_EQ(store->GetInt(c.key, -1), 7) << "the written value reads back";
      store->DeleteKey(c.key);
    }
    auto store = PrefsStore::Open(path_);
    EXPECT_FALSE(store->HasKey(c.key)) << "a deleted key stays deleted";
    EXPECT_TRUE(store->IsPersistent());
  }
}

}  // namespace
}  // namespace engine
