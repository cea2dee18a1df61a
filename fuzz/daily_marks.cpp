// The day rule of the daily rewards over whatever a store may hold: the input is the stored
// mark, a line break, and the stored list of days. Whatever they are, the rule decides
// without failing, pays only on the first or a new day, keeps its list short, and once its
// writes are stored the same day never pays again, however many times it is asked. The
// same text is also read as a --clock time.

#include "fuzz/fuzz_support.h"
#include "game/state/daily_mark.h"
#include "game/state/local_date_time.h"

#include <algorithm>
#include <variant>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::QuietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string shown = fuzz::Shown(input);
  const size_t nl = input.find('\n');
  std::string mark(input.substr(0, nl));
  std::string days(nl == std::string_view::npos ? std::string_view() : input.substr(nl + 1));
  const daily::Keys keys{"Mark", "Days"};
  const auto now = *ParseLocalDateTime("2026-03-10 15:30:00");

  int paid = 0;
  for (int round = 0; round < 3; ++round) {
    const daily::Decision d = daily::Decide(mark, days, now, keys, round % 2 == 0);
    const bool newDay = d.step == daily::DayStep::First || d.step == daily::DayStep::NewDay;
    FUZZ_CHECK(d.counts == newDay, shown);
    for (const engine::PrefWrite& w : d.writes) {
      FUZZ_CHECK(w.key == "Mark" || w.key == "Days", shown);
      const std::string& v = std::get<std::string>(w.value);
      if (w.key == "Mark") {
        FUZZ_CHECK(ParseDateOfDateTime(v) == LocalDateOf(now), "the mark written is today\n" + shown);
        mark = v;
      } else {
        FUZZ_CHECK(static_cast<size_t>(std::count(v.begin(), v.end(), ',')) < daily::kHistoryDays, shown);
        FUZZ_CHECK(v.find("2026-03-10") != std::string::npos, shown);
        days = v;
      }
    }
    if (d.counts) ++paid;
  }
  FUZZ_CHECK(paid <= 1, "a day paid twice\n" + shown);

  if (const auto t = ParseLocalDateTime(input)) {
    // Whatever it reads is a real date: a day rule fed with it has a day to compare.
    FUZZ_CHECK(ParseDateOfDateTime(FormatLocalDateTime(*t)).has_value(), shown);
  }
  return 0;
}
