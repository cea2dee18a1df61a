/*
 * Exercises a store that keeps the best run of a level as a file, with a fresh scratch folder for
 * each test. Runs that differ only in finish time are offered and then loaded back under an
 * expectation of level, content hash, bike and rider. The checks cover what Offer and Load return
 * and, where a file could be harmed, the bytes on disk.
 */
#include "game/ghosts/best_run_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

class BestRunStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "rampline_best_run_XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs the string's own writable
    // buffer.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { fs::remove_all(dir_); }

  static RunRecord Run(double time) {
    RunRecord r;
    r.level = 2;
    r.contentHash = 77;
    r.bike = 1;
    r.rider = 1;
    r.finishTime = time;
    r.AddFrame(0.02f, kRunThrottle);
    r.poses.push_back({0.0f, 1.0f, 2.0f, 0.0f});
    return r;
  }
  // The same level, content hash, bike and rider that Run() fills in, so a load matches until a
  // test alters one of them.
  static RunExpectation Level2() { return {2, 77, 1, 1}; }
  // SetUp makes only the parent folder, so the first Offer has to succeed while this one does not
  // exist yet.
  std::string Folder() const { return BestRunStore::FolderBeside((fs::path(dir_) / "prefs.sqlite3").string()); }
  static std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string dir_;
};

TEST_F(BestRunStoreTest, TheFolderIsBesideThePreferenceStore) {
  EXPECT_EQ(BestRunStore::FolderBeside("/a/b/prefs.sqlite3"), "/a/b/ghosts");
  EXPECT_EQ(BestRunStore::FolderBeside(""), "");
  EXPECT_EQ(BestRunStore(Folder()).PathOf(7), (fs::path(Folder()) / "level_007.run").string());
}

TEST_F(BestRunStoreTest, OnlyAFasterRunReplacesTheBest) {
  BestRunStore store(Folder());
  EXPECT_FALSE(store.Load(Level2()).best);
  auto first = store.Offer(Run(20.0));
  EXPECT_TRUE(first.saved);
  EXPECT_FALSE(first.previousTime);
  struct Case {
    double time;
    bool saved;
    double bestAfter;
  };
  // The cases build on each other in this order. A tie at 20.0 does not replace the best, and 19.0
  // would have beaten the first run but loses to the 18.5 saved just before it.
  for (const Case c : {Case{21.0, false, 20.0}, Case{20.0, false, 20.0}, Case{18.5, true, 18.5}, Case{19.0, false, 18.5}}) {
    const auto offer = store.Offer(Run(c.time));
    EXPECT_EQ(offer.saved, c.saved) << c.time;
    EXPECT_TRUE(offer.previousTime) << c.time;
    // A new store object reads what is on disk, as the next start of the game would.
    const auto best = BestRunStore(Folder()).Load(Level2());
    ASSERT_TRUE(best.best) << c.time;
    EXPECT_EQ(best.best->finishTime, c.bestAfter) << c.time;
  }
  EXPECT_FALSE(fs::exists(store.PathOf(2) + ".new")) << "no temporary file left behind";
}

TEST_F(BestRunStoreTest, ADamagedBestIsReportedAndAFinishedRunTakesItsPlace) {
  BestRunStore store(Folder());
  ASSERT_TRUE(store.Offer(Run(20.0)).saved);
  const std::string good = Slurp(store.PathOf(2));
  // The temporary stream closes at the end of the statement, so the shortened file is complete on
  // disk before Load reads it.
  std::ofstream(store.PathOf(2), std::ios::binary | std::ios::trunc) << good.substr(0, good.size() - 3);
  const auto damaged = store.Load(Level2());
  EXPECT_FALSE(damaged.best);
  EXPECT_NE(damaged.error.find("truncated"), std::string::npos) << damaged.error;
  // 25.0 is slower than the damaged 20.0 and is still saved, since a best that cannot be read does
  // not compete.
  EXPECT_TRUE(store.Offer(Run(25.0)).saved);
  EXPECT_EQ(store.Load(Level2()).best->finishTime, 25.0);
}

TEST_F(BestRunStoreTest, ABestOfChangedContentIsNotRiddenAgainst) {
  BestRunStore store(Folder());
  ASSERT_TRUE(store.Offer(Run(20.0)).saved);
  RunExpectation changed = Level2();
  changed.contentHash = 78;
  const auto load = store.Load(changed);
  EXPECT_FALSE(load.best);
  EXPECT_NE(load.error.find("has changed"), std::string::npos) << load.error;
}

TEST_F(BestRunStoreTest, AFailedWriteKeepsThePreviousBest) {
  BestRunStore store(Folder());
  ASSERT_TRUE(store.Offer(Run(20.0)).saved);
  const std::string before = Slurp(store.PathOf(2));
  // The temporary file's name taken by a folder: the write cannot start.
  fs::create_directory(store.PathOf(2) + ".new");
  const auto offer = store.Offer(Run(10.0));
  EXPECT_FALSE(offer.saved);
  EXPECT_FALSE(offer.error.empty());
  // 10.0 would have won, so unchanged bytes show that the old file is not touched before the new
  // one is written.
  EXPECT_EQ(Slurp(store.PathOf(2)), before);
  EXPECT_EQ(store.Load(Level2()).best->finishTime, 20.0);
}

TEST_F(BestRunStoreTest, WithoutAFolderTheBestLivesInMemory) {
  BestRunStore store("");
  EXPECT_TRUE(store.Offer(Run(20.0)).saved);
  EXPECT_FALSE(store.Offer(Run(22.0)).saved);
  EXPECT_EQ(store.Load(Level2()).best->finishTime, 20.0);
  EXPECT_FALSE(store.Offer(RunRecord{}).saved) << "level 0 does not exist";
}

}  // namespace
