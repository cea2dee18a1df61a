/*
 * Reads the wall clock, writes moments as local date texts and reads such texts back. Moments pass
 * through LocalTm, which splits them in the system's time zone; texts pass through a Cursor that
 * moves forward while the parsers check separators and ranges. ParseDateOfDateTime accepts several
 * layouts and keeps just the day, whereas ParseLocalDateTime takes one fixed form and returns a
 * moment. The clock set by SetOverride is shared by the whole process and changes what Now
 * returns.
 */
#include "game/state/local_date_time.h"

#include <fmt/format.h>

#include <cctype>
#include <ctime>

namespace {

// A static inside the function is built on first use, so the slot is ready even for a call made
// during static initialisation.
std::function<LocalClock::TimePoint()>& Override() {
  static std::function<LocalClock::TimePoint()> fn;
  return fn;
}

std::tm LocalTm(LocalClock::TimePoint t) {
  const std::time_t tt = std::chrono::system_clock::to_time_t(t);
  std::tm tm{};
  localtime_r(&tt, &tm);
  return tm;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must already be 1 to 12, since it indexes the table. February 2024 gives 29, February 1900
// gives 28.
int DaysIn(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : kDays[m - 1];
}

// A tiny cursor over the text; every read either advances or fails.
class Cursor {
 public:
  explicit Cursor(std::string_view s) : s_(s) {}
  bool AtEnd() const { return i_ == s_.size(); }
  char Peek() const { return AtEnd() ? '\0' : s_[i_]; }
  bool Eat(char c) {
    if (Peek() != c) return false;
    ++i_;
    return true;
  }
  void SkipSpaces() {
    while (!AtEnd() && s_[i_] == ' ') ++i_;
  }
  // 1..maxDigits decimal digits.
  std::optional<int> Number(size_t maxDigits) {
    // Digits beyond maxDigits stay unread: with a limit of 2, "123:00" yields 12 and the caller's
    // Eat(':') then fails on the 3.
    size_t n = 0;
    int v = 0;
    while (n < maxDigits && !AtEnd() && std::isdigit(static_cast<unsigned char>(s_[i_]))) {
      v = v * 10 + (s_[i_] - '0');
      ++i_;
      ++n;
    }
    if (n == 0) return std::nullopt;
    return v;
  }
  // `w` must be upper case, because only the text is folded. A mismatch consumes nothing, so the
  // caller can try another word.
  bool EatWordIgnoreCase(std::string_view w) {
    if (s_.size() - i_ < w.size()) return false;
    for (size_t k = 0; k < w.size(); ++k) {
      if (std::toupper(static_cast<unsigned char>(s_[i_ + k])) != w[k]) return false;
    }
    i_ += w.size();
    return true;
  }

 private:
  std::string_view s_;
  size_t i_ = 0;
};

// "H:mm[:ss][ AM|PM]", the rest of the text.
bool ValidTime(Cursor& c) {
  const auto h = c.Number(2);
  if (!h || !c.Eat(':')) return false;
  const auto m = c.Number(2);
  if (!m || *m > 59) return false;
  if (c.Eat(':')) {
    const auto s = c.Number(2);
    if (!s || *s > 59) return false;
    if (c.Eat('.')) {
      if (!c.Number(7)) return false;
    }
  }
  c.SkipSpaces();
  bool twelveHour = false;
  if (c.EatWordIgnoreCase("AM") || c.EatWordIgnoreCase("PM")) twelveHour = true;
  c.SkipSpaces();
  if (!c.AtEnd()) return false;
  // The hour can be judged only once the suffix is known: "0:30" passes, "0:30 AM" and "13:00 PM"
  // do not.
  return twelveHour ? (*h >= 1 && *h <= 12) : *h <= 23;
}

}  // namespace

LocalClock::TimePoint LocalClock::Now() {
  if (Override()) return Override()();
  return std::chrono::system_clock::now();
}

void LocalClock::SetOverride(std::function<TimePoint()> now) { Override() = std::move(now); }

std::string FormatLocalDateTime(LocalClock::TimePoint t) {
  const std::tm tm = LocalTm(t);
  return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour,
                     tm.tm_min, tm.tm_sec);
}

LocalDate LocalDateOf(LocalClock::TimePoint t) {
  const std::tm tm = LocalTm(t);
  return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

std::optional<LocalDate> ParseDateOfDateTime(std::string_view text) {
  Cursor c(text);
  c.SkipSpaces();
  const auto first = c.Number(4);
  if (!first) return std::nullopt;
  LocalDate d;
  char sep = c.Peek();
  if (sep != '-' && sep != '/') return std::nullopt;
  c.Eat(sep);
  const auto second = c.Number(2);
  if (!second || !c.Eat(sep)) return std::nullopt;
  // Four digits are allowed here because the year comes last in the month-first form.
  const auto third = c.Number(4);
  if (!third) return std::nullopt;
  if (*first >= 1000) {  // year first: 2024-12-23 or 2024/12/23
    d = {*first, *second, *third};
    if (*third > 31) return std::nullopt;
  } else if (sep == '/' && *third >= 1000) {  // month first: 12/23/2024
    d = {*third, *first, *second};
  } else {
    return std::nullopt;
  }
  if (d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysIn(d.year, d.month)) return std::nullopt;

  if (c.AtEnd()) return d;
  if (!c.Eat('T')) {
    if (!c.Eat(' ')) return std::nullopt;
    c.SkipSpaces();
  }
  if (c.AtEnd()) return d;
  if (!ValidTime(c)) return std::nullopt;
  return d;
}

std::optional<LocalClock::TimePoint> ParseLocalDateTime(std::string_view text) {
  // Every field at its full width: "2026-3-1 9:00:00" is not the form.
  if (text.size() != 19) return std::nullopt;
  Cursor c(text);
  const auto y = c.Number(4);
  // The clock counts nanoseconds: past 2262 a moment cannot be held, so later years are refused.
  if (!y || *y < 1970 || *y > 2200 || !c.Eat('-')) return std::nullopt;
  const auto mo = c.Number(2);
  if (!mo || !c.Eat('-')) return std::nullopt;
  const auto d = c.Number(2);
  if (!d || !c.Eat(' ')) return std::nullopt;
  const auto h = c.Number(2);
  if (!h || !c.Eat(':')) return std::nullopt;
  const auto mi = c.Number(2);
  if (!mi || !c.Eat(':')) return std::nullopt;
  const auto s = c.Number(2);
  // The widths add up to 14 digits and 5 separators, exactly the 19 characters required, so a
  // field one digit short cannot reach this point successfully.
  if (!s || !c.AtEnd()) return std::nullopt;
  if (*mo < 1 || *mo > 12 || *d < 1 || *d > DaysIn(*y, *mo) || *h > 23 || *mi > 59 || *s > 59) return std::nullopt;
  std::tm tm{};
  tm.tm_year = *y - 1900;
  tm.tm_mon = *mo - 1;
  tm.tm_mday = *d;
  tm.tm_hour = *h;
  tm.tm_min = *mi;
  tm.tm_sec = *s;
  // A negative value makes mktime work out whether daylight saving applies on that date; 0 would
  // shift summer times in zones that have it.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  if (t == static_cast<std::time_t>(-1)) return std::nullopt;
  return std::chrono::system_clock::from_time_t(t);
}

std::string FormatLocalDate(const LocalDate& d) { return fmt::format("{:04}-{:02}-{:02}", d.year, d.month, d.day); }

// Counts on the calendar without any time zone, so days of 23 or 25 hours don't matter: 2024-02-28
// to 2024-03-01 is 2. Both dates must be real ones.
long DaysBetween(const LocalDate& from, const LocalDate& to) {
  using namespace std::chrono;
  const sys_days a{year{from.year} / month{static_cast<unsigned>(from.month)} / day{static_cast<unsigned>(from.day)}};
  const sys_days b{year{to.year} / month{static_cast<unsigned>(to.month)} / day{static_cast<unsigned>(to.day)}};
  return static_cast<long>((b - a).count());
}
