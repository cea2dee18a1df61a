// The date texts of the daily reset.
#include "state_fixture.h"

namespace {

// Checks the two conversions behind the daily reset, a local time written as text and a calendar
// day read back from text, and the order in which days compare. Writing gives one fixed form,
// while reading accepts several layouts and answers with nothing when the text does not fit. The
// tests call the functions directly, without a runtime or stored preferences.
TEST(LocalDateTimeTest, TheWrittenFormReadsBackToTheSameDay) {
  for (const auto& t : {LocalTime(2024, 2, 29, 0, 0, 0), LocalTime(1999, 12, 31, 23, 59, 59), LocalTime(2030, 7, 4)}) {
    const std::string text = FormatLocalDateTime(t);
    // Four year digits, five two-digit fields and five separators make 4 + 10 + 5 = 19, so small
    // numbers have to be zero-padded.
    ASSERT_EQ(text.size(), 19u) << text;
    const auto d = ParseDateOfDateTime(text);
    ASSERT_TRUE(d) << text;
    EXPECT_EQ(*d, LocalDateOf(t)) << text;
  }
  EXPECT_EQ(FormatLocalDateTime(LocalTime(2025, 3, 7, 6, 5, 4)), "2025-03-07 06:05:04");
}

TEST(LocalDateTimeTest, AcceptedForms) {
  struct Case {
    const char* text;
    LocalDate day;
  };
  const Case cases[] = {
      {"2024-12-23 10:13:05", {2024, 12, 23}}, {"2024-12-23T10:13", {2024, 12, 23}},
      {"2024-12-23", {2024, 12, 23}},          {"2024/1/5 9:03:00", {2024, 1, 5}},
      {"12/23/2024 10:13:05 PM", {2024, 12, 23}}, {"1/5/2024 12:00:00 am", {2024, 1, 5}},
      {"2024-02-29 00:00:00", {2024, 2, 29}},  {"2024-12-23 10:13:05.1234567", {2024, 12, 23}},
  };
  for (const Case& c : cases) {
    const auto d = ParseDateOfDateTime(c.text);
    ASSERT_TRUE(d) << c.text;
    EXPECT_EQ(*d, c.day) << c.text;
  }
}

TEST(LocalDateTimeTest, RejectedTexts) {
  // With slashes and the year last the month comes first, so 23/12/2024 asks for month 23. A bad
  // time or trailing word rejects the whole text even when its date is good.
  for (const char* text : {"", "garbage", "2023-02-29 10:00:00", "2024-13-01", "2024-00-10", "2024-04-31",
                           "23/12/2024 10:00:00", "2024-12-23 24:00:00", "2024-12-23 10:60", "12/23/2024 13:00 PM",
                           "2024-12-23 10:13:05 tomorrow", "2024.12.23", "2024-12/23"}) {
    EXPECT_FALSE(ParseDateOfDateTime(text)) << text;
  }
}

TEST(LocalDateTimeTest, DaysCompareInCalendarOrder) {
  EXPECT_LT((LocalDate{2024, 12, 31}), (LocalDate{2025, 1, 1}));
  EXPECT_LT((LocalDate{2024, 2, 28}), (LocalDate{2024, 2, 29}));
  EXPECT_EQ((LocalDate{2024, 5, 1}), (LocalDate{2024, 5, 1}));
}

}  // namespace
