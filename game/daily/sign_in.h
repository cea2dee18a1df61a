#pragma once

#include "game/state/daily_mark.h"

#include <string>

// The seven-day sign-in calendar's rules, apart from any panel. Days are the player's
// local calendar days (daily_mark.h keeps them honest); the calendar reached is the stored
// "canSignInDay", which grows by one on every new day the panel opens, skipped days or
// not. Its day of the week (1 to 7) picks the reward: coins on days 1 to 5, bike 2 on day
// 6, rider 5 on day 7. After day 7 the next day counted starts the week again, its days
// unclaimed.
namespace sign_in {

inline constexpr int kWeekDays = 7;
inline constexpr const char* kDateKey = "SignInDate";
inline constexpr const char* kDaysKey = "SignInDays";
inline constexpr const char* kCounterKey = "canSignInDay";
/// Paid on day 6 or 7 when the bike or rider is owned already (bought, or won before).
inline constexpr int kCoinsForOwnedItem = 5000;

enum class RewardKind { Coins, Bike, Rider };
struct Reward {
  RewardKind kind = RewardKind::Coins;
  int coins = 0;  ///< coins paid (the item's stand-in when it is owned)
  int item = 0;   ///< display number of the bike or rider, 0 for coins
};
/// What day `weekDay` (1 to 7) pays now, with what the player owns; coins 0 for any other day.
Reward RewardOf(int weekDay);

/// "HasSignInDay3".
std::string ClaimKey(int weekDay);
/// The day of the week of calendar day `counted` (1 to 7); 0 before the first day.
int WeekDay(int counted);
/// The stored calendar day (0 when never counted).
int Counted();
bool Claimed(int weekDay);
/// Whether the day reached can be claimed now: counted, and not claimed yet. It stays so
/// until it is claimed or the next day is counted.
bool Claimable();

/// Counts today when it is a new day (daily_mark.h): the mark, the list of days and the
/// calendar day in one commit; on the first day of a new week its seven claims are cleared
/// in the same commit. Returns the step taken; a store that refuses counts nothing
/// (logged) and the next opening tries again.
daily::DayStep CheckSignIn();

/// Whether the menu's reminder dot shows: a day to count, or the day reached unclaimed.
bool Due();

enum class ClaimResult { Paid, AlreadyClaimed, NotReached, NoSuchDay, StoreRefused };
/// Claims day `weekDay`: its mark and its reward (the balance, or the item's key) in one
/// commit, so a kill at any moment pays once or not at all and the claim stays open
/// until it is paid; the game-state record follows only after the commit. Only the day
/// reached can be claimed. `paid` gets the reward. `coinFactor` multiplies a reward in coins
/// (2: the claim doubled by a video); a bike or rider is given once whatever it is.
ClaimResult Claim(int weekDay, Reward* paid = nullptr, int coinFactor = 1);

const char* ResultName(ClaimResult r);

}  // namespace sign_in
