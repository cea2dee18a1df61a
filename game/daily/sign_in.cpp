/*
 * Runs the sign-in week on a stored count of days, the daily module's day marks and one claim flag
 * per week day. CheckSignIn advances the count, and Claim pays only the day that count points at,
 * so a day has to be counted before it can be claimed. Both gather their writes into one commit,
 * and the coin balance in memory moves only after it succeeds.
 */
#include "game/daily/sign_in.h"

#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "game/garage/garage_items.h"
#include "game/state/global_values_manager.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace sign_in {

namespace {

using engine::PlayerPrefs;
using GVM = GlobalValuesManager;

constexpr int kDayCoins[5] = {500, 1000, 2000, 3000, 4000};
constexpr int kBikeOfDay6 = 2;
constexpr int kRiderOfDay7 = 5;

const daily::Keys& Keys() {
  static const daily::Keys keys{kDateKey, kDaysKey};
  return keys;
}

}  // namespace

Reward RewardOf(int weekDay) {
  if (weekDay >= 1 && weekDay <= 5) return {RewardKind::Coins, kDayCoins[weekDay - 1], 0};
  if (weekDay == 6 || weekDay == 7) {
    const garage::Item item = weekDay == 6 ? garage::Item::Bike : garage::Item::Rider;
    const int n = weekDay == 6 ? kBikeOfDay6 : kRiderOfDay7;
    // Ownership is read at the moment of the call, so day 6 can show the bike now and coins later,
    // once the bike has been bought.
    if (garage::Owns(item, n)) return {RewardKind::Coins, kCoinsForOwnedItem, 0};
    return {weekDay == 6 ? RewardKind::Bike : RewardKind::Rider, 0, n};
  }
  return {};
}

std::string ClaimKey(int weekDay) { return "HasSignInDay" + std::to_string(weekDay); }

// Shifted by one so that the week ends on 7 and not 0: 7 gives 7, 8 gives 1 and 14 gives 7.
int WeekDay(int counted) { return counted < 1 ? 0 : (counted - 1) % kWeekDays + 1; }

int Counted() { return PlayerPrefs::GetInt(kCounterKey, 0); }

bool Claimed(int weekDay) { return PlayerPrefs::GetInt(ClaimKey(weekDay), 0) == 1; }

bool Claimable() {
  const int day = WeekDay(Counted());
  return day > 0 && !Claimed(day);
}

daily::DayStep CheckSignIn() {
  daily::Decision d = daily::DecideNow(Keys(), true);
  if (d.writes.empty()) return d.step;
  if (d.counts) {
    // A stored counter below zero is damage: the calendar starts from its first day.
    const int next =
        d.step == daily::DayStep::First ? 1 : std::clamp(Counted(), 0, std::numeric_limits<int>::max() - 1) + 1;
    d.writes.push_back({kCounterKey, next});
    // When the count goes from 7 to 8 the week day is 1 again; without the clearing, last week's
    // flags would make the new days read as claimed.
    if (WeekDay(next) == 1) {
      for (int k = 1; k <= kWeekDays; ++k) d.writes.push_back({ClaimKey(k), 0});
    }
  }
  if (!PlayerPrefs::Commit(d.writes)) {
    engine::Log::Warning("SignPanel: today could not be stored; the calendar stays where it was");
    return daily::DayStep::SameDay;
  }
  if (!d.counts) engine::Log::Infof("SignPanel: the stored day is ahead of the clock ({}); nothing counted",
                                    daily::StepName(d.step));
  return d.step;
}

bool Due() {
  // Takes the same decision as CheckSignIn but drops its writes, so asking for the dot does not
  // count the day.
  const daily::Decision d = daily::DecideNow(Keys(), true);
  return d.counts || Claimable();
}

ClaimResult Claim(int weekDay, Reward* paid, int coinFactor) {
  if (weekDay < 1 || weekDay > kWeekDays) return ClaimResult::NoSuchDay;
  if (weekDay != WeekDay(Counted())) return ClaimResult::NotReached;
  if (Claimed(weekDay)) return ClaimResult::AlreadyClaimed;
  // Worked out before the unlock key is written, because owning the item turns the reward into
  // coins.
  Reward reward = RewardOf(weekDay);
  // A factor below 1 counts as 1. Day 3 with factor 2 pays 4000; an unowned bike or rider has 0
  // coins and is unaffected.
  reward.coins *= std::max(1, coinFactor);
  std::vector<engine::PrefWrite> writes{{ClaimKey(weekDay), 1}};
  if (reward.coins > 0) writes.push_back({"Coin", GVM::coin + reward.coins});
  if (reward.kind == RewardKind::Bike) writes.push_back({garage::UnlockKey(garage::Item::Bike, reward.item), 1});
  if (reward.kind == RewardKind::Rider) writes.push_back({garage::UnlockKey(garage::Item::Rider, reward.item), 1});
  if (!PlayerPrefs::Commit(writes)) {
    engine::Log::Warningf("SignPanel: day {} could not be stored; it stays unclaimed", weekDay);
    return ClaimResult::StoreRefused;
  }
  GVM::coin += reward.coins;
  if (paid) *paid = reward;
  return ClaimResult::Paid;
}

const char* ResultName(ClaimResult r) {
  switch (r) {
    case ClaimResult::Paid: return "paid";
    case ClaimResult::AlreadyClaimed: return "already claimed";
    case ClaimResult::NotReached: return "not reached";
    case ClaimResult::NoSuchDay: return "no such day";
    case ClaimResult::StoreRefused: return "store refused";
  }
  return "?";
}

}  // namespace sign_in
