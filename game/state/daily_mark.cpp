/*
 * Decides whether today earns a daily reward from a stored mark and a comma-separated list of
 * counted days. Decide stores nothing itself: it returns the step, whether it counts, and the
 * writes the caller has to commit. DecideNow feeds it from the preference store and the clock.
 */
#include "game/state/daily_mark.h"

#include "engine/platform/player_prefs.h"

#include <algorithm>

namespace daily {

namespace {

// Empty pieces are dropped, so ",a,,b," gives a and b.
std::vector<std::string> Split(std::string_view list) {
  std::vector<std::string> out;
  size_t start = 0;
  while (start <= list.size()) {
    const size_t comma = list.find(',', start);
    const size_t end = comma == std::string_view::npos ? list.size() : comma;
    if (end > start) out.emplace_back(list.substr(start, end - start));
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return out;
}

std::string Join(const std::vector<std::string>& days) {
  std::string out;
  for (const std::string& d : days) {
    if (!out.empty()) out += ',';
    out += d;
  }
  return out;
}

std::string WithToday(std::vector<std::string> days, const std::string& today) {
  // Removing today before appending it keeps it in the list once and at the end, so the trim below
  // cuts from the front: with 32 entries the first one goes.
  days.erase(std::remove(days.begin(), days.end(), today), days.end());
  days.push_back(today);
  if (days.size() > kHistoryDays) days.erase(days.begin(), days.end() - static_cast<long>(kHistoryDays));
  return Join(days);
}

}  // namespace

Decision Decide(std::string_view storedDate, std::string_view history, LocalClock::TimePoint now, const Keys& keys,
                bool midnight) {
  const LocalDate today = LocalDateOf(now);
  const std::string todayText = FormatLocalDate(today);
  const std::string mark = midnight ? todayText + " 00:00:00" : FormatLocalDateTime(now);
  const std::vector<std::string> days = Split(history);
  const bool seen = std::find(days.begin(), days.end(), todayText) != days.end();

  // SameDay and Ahead leave writes empty, which tells the caller that there is nothing to store.
  Decision d;
  auto store = [&](bool addToday) {
    d.writes.push_back({keys.date, mark});
    if (addToday) d.writes.push_back({keys.history, WithToday(days, todayText)});
  };
  if (storedDate.empty() && !seen) {
    d.step = DayStep::First;
    d.counts = true;
    store(true);
    return d;
  }
  const std::optional<LocalDate> stored = ParseDateOfDateTime(storedDate);
  // Positive when the mark is later than today: with today the 10th, a mark on the 12th gives 2
  // and is kept as Ahead, one on the 13th gives 3 and becomes ClockBack.
  const long ahead = stored ? DaysBetween(today, *stored) : -1;  // unreadable: long ago
  if (stored && ahead == 0) {
    d.step = DayStep::SameDay;
  } else if (ahead < 0) {
    d.step = seen ? DayStep::Repeat : DayStep::NewDay;
    d.counts = !seen;
    // A day already in the list moves only the mark; the list stays as stored.
    store(!seen);
  } else if (ahead <= kTrustDaysAhead) {
    d.step = DayStep::Ahead;
  } else {
    // Today is used up as it is: moving the clock on to it again later pays nothing.
    d.step = DayStep::ClockBack;
    store(true);
  }
  return d;
}

Decision DecideNow(const Keys& keys, bool midnight) {
  return Decide(engine::PlayerPrefs::GetString(keys.date), engine::PlayerPrefs::GetString(keys.history),
                LocalClock::Now(), keys, midnight);
}

const char* StepName(DayStep step) {
  switch (step) {
    case DayStep::First: return "first";
    case DayStep::NewDay: return "new day";
    case DayStep::SameDay: return "same day";
    case DayStep::Ahead: return "mark ahead";
    case DayStep::ClockBack: return "clock back";
    case DayStep::Repeat: return "day counted before";
  }
  return "?";
}

}  // namespace daily
