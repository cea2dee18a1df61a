// Several values stored as one: a purchase takes the coins and gives the item together,
// or does neither, whatever stops the game or the disk in the middle.
#include "engine/platform/prefs_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

void RawSql(const std::string& path, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  const std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << text;
}

// A purchase as the garage makes it: the balance, the item and the choice.
const std::vector<PrefWrite> kPurchase = {
    {"Coin", 1}, {"UnlockBike3", 1}, {"ChoseBike", 2}};

class PrefsCommitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/rampline-commit-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir_ = pattern;
    path_ = dir_ + "/prefs.sqlite3";
    auto store = PrefsStore::Open(path_);
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("Coin", 10001);
    store->SetInt("UnlockBike3", 0);
    store->SetInt("ChoseBike", 0);
  }
  void TearDown() override {
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  // What a later launch finds in the file.
  void ExpectUntouched(const PrefsStore& store) {
    EXPECT_EQ(store.GetInt("Coin"), 10001);
    EXPECT_EQ(store.GetInt("UnlockBike3"), 0);
    EXPECT_EQ(store.GetInt("ChoseBike"), 0);
  }
  std::string dir_;
  std::string path_;
};

TEST_F(PrefsCommitTest, EveryValueIsStoredAndReadsBackAfterReopening) {
  {
    auto store = PrefsStore::Open(path_);
    ASSERT_TRUE(store->Commit(kPurchase));
    EXPECT_EQ(store->GetInt("Coin"), 1);
    EXPECT_EQ(store->GetInt("UnlockBike3"), 1);
  }
  auto store = PrefsStore::Open(path_);
  EXPECT_EQ(store->GetInt("Coin"), 1);
  EXPECT_EQ(store->GetInt("UnlockBike3"), 1);
  EXPECT_EQ(store->GetInt("ChoseBike"), 2);
  // Types other than int go through the same statement.
  ASSERT_TRUE(store->Commit({{"Volume", 0.5f}, {"Name", std::string("小明")}}));
  EXPECT_EQ(store->GetFloat("Volume"), 0.5f);
  EXPECT_EQ(store->GetString("Name"), "小明");
}

// The file refuses the second row (a trigger stands in for a full disk or an I/O error):
// the balance written just before it must not stay behind, on disk or in memory.
TEST_F(PrefsCommitTest, AWriteThatFailsHalfwayChangesNothing) {
  RawSql(path_,
         "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'UnlockBike3' "
         "BEGIN SELECT RAISE(ABORT, 'disk refused'); END;");
  {
    ScopedLogCapture log;
    auto store = PrefsStore::Open(path_);
    EXPECT_FALSE(store->Commit(kPurchase));
    ExpectUntouched(*store);
    EXPECT_TRUE(log->Contains("could not save 3 values together (stopped at 'UnlockBike3')"));
    // The store goes on working after the refusal.
    store->SetInt("Other", 5);
    EXPECT_EQ(store->GetInt("Other"), 5);
  }
  RawSql(path_, "DROP TRIGGER refuse;");
  auto store = PrefsStore::Open(path_);
  ExpectUntouched(*store);
  EXPECT_EQ(store->GetInt("Other"), 5);
}

// A kill between the rows of one commit, the moment the balance has been written: the
// next launch finds the coins and the bike as they were before the purchase.
void KillNow(sqlite3_context*, int, sqlite3_value**) { raise(SIGKILL); }
int AddKillFunction(sqlite3* db, const char**, const struct sqlite3_api_routines*) {
  return sqlite3_create_function(db, "kill_now", 0, SQLITE_UTF8, nullptr, KillNow, nullptr, nullptr);
}

TEST_F(PrefsCommitTest, AKillInTheMiddleOfACommitKeepsTheOldValues) {
  RawSql(path_,
         "CREATE TRIGGER die AFTER INSERT ON prefs WHEN NEW.key = 'UnlockBike3' "
         "BEGIN SELECT kill_now(); END;");
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // Every connection of the child, the store's included, learns kill_now().
    sqlite3_auto_extension(reinterpret_cast<void (*)()>(AddKillFunction));
    auto store = PrefsStore::Open(path_);
    if (!store->IsPersistent()) _exit(2);
    store->Commit(kPurchase);
    _exit(3);  // not reached: the trigger kills the child inside the commit
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "child exited with " << WEXITSTATUS(status);
  ASSERT_EQ(WTERMSIG(status), SIGKILL);

  RawSql(path_, "DROP TRIGGER die;");
  auto store = PrefsStore::Open(path_);
  ExpectUntouched(*store);
}

TEST(PrefsCommitMemoryTest, AStoreWithoutAFileTakesEveryValue) {
  auto store = PrefsStore::CreateInMemory();
  EXPECT_TRUE(store->Commit(kPurchase));
  EXPECT_EQ(store->GetInt("Coin"), 1);
  EXPECT_EQ(store->GetInt("ChoseBike"), 2);
  EXPECT_TRUE(store->Commit({}));
}

}  // namespace
}  // namespace engine
