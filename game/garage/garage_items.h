#pragma once

#include <string>

// The garage's rules for its five bikes and five riders, apart from any panel: what each
// costs, what its bars show, whether the player owns it, and the purchase itself. Items
// are numbered 1 to 5 here (their display number); the game-state record keeps the chosen
// ones 0-based.
namespace garage {

enum class Item { Bike, Rider };

inline constexpr int kItemCount = 5;

// What buying item `n` charges in coins: 0 for item 1 (every player owns it), -1 for a
// number outside 1 to 5.
int PurchaseCharge(Item item, int n);
// The price on a cell: always the charge, so what the player reads is what is taken.
std::string PriceLabel(Item item, int n);
// Items 2 and 4 are won on the lucky wheel; their cells offer the wheel, not a price.
bool IsWheelItem(int n);

// "UnlockBike3", "UnlockCharacter5": 1 once owned.
std::string UnlockKey(Item item, int n);
// "ChoseBike" or "ChoseCharacter".
const char* ChosenKey(Item item);
bool Owns(Item item, int n);
// The chosen item's display number, from the game-state record.
int ChosenNumber(Item item);

// The three bars of an item, 0 to 1: speed, acceleration, brakes for a bike; health,
// skill, stability for a rider. Display values only; the ride has its own tuning.
struct Attributes {
  float first = 0.0f;
  float second = 0.0f;
  float third = 0.0f;
};
// False, leaving `out` alone, outside 1 to 5.
bool AttributesOf(Item item, int n, Attributes& out);
// A bar's value as its text shows it: 0.2 → "20".
std::string AttributeText(float value);

enum class BuyResult {
  Bought,
  NotEnoughCoins,  // nothing charged, nothing given
  AlreadyOwned,    // nothing charged
  NotForSale,      // item 1 or a number outside 1 to 5
  StoreRefused,    // the preference store could not keep it: nothing changed
};
// Buys item `n`: the balance goes down by the charge, the item is owned and chosen. The
// three keys are written in one commit of the preference store, so a kill or a failed
// write never takes the coins without the item, nor gives the item for nothing; the
// game-state record follows only once the commit is through.
BuyResult Buy(Item item, int n);
// Gives item `n` without charging (a reward or a video): owned and chosen in one commit.
// False when `n` is outside 2 to 5 or the store refused.
bool Grant(Item item, int n);
// Chooses an owned item (stored at once). False, with nothing changed, for one not owned.
bool Choose(Item item, int n);

}  // namespace garage
