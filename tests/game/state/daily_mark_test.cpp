// The daily rule every reward keeps: a day counted once, whatever the device clock does.
#include "game/state/daily_mark.h"

#include "state_fixture.h"

#include <string>
#include <variant>

namespace {

using daily::DayStep;

// The first key holds the time of the last mark, the second the comma-separated list of days
// already dealt with.
const daily::Keys kKeys{"Mark", "Days"};

std::string Written(const daily::Decision& d, const std::string& key) {
  for (const engine::PrefWrite& w : d.writes) {
    if (w.key == key) return std::get<std::string>(w.value);
  }
  return "<none>";
}

TEST(DailyMarkTest, EachStoredMarkAgainstTheClock) {
  struct Case {
    const char* what;
    const char* mark;
    const char* days;
    DayStep step;
    const char* markAfter;  // "<none>": the mark is left as it is
    const char* daysAfter;
  };
  // The clock reads 2026-03-10 15:30:00 throughout.
  const Case cases[] = {
      {"never counted", "", "", DayStep::First, "2026-03-10 15:30:00", "2026-03-10"},
      {"counted today", "2026-03-10 08:00:00", "2026-03-10", DayStep::SameDay, "<none>", "<none>"},
      {"yesterday", "2026-03-09 23:59:59", "2026-03-09", DayStep::NewDay, "2026-03-10 15:30:00",
       "2026-03-09,2026-03-10"},
      {"days skipped", "2026-02-01 12:00:00", "2026-02-01", DayStep::NewDay, "2026-03-10 15:30:00",
       "2026-02-01,2026-03-10"},
      {"an older store's form", "3/9/2026 11:00:00 PM", "", DayStep::NewDay, "2026-03-10 15:30:00", "2026-03-10"},
      {"a day ahead: wait for it", "2026-03-11 09:00:00", "2026-03-10,2026-03-11", DayStep::Ahead, "<none>", "<none>"},
      {"two days ahead: wait", "2026-03-12 09:00:00", "", DayStep::Ahead, "<none>", "<none>"},
      {"far ahead: today, nothing counted", "2099-01-01 00:00:00", "2099-01-01", DayStep::ClockBack,
       "2026-03-10 15:30:00", "2099-01-01,2026-03-10"},
      {"back and forward again onto a counted day", "2026-03-02 10:00:00", "2026-03-10,2026-03-02", DayStep::Repeat,
       "2026-03-10 15:30:00", "<none>"},
      {"unreadable: long ago", "garbage", "2026-03-09", DayStep::NewDay, "2026-03-10 15:30:00",
       "2026-03-09,2026-03-10"},
      {"unreadable, today counted already", "garbage", "2026-03-10", DayStep::Repeat, "2026-03-10 15:30:00",
       "<none>"},
      {"missing mark, today in the list", "", "2026-03-10", DayStep::Repeat, "2026-03-10 15:30:00", "<none>"},
  };
  const auto now = LocalTime(2026, 3, 10, 15, 30, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const daily::Decision d = daily::Decide(c.mark, c.days, now, kKeys, false);
    EXPECT_EQ(d.step, c.step) << daily::StepName(d.step);
    // Only these two steps pay. ClockBack also adds today to the list but pays nothing, so coming
    // back to that day later is a Repeat; a Repeat moves the mark and leaves the list as it is.
    EXPECT_EQ(d.counts, c.step == DayStep::First || c.step == DayStep::NewDay);
    EXPECT_EQ(Written(d, "Mark"), c.markAfter);
    EXPECT_EQ(Written(d, "Days"), c.daysAfter);
  }
}

// A month of days moved through with the clock jumping about: no day is ever paid twice,
// and after a clock far ahead is put right the next day pays again.
TEST(DailyMarkTest, NoDayCountsTwiceAndNoMarkLocksThePlayerOut) {
  // These two strings take the place of the store: each decision's writes are put back into them
  // and feed the next call.
  std::string mark, days;
  int paid = 0;
  auto open = [&](int month, int day) {
    const daily::Decision d = daily::Decide(mark, days, LocalTime(2026, month, day), kKeys, true);
    // Any key other than "Mark" goes to the list, which is enough because kKeys names just two.
    for (const engine::PrefWrite& w : d.writes) (w.key == "Mark" ? mark : days) = std::get<std::string>(w.value);
    if (d.counts) ++paid;
    return d.counts;
  };
  EXPECT_TRUE(open(3, 10));
  EXPECT_EQ(mark, "2026-03-10 00:00:00");
  EXPECT_FALSE(open(3, 10));
  EXPECT_FALSE(open(3, 1)) << "nine days back";
  // The mark now stands at March 1, so by the mark alone March 10 would look like a new day. The
  // list is what stops a second payment.
  EXPECT_FALSE(open(3, 10)) << "forward again onto a day already paid";
  EXPECT_TRUE(open(3, 11));
  EXPECT_TRUE(open(2027, 1)) << "a clock far ahead pays its day once";
  EXPECT_FALSE(open(3, 12)) << "put right: nothing for that day";
  EXPECT_TRUE(open(3, 13)) << "but the next day pays: no lock-out until 2027";
  // The four are March 10, March 11, the day far ahead and March 13.
  EXPECT_EQ(paid, 4);
  for (int d = 14; d <= 31; ++d) open(3, d);
  // The mark is at March 31, eleven days further on, and March 20 is still found in the list.
  EXPECT_FALSE(open(3, 20)) << "the list keeps a month";
  for (int d = 1; d <= 31; ++d) open(5, d);
  // A list of n days has n - 1 commas, so after thirty-one more days it must hold exactly
  // kHistoryDays entries, the oldest having dropped out.
  EXPECT_EQ(std::count(days.begin(), days.end(), ','), static_cast<long>(daily::kHistoryDays) - 1);
}

TEST(DailyMarkTest, TheClockOptionReadsOneExactForm) {
  EXPECT_TRUE(ParseLocalDateTime("2026-03-01 23:59:50"));
  EXPECT_EQ(FormatLocalDateTime(*ParseLocalDateTime("2026-03-01 23:59:50")), "2026-03-01 23:59:50");
  // Some of these have the right shape and still fail: February 30 is not a date, hour 24 is not a
  // time, and the years 1969 and 2615 are not accepted. One trailing space is also enough to
  // refuse the text.
  for (const char* bad : {"", "2026-03-01", "2026-02-30 10:00:00", "2026-03-01 24:00:00", "2026-03-01T10:00:00",
                          "2026-03-01 10:00:00 ", "1969-12-31 23:00:00", "2615-2-20 00:00:0",
                          "2615-02-20 00:00:00", "tomorrow"}) {
    EXPECT_FALSE(ParseLocalDateTime(bad)) << bad;
  }
  // The result is the second date minus the first, with its sign. February 27 to March 1 is 2 days
  // in 2026; in the leap year 2024, March 1 back to February 28 is -2 because the 29th lies
  // between.
  EXPECT_EQ(DaysBetween({2026, 2, 27}, {2026, 3, 1}), 2);
  EXPECT_EQ(DaysBetween({2024, 3, 1}, {2024, 2, 28}), -2);
}

}  // namespace
