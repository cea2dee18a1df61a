#pragma once

#include <chrono>
#include <compare>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The wall clock and date texts of the daily bookkeeping (lucky-wheel reset). Dates are
// the player's local calendar days.
struct LocalDate {
  int year = 0;
  int month = 0;
  int day = 0;
  auto operator<=>(const LocalDate&) const = default;
};

class LocalClock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;
  static TimePoint Now();
  // Tests move the clock; an empty function goes back to the system clock.
  static void SetOverride(std::function<TimePoint()> now);
};

// "2024-12-23 10:13:05" in local time. One fixed form whatever the locale, so a changed
// language setting never makes the stored date unreadable.
std::string FormatLocalDateTime(LocalClock::TimePoint t);

// The calendar day of a stored date-time text: the form above (also with 'T', and without
// seconds or time), and the general forms older stores may hold, "2024/12/23 10:13:05"
// and "12/23/2024 10:13:05 AM". Nothing for text that is not a valid date.
std::optional<LocalDate> ParseDateOfDateTime(std::string_view text);

LocalDate LocalDateOf(LocalClock::TimePoint t);

// "2026-03-01 23:59:50" (local time, exactly this form, a real date and time, years 1970 to 2200) as a moment;
// nothing otherwise. The form --clock takes.
std::optional<LocalClock::TimePoint> ParseLocalDateTime(std::string_view text);

// "2026-03-01": the form day lists are kept in.
std::string FormatLocalDate(const LocalDate& d);

// Whole calendar days from `from` to `to` (negative when `to` is earlier).
long DaysBetween(const LocalDate& from, const LocalDate& to);
