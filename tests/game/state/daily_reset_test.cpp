// The lucky wheel's daily reset while the game keeps running.
#include "state_fixture.h"

namespace {

using engine::PlayerPrefs;
using G = GlobalValuesManager;

class DailyResetTest : public StateTest {};

TEST_F(DailyResetTest, RunningPastMidnightResetsOnceOnTheFirstFrameOfTheNewDay) {
  SetNow(LocalTime(2024, 12, 23, 23, 59, 30));
  Boot();
  Frames(3);
  ASSERT_EQ(G::FreeCount, 2);
  G::Lotterynumber = 5;  // spins used this evening

  SetNow(LocalTime(2024, 12, 24, 0, 0, 10));
  Frames();
  EXPECT_EQ(G::Lotterynumber, 0);
  EXPECT_EQ(G::FreeCount, 3);
  EXPECT_EQ(PlayerPrefs::GetString("LastResetDate"), "2024-12-24 00:00:10");
  Frames(30);
  EXPECT_EQ(G::FreeCount, 3) << "once per day";

  SetNow(LocalTime(2024, 12, 24, 23, 0));
  Frames();
  EXPECT_EQ(G::FreeCount, 3);
  SetNow(LocalTime(2024, 12, 25, 8, 0));
  Frames();
  EXPECT_EQ(G::FreeCount, 4);
}

TEST_F(DailyResetTest, SettingTheClockBackNeverResets) {
  Boot();
  Frames();
  ASSERT_EQ(G::FreeCount, 2);
  SetNow(LocalTime(2024, 12, 22, 9, 0));
  Frames(5);
  EXPECT_EQ(G::FreeCount, 2);
  SetNow(LocalTime(2024, 12, 23, 18, 0));
  Frames(5);
  EXPECT_EQ(G::FreeCount, 2) << "the stored day has not been passed yet";
  EXPECT_EQ(PlayerPrefs::GetString("LastResetDate"), "2024-12-23 12:00:00");
  SetNow(LocalTime(2024, 12, 24, 0, 30));
  Frames();
  EXPECT_EQ(G::FreeCount, 3);
}

TEST_F(DailyResetTest, IsMidnightComparesCalendarDaysOnly) {
  PlayerPrefs::SetString("LastResetDate", "2024-12-23 23:59:59");
  SetNow(LocalTime(2024, 12, 23, 0, 0, 1));
  EXPECT_FALSE(G::IsMidnight());
  SetNow(LocalTime(2024, 12, 24, 0, 0, 0));
  EXPECT_TRUE(G::IsMidnight());
  SetNow(LocalTime(2025, 1, 1));
  EXPECT_TRUE(G::IsMidnight());
  PlayerPrefs::SetString("LastResetDate", "12/31/2024 11:59:59 PM");  // an older store's form
  EXPECT_TRUE(G::IsMidnight());
  PlayerPrefs::SetString("LastResetDate", "2025/1/1 8:00:00");
  EXPECT_FALSE(G::IsMidnight());
  PlayerPrefs::DeleteKey("LastResetDate");
  EXPECT_TRUE(G::IsMidnight());
}

TEST_F(DailyResetTest, SaveSettingsWritesTheCountersAndTheTime) {
  G::Lotterynumber = 4;
  G::FreeCount = 9;
  SetNow(LocalTime(2025, 3, 7, 6, 5, 4));
  G::SaveSettings();
  EXPECT_EQ(PlayerPrefs::GetInt("Lotterynumber"), 4);
  EXPECT_EQ(PlayerPrefs::GetInt("FreeCount"), 9);
  EXPECT_EQ(PlayerPrefs::GetString("LastResetDate"), "2025-03-07 06:05:04");
}

}  // namespace

namespace {

class DailyResetClockTest : public StateTest {};

// A clock moved back a week and then forward onto the day already reset: no second free
// spin for that day; the next day brings one.
TEST_F(DailyResetClockTest, BackAndForwardOntoAResetDayGivesNoSecondFreeSpin) {
  SetNow(LocalTime(2024, 12, 23, 9, 0));
  Boot();
  Frames(2);
  ASSERT_EQ(G::FreeCount, 2);
  SetNow(LocalTime(2024, 12, 16, 9, 0));
  Frames(3);
  EXPECT_EQ(G::FreeCount, 2);
  SetNow(LocalTime(2024, 12, 23, 18, 0));
  Frames(3);
  EXPECT_EQ(G::FreeCount, 2) << "the 23rd had its reset";
  SetNow(LocalTime(2024, 12, 24, 8, 0));
  Frames(3);
  EXPECT_EQ(G::FreeCount, 3);
}

// A stored reset date far in the future (a clock that was far wrong, a damaged store) used
// to hold the free spin back until that date came. Now it moves to today and the next day
// resets as usual.
TEST_F(DailyResetClockTest, AResetDateFarAheadLocksNoFreeSpinAway) {
  PlayerPrefs::SetString("LastResetDate", "2031-06-01 10:00:00");
  PlayerPrefs::SetInt("FreeCount", 0);
  SetNow(LocalTime(2024, 12, 23, 9, 0));
  Boot();
  Frames(2);
  EXPECT_EQ(G::FreeCount, 0) << "no reset on the day the date is put right";
  EXPECT_EQ(PlayerPrefs::GetString("LastResetDate"), "2024-12-23 09:00:00");
  SetNow(LocalTime(2024, 12, 24, 9, 0));
  Frames(2);
  EXPECT_EQ(G::FreeCount, 1);
}

}  // namespace
