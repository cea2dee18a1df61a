#pragma once

#include "game/daily/prize.h"
#include "game/garage/garage_items.h"

#include <functional>
#include <string>
#include <vector>

// The lucky wheel's rules apart from its panel: the ten segments and what each pays, the
// weighted draw, the guarantee of a grand prize every sixth spin without an item win, the
// progress bar toward rider 4, the daily limit. A spin is decided and stored whole before
// the wheel starts to turn: the spin counters, the progress, the free spin used and the
// prize go into one commit of the preference store, so a kill while it turns neither loses
// the prize nor pays it twice; the turn only shows what has been paid.
namespace wheel {

inline constexpr int kSegments = 10;
/// Spins between guaranteed grand prizes (`_mG`).
inline constexpr int kGuarantee = 6;
/// The progress bar's end: rider 4.
inline constexpr int kSliderMax = 6;
inline constexpr const char* kSliderKey = "R4_Slider";

/// The ten prizes in segment order (segment i drawn at 36 × i degrees).
std::vector<Prize> DefaultPrizes();

/// What segment `segment` pays: `coins`, or item `n` of `item` (with `coins` paid instead
/// when it is owned).
struct SegmentReward {
  int coins = 0;
  bool isItem = false;
  garage::Item item = garage::Item::Bike;
  int n = 0;
};
SegmentReward RewardOf(int segment);

/// The weighted draw over `list` (indexes into `prizes`), with `u` uniform in [0, 1]: the
/// index of the prize drawn, or -1 for an empty list or weights that add up to nothing.
int SpinWheel(const std::vector<Prize>& prizes, const std::vector<int>& list, float u);

/// The prize lists of one day of the panel.
struct Lists {
  std::vector<int> available;  ///< ordinary prizes left
  std::vector<int> grand;      ///< grand prizes left
  static Lists From(const std::vector<Prize>& prizes);
};

struct Outcome {
  enum class Result { Spun, DailyLimit, NoPrize, StoreRefused } result = Result::NoPrize;
  int segment = -1;
  bool guaranteed = false;
  int coins = 0;          ///< coins paid (0 for an item)
  bool itemWon = false;   ///< the segment's item became owned
  bool riderBySlider = false;  ///< the progress bar reached its end and gave rider 4
  int slider = 0;         ///< the bar after the spin
  std::string textKey;    ///< the result for the message panel: "wheel.gain_coins" {coins}, …
  std::string logText;    ///< "加5000金币", "Moto", "rider"
};

/// One spin: `free` uses a free spin, otherwise a video paid for it. `random01` gives
/// uniform numbers in [0, 1). The record's counters and the coin balance follow the store.
Outcome Spin(const std::vector<Prize>& prizes, Lists& lists, bool free, const std::function<float()>& random01);

const char* ResultName(Outcome::Result r);

}  // namespace wheel
