/*
 * Decides a wheel spin and pays it in one pass: limit, guarantee, weighted draw, reward, then a
 * single commit. Spin works on local copies of the counters and changes the shared record and the
 * caller's lists only once that commit has succeeded, so an early return leaves both as they were.
 * The segment number ties the parts together: a prize's index in DefaultPrizes must match its case
 * in RewardOf.
 */
#include "game/daily/lucky_wheel.h"

#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "game/state/global_values_manager.h"

#include <algorithm>

namespace wheel {

namespace {

using engine::PlayerPrefs;
using GVM = GlobalValuesManager;

// Matches at position 0 only, which keeps "Grand Prize Bike 2" out of the "Prize" list although it
// contains that word.
bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

void Remove(std::vector<int>& list, int v) { list.erase(std::remove(list.begin(), list.end(), v), list.end()); }

}  // namespace

// The six ordinary weights add up to 100, so each reads as a percentage. The grand prizes' weights
// play no part in Spin, which picks among those evenly.
std::vector<Prize> DefaultPrizes() {
  return {{"Prize 5000", 4.0f},       {"Prize 3500", 8.0f},  {"Grand Prize Bike 2", 1.0f}, {"Prize 3000", 12.0f},
          {"Grand Prize Rider 4", 1.0f}, {"Prize 2500", 18.0f}, {"Grand Prize Bike 4", 1.0f}, {"Prize 2000", 26.0f},
          {"Grand Prize Rider 2", 1.0f}, {"Prize 1500", 32.0f}};
}

SegmentReward RewardOf(int segment) {
  switch (segment) {
    case 0: return {5000};
    case 1: return {3500};
    case 2: return {200, true, garage::Item::Bike, 2};
    case 3: return {3000};
    case 4: return {2000, true, garage::Item::Rider, 4};
    case 5: return {2500};
    case 6: return {4000, true, garage::Item::Bike, 4};
    case 7: return {2000};
    case 8: return {200, true, garage::Item::Rider, 2};
    case 9: return {1500};
    default: return {};
  }
}

int SpinWheel(const std::vector<Prize>& prizes, const std::vector<int>& list, float u) {
  float total = 0.0f;
  for (int i : list) total += std::max(0.0f, prizes[i].probability);
  // Walks the list, taking each weight off r until r falls inside one. With the default ordinary
  // prizes and u = 0.1, r starts at 10, segment 0 takes 4, and the remaining 6 is below segment
  // 1's 8, so 1 is drawn. The strict comparison means a zero or negative weight is never drawn.
  float r = total * u;
  for (int i : list) {
    const float w = std::max(0.0f, prizes[i].probability);
    if (r < w) return i;
    r -= w;
  }
  return -1;
}

Lists Lists::From(const std::vector<Prize>& prizes) {
  Lists l;
  for (int i = 0; i < static_cast<int>(prizes.size()); ++i) {
    if (StartsWith(prizes[i].name, "Prize")) l.available.push_back(i);
    if (StartsWith(prizes[i].name, "Grand Prize")) l.grand.push_back(i);
  }
  return l;
}

Outcome Spin(const std::vector<Prize>& prizes, Lists& lists, bool free, const std::function<float()>& random01) {
  Outcome out;
  if (GVM::Lotterynumber >= GVM::DailyLimit) {
    engine::Log::Info("You have reached the daily spin limit.");
    out.result = Outcome::Result::DailyLimit;
    return out;
  }
  const int lotterynumber = GVM::Lotterynumber + 1;
  int rotationCount = GVM::rotationCount + 1;
  int slider = std::clamp(PlayerPrefs::GetInt(kSliderKey, 0), 0, kSliderMax);
  // The bar stays at its end once full, so it is the ownership test below that stops later spins
  // from giving rider 4 again.
  if (slider < kSliderMax) ++slider;
  const bool riderBySlider = slider == kSliderMax && !garage::Owns(garage::Item::Rider, 4);

  int segment = -1;
  // The count includes this spin: from a stored 0, five spins without an item leave 5 and the
  // sixth reaches 6. It restarts even when no grand prize is left, and the ordinary draw then
  // decides.
  if (rotationCount >= kGuarantee) {
    rotationCount = 0;
    if (!lists.grand.empty()) {
      // Four grand prizes and a random 0.6 give 2.4, so index 2, which is segment 6 in the default
      // list. The min keeps a product rounded up to the list's size inside it.
      const size_t k = std::min(lists.grand.size() - 1, static_cast<size_t>(random01() * lists.grand.size()));
      segment = lists.grand[k];
      out.guaranteed = true;
    }
  }
  if (segment < 0) segment = SpinWheel(prizes, lists.available, random01());
  if (segment < 0) {
    // Nothing left to draw: the spin is not taken, nothing is stored.
    out.result = Outcome::Result::NoPrize;
    return out;
  }

  std::vector<engine::PrefWrite> writes{{std::string(GVM::LotterynumberKey), lotterynumber}};
  const SegmentReward reward = RewardOf(segment);
  int coins = reward.coins;
  if (reward.isItem) {
    // The bar's rider counts as owned for a rider 4 segment in the same spin.
    const bool owned = garage::Owns(reward.item, reward.n) ||
                       (riderBySlider && reward.item == garage::Item::Rider && reward.n == 4);
    if (!owned) {
      coins = 0;
      out.itemWon = true;
      writes.push_back({garage::UnlockKey(reward.item, reward.n), 1});
    }
    rotationCount = 0;
  }
  writes.push_back({std::string(GVM::rotationCountKey), rotationCount});
  writes.push_back({kSliderKey, slider});
  if (riderBySlider) writes.push_back({garage::UnlockKey(garage::Item::Rider, 4), 1});
  const int freeCount = free ? GVM::FreeCount - 1 : GVM::FreeCount;
  if (free) writes.push_back({"FreeCount", freeCount});
  // Stores the new total, not the amount won, so GVM::coin must match the stored balance before
  // the spin.
  if (coins > 0) writes.push_back({"Coin", GVM::coin + coins});
  if (!PlayerPrefs::Commit(writes)) {
    engine::Log::Warning("TurntablePanel: the spin could not be stored; nothing was used or paid");
    out.result = Outcome::Result::StoreRefused;
    return out;
  }
  GVM::Lotterynumber = lotterynumber;
  GVM::rotationCount = rotationCount;
  GVM::FreeCount = freeCount;
  GVM::coin += coins;
  // Only a guaranteed prize leaves the lists; ordinary prizes stay and can be drawn again.
  if (out.guaranteed) {
    Remove(lists.available, segment);
    Remove(lists.grand, segment);
  }

  out.result = Outcome::Result::Spun;
  out.segment = segment;
  out.coins = coins;
  out.slider = slider;
  out.riderBySlider = riderBySlider;
  if (out.itemWon) {
    const bool bike = reward.item == garage::Item::Bike;
    out.textKey = bike ? "wheel.get_bike" : "wheel.get_rider";
    out.logText = bike ? (segment == 2 ? "Moto" : "moto") : "rider";
  } else {
    out.textKey = "wheel.gain_coins";
    out.logText = "加" + std::to_string(coins) + "金币";
  }
  return out;
}

const char* ResultName(Outcome::Result r) {
  switch (r) {
    case Outcome::Result::Spun: return "spun";
    case Outcome::Result::DailyLimit: return "daily limit";
    case Outcome::Result::NoPrize: return "no prize";
    case Outcome::Result::StoreRefused: return "store refused";
  }
  return "?";
}

}  // namespace wheel
