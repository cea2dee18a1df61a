/*
 * Holds the shop's rules for bikes and riders: charges, bar values, ownership, buying, granting
 * and choosing. Item numbers start at 1, while the chosen index in the game state and in the
 * preference store is one lower. Buy and Grant share one storing step, which commits to the store
 * first and changes the values in memory only once that has succeeded.
 */
#include "game/garage/garage_items.h"

#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "game/state/global_values_manager.h"

#include <cmath>
#include <vector>

namespace garage {

namespace {

using GVM = GlobalValuesManager;

bool InRange(int n) { return n >= 1 && n <= kItemCount; }

// Bike 3 is charged 10000, between bike 2 (5000) and bike 4 (50000); its label says the
// same. Riders climb in price with their numbers.
constexpr int kBikeCharge[kItemCount] = {0, 5000, 10000, 50000, 99999};
constexpr int kRiderCharge[kItemCount] = {0, 5000, 70000, 90000, 99999};

constexpr Attributes kBikeBars[kItemCount] = {
    {0.2f, 0.2f, 0.4f}, {0.4f, 0.6f, 0.4f}, {0.8f, 0.6f, 0.6f}, {1.0f, 0.8f, 0.4f}, {0.8f, 1.0f, 0.6f}};
constexpr Attributes kRiderBars[kItemCount] = {
    {0.2f, 0.2f, 0.2f}, {0.6f, 0.2f, 0.4f}, {0.4f, 0.6f, 0.6f}, {0.8f, 0.4f, 0.2f}, {1.0f, 0.8f, 0.4f}};

int& ChosenField(Item item) { return item == Item::Bike ? GVM::choseBike : GVM::choseCharacter; }

const char* What(Item item) { return item == Item::Bike ? "bike" : "rider"; }

// A null `coins` means nothing is paid, and the balance is left alone. For bike 3 this writes
// UnlockBike3 = 1 and ChoseBike = 2.
bool StoreOwnedAndChosen(Item item, int n, const int* coins) {
  std::vector<engine::PrefWrite> writes;
  if (coins) writes.push_back({"Coin", *coins});
  writes.push_back({UnlockKey(item, n), 1});
  writes.push_back({ChosenKey(item), n - 1});
  if (!engine::PlayerPrefs::Commit(writes)) {
    engine::Log::Warningf("Garage: {} {} could not be stored; nothing changed", What(item), n);
    return false;
  }
  if (coins) GVM::coin = *coins;
  ChosenField(item) = n - 1;
  return true;
}

}  // namespace

int PurchaseCharge(Item item, int n) {
  // An unknown number gives -1 and item 1 gives 0; Buy refuses both as not for sale, and
  // PriceLabel leaves both blank.
  if (!InRange(n)) return -1;
  return item == Item::Bike ? kBikeCharge[n - 1] : kRiderCharge[n - 1];
}

std::string PriceLabel(Item item, int n) {
  const int charge = PurchaseCharge(item, n);
  return charge > 0 ? std::to_string(charge) : std::string();
}

bool IsWheelItem(int n) { return n == 2 || n == 4; }

std::string UnlockKey(Item item, int n) {
  return (item == Item::Bike ? "UnlockBike" : "UnlockCharacter") + std::to_string(n);
}

const char* ChosenKey(Item item) { return item == Item::Bike ? "ChoseBike" : "ChoseCharacter"; }

bool Owns(Item item, int n) {
  // Item 1 belongs to the player from the start and needs no stored entry.
  if (n == 1) return true;
  return InRange(n) && engine::PlayerPrefs::GetInt(UnlockKey(item, n), 0) == 1;
}

int ChosenNumber(Item item) { return ChosenField(item) + 1; }

bool AttributesOf(Item item, int n, Attributes& out) {
  if (!InRange(n)) return false;
  out = item == Item::Bike ? kBikeBars[n - 1] : kRiderBars[n - 1];
  return true;
}

// Rounded rather than cut, so a product just under 60 still reads "60" and not "59".
std::string AttributeText(float value) { return std::to_string(static_cast<int>(std::lround(value * 100.0f))); }

BuyResult Buy(Item item, int n) {
  const int charge = PurchaseCharge(item, n);
  if (charge <= 0) return BuyResult::NotForSale;
  if (Owns(item, n)) return BuyResult::AlreadyOwned;
  if (GVM::coin < charge) return BuyResult::NotEnoughCoins;
  const int left = GVM::coin - charge;
  // With 12000 coins, bike 3 at 10000 leaves 2000; if the store refuses, the balance in memory is
  // still 12000.
  if (!StoreOwnedAndChosen(item, n, &left)) return BuyResult::StoreRefused;
  engine::Log::Infof("Garage: bought {} {} for {} coins; {} left", What(item), n, charge, left);
  return BuyResult::Bought;
}

bool Grant(Item item, int n) {
  // Item 1 is excluded because it is already owned. An item the player has is not refused; it
  // simply becomes the chosen one again.
  if (n < 2 || n > kItemCount) return false;
  return StoreOwnedAndChosen(item, n, nullptr);
}

bool Choose(Item item, int n) {
  if (!Owns(item, n)) return false;
  ChosenField(item) = n - 1;
  engine::PlayerPrefs::SetInt(ChosenKey(item), n - 1);
  return true;
}

}  // namespace garage
