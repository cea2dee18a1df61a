// A claim and a spin against a store that refuses in the middle of their commit: nothing is
// paid, nothing is used, and the claim or the spin is still there to be had.
#include "game/daily/lucky_wheel.h"
#include "game/daily/sign_in.h"

#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "game/state/global_values_manager.h"
#include "game/state/local_date_time.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using GVM = GlobalValuesManager;

// Works on a real store file, because the tests alter it through raw SQLite and reopen it to see
// what was kept. The game's counters, the store in use and the clock are static, so SetUp and
// TearDown both put them back.
class DailyStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GVM::ResetStaticState();
    engine::PlayerPrefs::Use(nullptr);
    // The process id keeps test processes that run side by side out of each other's files; the
    // remove_all clears what an earlier process with the same id left behind.
    dir = "/tmp/rampline-daily-" + std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    path = dir + "/prefs.sqlite3";
    // The clock stands still, so the sign-in day cannot change in the middle of a test.
    LocalClock::SetOverride([] { return *ParseLocalDateTime("2026-03-01 10:00:00"); });
  }
  void TearDown() override {
    engine::PlayerPrefs::Use(nullptr);
    LocalClock::SetOverride({});
    GVM::ResetStaticState();
    std::filesystem::remove_all(dir);
  }
  // The file refuses any row for `key`, after the rows before it in a commit went in.
  void Refuse(const std::string& key) {
    // Call this only after a store was opened at `path`: CREATE TRIGGER fails without the `prefs`
    // table. The store in use is swapped for a newly opened one, while the game's static counters
    // stay as they are.
    engine::PlayerPrefs::Use(nullptr);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    // A write can arrive as an insert of a new row or as an update of an old one, so both are
    // refused.
    for (const char* when : {"INSERT", "UPDATE"}) {
      const std::string sql = std::string("CREATE TRIGGER refuse_") + when + " BEFORE " + when +
                              " ON prefs WHEN NEW.key = '" + key + "' BEGIN SELECT RAISE(ABORT, 'disk refused'); END;";
      // RAISE(ABORT) undoes only the failing statement and leaves the transaction open with its
      // earlier rows, so those disappear only if the commit is rolled back.
      ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    }
    sqlite3_close(db);
    engine::PlayerPrefs::Use(engine::PrefsStore::Open(path));
  }
  // Reads through a newly opened store, so a value held only in memory does not count; -1 means
  // there is no row. No store is in use afterwards: call Use again before the game goes on.
  int Stored(const std::string& key) {
    engine::PlayerPrefs::Use(nullptr);
    return engine::PrefsStore::Open(path)->GetInt(key, -1);
  }
  std::string dir, path;
};

TEST_F(DailyStoreTest, AClaimTheStoreRefusesPaysNothingAndStaysOpen) {
  {
    auto store = engine::PrefsStore::Open(path);
    store->SetInt("Coin", 100);
  }
  engine::PlayerPrefs::Use(engine::PrefsStore::Open(path));
  // The balance lives in the file and in this static, so the test sets both to the same 100.
  GVM::coin = 100;
  ASSERT_EQ(sign_in::CheckSignIn(), daily::DayStep::First);
  ASSERT_TRUE(sign_in::Claimable());
  Refuse("Coin");  // the claim's mark goes first, the balance second
  EXPECT_EQ(sign_in::Claim(1), sign_in::ClaimResult::StoreRefused);
  EXPECT_EQ(GVM::coin, 100);
  EXPECT_TRUE(sign_in::Claimable()) << "the claim is not lost";
  // 0 and not -1: the row was there before the claim, and the 1 that the claim wrote ahead of the
  // refused balance was taken back.
  EXPECT_EQ(Stored("HasSignInDay1"), 0) << "the day counted, its claim not stored";
  EXPECT_EQ(Stored("Coin"), 100);

  // The store works again (the game was started anew): the day pays, once.
  {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "DROP TRIGGER refuse_INSERT; DROP TRIGGER refuse_UPDATE;", nullptr, nullptr, nullptr);
    sqlite3_close(db);
  }
  engine::PlayerPrefs::Use(engine::PrefsStore::Open(path));
  EXPECT_EQ(sign_in::Claim(1), sign_in::ClaimResult::Paid);
  // The first day pays 500, so 100 becomes 600; the second claim below leaves it there.
  EXPECT_EQ(GVM::coin, 600);
  EXPECT_EQ(sign_in::Claim(1), sign_in::ClaimResult::AlreadyClaimed);
  EXPECT_EQ(Stored("Coin"), 600);
  EXPECT_EQ(Stored("HasSignInDay1"), 1);
}

TEST_F(DailyStoreTest, ASpinTheStoreRefusesUsesNoFreeSpinAndPaysNothing) {
  {
    auto store = engine::PrefsStore::Open(path);
    store->SetInt("FreeCount", 1);
  }
  GVM::FreeCount = 1;
  GVM::rotationCount = 5;  // the guarantee is due: a grand prize would be drawn
  const std::vector<Prize> prizes = wheel::DefaultPrizes();
  wheel::Lists lists = wheel::Lists::From(prizes);
  Refuse("FreeCount");
  // `true` asks for a free spin, the kind that has to write FreeCount and so meets the refusal.
  const wheel::Outcome out = wheel::Spin(prizes, lists, true, [] { return 0.5f; });
  EXPECT_EQ(out.result, wheel::Outcome::Result::StoreRefused);
  EXPECT_EQ(GVM::FreeCount, 1);
  EXPECT_EQ(GVM::Lotterynumber, 0);
  EXPECT_EQ(GVM::rotationCount, 5);
  EXPECT_EQ(GVM::coin, 0);
  EXPECT_EQ(lists.grand.size(), 4u) << "the grand prize stays to be drawn";
  EXPECT_EQ(Stored("FreeCount"), 1);
  // These keys had no row before the spin, so anything but -1 would be a piece of the refused
  // commit left in the file.
  EXPECT_EQ(Stored("Lotterynumber"), -1);
  EXPECT_EQ(Stored("R4_Slider"), -1);
  for (int n : {2, 4}) {
    EXPECT_EQ(Stored("UnlockBike" + std::to_string(n)), -1);
    EXPECT_EQ(Stored("UnlockCharacter" + std::to_string(n)), -1);
  }
}

// Segment by segment: what a spin landing there pays, with the item owned or not.
TEST_F(DailyStoreTest, EverySegmentPaysItsCoinsOrItsItem) {
  // An item that is already owned pays coins in its place: segment 6 unlocks bike 4, or pays 4000
  // if that bike is owned.
  struct Case {
    int segment;
    bool owned;
    int coins;
    const char* key;  // the item key a win writes, or ""
  };
  const Case cases[] = {{0, false, 5000, ""},  {1, false, 3500, ""}, {2, false, 0, "UnlockBike2"},
                        {2, true, 200, ""},    {3, false, 3000, ""}, {4, false, 0, "UnlockCharacter4"},
                        {4, true, 2000, ""},   {5, false, 2500, ""}, {6, false, 0, "UnlockBike4"},
                        {6, true, 4000, ""},   {7, false, 2000, ""}, {8, false, 0, "UnlockCharacter2"},
                        {8, true, 200, ""},    {9, false, 1500, ""}};
  const std::vector<Prize> all = wheel::DefaultPrizes();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.segment);
    engine::PlayerPrefs::Use(nullptr);
    GVM::ResetStaticState();
    const wheel::SegmentReward r = wheel::RewardOf(c.segment);
    if (c.owned) engine::PlayerPrefs::SetInt(garage::UnlockKey(r.item, r.n), 1);
    // A wheel of that one segment: the guarantee draws it, the ordinary draw too.
    std::vector<Prize> prizes(all.size(), Prize{"none", 0.0f});
    // The other places stay filled with empty prizes, so the segment keeps the index it has on the
    // full wheel.
    prizes[c.segment] = all[c.segment];
    wheel::Lists lists = wheel::Lists::From(prizes);
    // An item segment starts one spin short of the guarantee, so this spin reaches it; a coin
    // segment starts from 0 and goes through the ordinary draw.
    GVM::rotationCount = r.isItem ? wheel::kGuarantee - 1 : 0;
    const wheel::Outcome out = wheel::Spin(prizes, lists, false, [] { return 0.3f; });
    ASSERT_EQ(out.result, wheel::Outcome::Result::Spun);
    EXPECT_EQ(out.segment, c.segment);
    EXPECT_EQ(GVM::coin, c.coins);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("Coin", 0), c.coins);
    if (*c.key) EXPECT_EQ(engine::PlayerPrefs::GetInt(c.key, 0), 1);
    if (r.isItem) EXPECT_EQ(GVM::rotationCount, 0) << "an item segment resets the guarantee, owned or not";
  }
}

TEST_F(DailyStoreTest, TheSixthSpinEverGivesRiderFourThroughTheBar) {
  const std::vector<Prize> prizes = wheel::DefaultPrizes();
  wheel::Lists lists = wheel::Lists::From(prizes);
  GVM::FreeCount = 10;
  // Each spin moves the bar one step, and the step to 6 gives the rider whatever segment was
  // drawn.
  for (int k = 1; k <= 6; ++k) {
    const wheel::Outcome out = wheel::Spin(prizes, lists, true, [] { return 0.99f; });
    ASSERT_EQ(out.result, wheel::Outcome::Result::Spun);
    EXPECT_EQ(out.slider, k);
    EXPECT_EQ(out.riderBySlider, k == 6);
  }
  EXPECT_EQ(engine::PlayerPrefs::GetInt("UnlockCharacter4", 0), 1);
  EXPECT_EQ(GVM::FreeCount, 4);
  // The bar stays at 6 and does not give the rider a second time. The six free spins took
  // FreeCount from 10 to 4, and this one leaves it alone.
  const wheel::Outcome seventh = wheel::Spin(prizes, lists, false, [] { return 0.99f; });
  EXPECT_FALSE(seventh.riderBySlider);
  EXPECT_EQ(seventh.slider, 6);
  EXPECT_EQ(GVM::FreeCount, 4) << "a video spin uses no free spin";
}

}  // namespace
