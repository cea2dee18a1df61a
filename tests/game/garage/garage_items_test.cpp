// The garage's rules: prices that agree with their labels, purchases that take the coins
// and give the item together, and a store that fails in the middle of a purchase.
#include "game/garage/garage_items.h"

#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/prefs_store.h"
#include "game/state/global_values_manager.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace {

using garage::BuyResult;
using garage::Item;

// Each test starts from reset game state with no store handed to PlayerPrefs. Values set there can
// still be read back, which the purchase test relies on.
class GarageItemsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GlobalValuesManager::ResetStaticState();
    // The chosen index counts from 0 while items are numbered from 1, so 0 here means bike 1.
    GlobalValuesManager::choseBike = 0;
    GlobalValuesManager::choseCharacter = 0;
    engine::PlayerPrefs::Use(nullptr);
  }
  void TearDown() override {
    // Let go of a store the test installed, so the next test doesn't write to its file.
    engine::PlayerPrefs::Use(nullptr);
    GlobalValuesManager::ResetStaticState();
  }
};

TEST_F(GarageItemsTest, EveryLabelShowsWhatThePurchaseCharges) {
  struct Case {
    Item item;
    int n;
    int charge;
  };
  // A charge of 0 marks an item that isn't sold, and -1 a number outside 1 to 5. Both get an empty
  // label.
  const Case cases[] = {{Item::Bike, 1, 0},      {Item::Bike, 2, 5000},   {Item::Bike, 3, 10000},
                        {Item::Bike, 4, 50000},  {Item::Bike, 5, 99999},  {Item::Rider, 2, 5000},
                        {Item::Rider, 3, 70000}, {Item::Rider, 4, 90000}, {Item::Rider, 5, 99999},
                        {Item::Bike, 0, -1},     {Item::Rider, 6, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(garage::PurchaseCharge(c.item, c.n), c.charge) << c.n;
    EXPECT_EQ(garage::PriceLabel(c.item, c.n), c.charge > 0 ? std::to_string(c.charge) : "") << c.n;
  }
  garage::Attributes a;
  ASSERT_TRUE(garage::AttributesOf(Item::Bike, 4, a));
  EXPECT_EQ(garage::AttributeText(a.first), "100");
  EXPECT_EQ(garage::AttributeText(a.second), "80");
  EXPECT_FALSE(garage::AttributesOf(Item::Rider, 6, a));
}

TEST_F(GarageItemsTest, ExactlyEnoughCoinsBuyAndOneLessBuysNothing) {
  // One coin short of 99999: the refusal must leave balance, ownership and choice alone.
  GlobalValuesManager::coin = 99998;
  EXPECT_EQ(garage::Buy(Item::Bike, 5), BuyResult::NotEnoughCoins);
  EXPECT_EQ(GlobalValuesManager::coin, 99998);
  EXPECT_FALSE(garage::Owns(Item::Bike, 5));
  EXPECT_EQ(GlobalValuesManager::choseBike, 0);

  GlobalValuesManager::coin = 99999;
  EXPECT_EQ(garage::Buy(Item::Bike, 5), BuyResult::Bought);
  EXPECT_EQ(GlobalValuesManager::coin, 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Coin"), 0);
  EXPECT_TRUE(garage::Owns(Item::Bike, 5));
  // Buying also selects the item: bike 5 is stored as index 4.
  EXPECT_EQ(GlobalValuesManager::choseBike, 4);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("ChoseBike"), 4);

  // Plenty of coins, so neither refusal below can come from the balance.
  GlobalValuesManager::coin = 200000;
  EXPECT_EQ(garage::Buy(Item::Bike, 5), BuyResult::AlreadyOwned);
  EXPECT_EQ(garage::Buy(Item::Bike, 1), BuyResult::NotForSale);
  EXPECT_EQ(GlobalValuesManager::coin, 200000);
  // Choosing needs ownership; granting gives it without coins.
  EXPECT_FALSE(garage::Choose(Item::Rider, 4));
  // A grant selects the rider too: rider 4 becomes index 3.
  EXPECT_TRUE(garage::Grant(Item::Rider, 4));
  EXPECT_EQ(GlobalValuesManager::choseCharacter, 3);
  EXPECT_EQ(GlobalValuesManager::coin, 200000);
}

// The store's file refuses the ownership row after the balance row: the purchase is
// refused as a whole, on disk, in the store's memory and in the game-state record.
TEST_F(GarageItemsTest, AStoreThatFailsMidPurchaseKeepsTheCoinsAndGivesNothing) {
  // The process id keeps runs going on at the same time out of each other's directory.
  const std::string dir = "/tmp/rampline-garage-" + std::to_string(::getpid());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/prefs.sqlite3";
  {
    // Creates the prefs table the trigger needs; the scope ends the store before the raw
    // connection opens.
    auto store = engine::PrefsStore::Open(path);
    store->SetInt("Coin", 20000);
  }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // The trigger is saved in the file, so it also fires for the store opened later. ABORT undoes
  // only the failing statement, so a coin row already written goes back only if the whole purchase
  // is rolled back.
  ASSERT_EQ(sqlite3_exec(db,
                         "CREATE TRIGGER refuse BEFORE INSERT ON prefs WHEN NEW.key = 'UnlockBike3' "
                         "BEGIN SELECT RAISE(ABORT, 'disk refused'); END;",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);

  engine::PlayerPrefs::Use(engine::PrefsStore::Open(path));
  GlobalValuesManager::coin = 20000;
  // Bike 3 costs 10000, so the coins suffice and only the trigger can stop it. A half-done
  // purchase would show 10000.
  EXPECT_EQ(garage::Buy(Item::Bike, 3), BuyResult::StoreRefused);
  EXPECT_EQ(GlobalValuesManager::coin, 20000);
  EXPECT_EQ(GlobalValuesManager::choseBike, 0);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("Coin"), 20000);
  EXPECT_FALSE(garage::Owns(Item::Bike, 3));
  engine::PlayerPrefs::Use(nullptr);

  // A new store reads what reached the disk, not what the old one held in memory.
  auto reopened = engine::PrefsStore::Open(path);
  EXPECT_EQ(reopened->GetInt("Coin"), 20000);
  EXPECT_EQ(reopened->GetInt("UnlockBike3"), 0);
  // Close the database before its directory is deleted.
  reopened.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace
