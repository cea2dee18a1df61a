#pragma once

#include "engine/platform/prefs_store.h"
#include "game/state/local_date_time.h"

#include <string>
#include <string_view>
#include <vector>

// The one rule of every daily reward (the lucky wheel's free spin, the sign-in calendar):
// which local calendar day a stored mark says was counted last, and whether today is a new
// one. A device clock is the player's to move, so the rule holds whatever it does:
// - a day is counted at most once: the days counted recently are kept in a list beside
//   the mark, and a clock moved back and forward again finds its day in it;
// - a mark a day or two ahead of the clock (travel across time zones, a clock nudged back
//   over midnight) is kept, and the next day after it counts;
// - a mark further ahead (a clock that was far wrong when it was written, a damaged store)
//   cannot be trusted: it moves to today without counting, so the player waits for
//   tomorrow at most, never for that date;
// - an unreadable mark counts as long ago, unless today is in the list.
namespace daily {

enum class DayStep {
  First,      ///< nothing was ever counted: today is the first day
  NewDay,     ///< a later day, not counted before: count it
  SameDay,    ///< the mark's own day
  Ahead,      ///< the mark is at most kTrustDaysAhead ahead of the clock: wait for it
  ClockBack,  ///< the mark is further ahead: it moves to today, nothing is counted
  Repeat,     ///< a later day than the mark, but one counted already: the mark follows, nothing is counted
};

/// Days a mark may lie ahead of the clock and still be believed.
inline constexpr long kTrustDaysAhead = 2;
/// Days the list of counted days remembers.
inline constexpr size_t kHistoryDays = 31;

struct Keys {
  std::string date;     ///< the mark: a date-time text
  std::string history;  ///< the days counted, "2026-03-01,2026-03-02"
};

struct Decision {
  DayStep step = DayStep::SameDay;
  /// Whether the caller pays today's reward (First and NewDay).
  bool counts = false;
  /// What to store, with the caller's own values, in one commit.
  std::vector<engine::PrefWrite> writes;
};

/// Decides for `now`, given the stored mark text and list. `midnight` writes the mark as
/// today's midnight ("2026-03-01 00:00:00") rather than the moment.
Decision Decide(std::string_view storedDate, std::string_view history, LocalClock::TimePoint now, const Keys& keys,
                bool midnight);

/// Reads the mark and its list from the preference store and decides for the clock.
Decision DecideNow(const Keys& keys, bool midnight);

const char* StepName(DayStep step);

}  // namespace daily
