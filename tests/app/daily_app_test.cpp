// The daily sign-in, the lucky wheel and the skin offer through the built game, with the
// game's clock set for each launch (--clock) and one preference store across launches.
#include "binary_fixture.h"

namespace {

const std::string kSignBtn = "Canvas/MainPanel/SignBtn";
const std::string kClaim = "Canvas/SignPanel/Card/SignInBtn";
const std::string kWheelBtn = "Canvas/MainPanel/SpinBtn";
// The simulated phone host's rewarded video, closed before its end.
const std::string kCloseVideo = "AndroidSimHost/RewardVideo/BtnClose";
const std::string kFreeSpin = "Canvas/TurntablePanel/Card/Spin/SpinFreeBtn";
const std::string kVideoSpin = "Canvas/TurntablePanel/Card/Spin/SpinBtn";

class DailyAppTest : public BinaryTest {
 protected:
  void SetUp() override {
    BinaryTest::SetUp();
    timeoutSeconds = 120;
  }
  // One launch on the same store as the launches before it, at local time `clock`.
  RunResult Launch(const std::string& clock, const std::string& script, const std::string& extra = "",
                   const std::string& seconds = "5") {
    Write("input.txt", script);
    return Run("--headless --seed 7 --seconds " + seconds + " --print-prefs --clock \"" + clock + "\" --prefs " +
               Path("prefs") + " --trace " + Path("trace.jsonl") + " --log " + Path("run.log") + " --input " +
               Path("input.txt") + " " + extra);
  }
  // Opens the calendar and, when `claim`, claims the day reached.
  RunResult SignIn(const std::string& clock, bool claim = true) {
    std::string script = "at 2.0 tap " + kSignBtn + "\n";
    if (claim) script += "at 2.7 tap " + kClaim + "\n";
    return Launch(clock, script);
  }
  nlohmann::json LastEvent(const std::string& name) const {
    const auto events = Events(name);
    return events.empty() ? nlohmann::json::object() : events.back();
  }
};

// Day 1, the same day again, the next day, a skipped day, on to day 7 and the week again.
TEST_F(DailyAppTest, TheCalendarPaysEachDayOnceAndStartsTheWeekAgain) {
  RunResult r = SignIn("2026-03-01 09:00:00");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto prefs = PrintedPrefs(r.output);
  EXPECT_EQ(prefs["Coin"], "500");
  EXPECT_EQ(prefs["HasSignInDay1"], "1");
  EXPECT_EQ(LastEvent("sign_in_claim").value("result", ""), "paid");

  // Later the same day: day 1 shows claimed and there is nothing to claim.
  r = SignIn("2026-03-01 21:00:00", false);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(LastEvent("sign_in_open").value("claimable", -1), 0);
  EXPECT_EQ(LastEvent("sign_in_open").value("day", 0), 1);
  EXPECT_EQ(PrintedPrefs(r.output)["Coin"], "500");

  r = SignIn("2026-03-02 08:00:00");
  EXPECT_EQ(PrintedPrefs(r.output)["Coin"], "1500") << "day 2 pays 1000";

  // Two days skipped: the next opening is day 3 all the same.
  r = SignIn("2026-03-05 08:00:00");
  EXPECT_EQ(LastEvent("sign_in_open").value("day", 0), 3);
  EXPECT_EQ(PrintedPrefs(r.output)["Coin"], "3500");

  for (const char* day : {"2026-03-06 08:00:00", "2026-03-07 08:00:00", "2026-03-08 08:00:00"}) SignIn(day);
  r = SignIn("2026-03-09 08:00:00");
  prefs = PrintedPrefs(r.output);
  EXPECT_EQ(prefs["Coin"], "10500") << "days 4 and 5 pay 3000 and 4000";
  EXPECT_EQ(prefs["UnlockBike2"], "1") << "day 6";
  EXPECT_EQ(prefs["UnlockCharacter5"], "1") << "day 7";
  EXPECT_EQ(prefs["canSignInDay"], "7");

  // Day 8 is day 1 of a new week: its days unclaimed again, day 1 paying 500.
  r = SignIn("2026-03-10 08:00:00");
  prefs = PrintedPrefs(r.output);
  EXPECT_EQ(prefs["canSignInDay"], "8");
  EXPECT_EQ(prefs["HasSignInDay1"], "1");
  EXPECT_EQ(prefs["HasSignInDay7"], "0");
  EXPECT_EQ(prefs["Coin"], "11000");
}

// The clock moved back after a claim, then forward onto the same day: nothing more.
TEST_F(DailyAppTest, AClockMovedBackNeverPaysTwiceAndAFarFutureMarkLocksNoOneOut) {
  SignIn("2026-03-02 09:00:00");
  RunResult r = SignIn("2026-02-20 09:00:00");
  EXPECT_EQ(LastEvent("sign_in_open").value("step", ""), "clock back");
  EXPECT_EQ(PrintedPrefs(r.output)["Coin"], "500");
  r = SignIn("2026-03-02 18:00:00");
  EXPECT_EQ(PrintedPrefs(r.output)["Coin"], "500") << "the day was paid already";
  r = SignIn("2026-03-03 09:00:00");
  EXPECT_EQ(PrintedPrefs(r.output)["Coin"], "1500") << "the next day pays day 2";

  // A mark far in the future (a damaged store): today counts nothing, tomorrow pays.
  Write("input.txt", "");
  r = Launch("2026-03-04 09:00:00", "at 2.0 tap " + kSignBtn + "\nat 2.7 tap " + kClaim + "\n",
             "--set-pref \"SignInDate=2099-01-01 00:00:00\"");
  EXPECT_EQ(LastEvent("sign_in_open").value("step", ""), "clock back");
  EXPECT_EQ(PrintedPrefs(r.output)["Coin"], "1500");
  r = SignIn("2026-03-05 09:00:00");
  EXPECT_EQ(PrintedPrefs(r.output)["Coin"], "3500") << "day 3 pays 2000";
}

// A run across midnight: claimed before it, and after it the next day is paid; the wheel's
// free spin comes with the new day too.
TEST_F(DailyAppTest, AMidnightCrossingDuringARunCountsTheNewDay) {
  RunResult r = Launch("2026-03-01 23:59:50",
                       "at 2.0 tap " + kSignBtn + "\nat 2.7 tap " + kClaim + "\n" + "at 12.0 tap " + kSignBtn +
                           "\nat 12.7 tap " + kClaim + "\n",
                       "", "14");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto claims = Events("sign_in_claim");
  ASSERT_EQ(claims.size(), 2u);
  EXPECT_EQ(claims[0].value("day", 0), 1);
  EXPECT_EQ(claims[1].value("day", 0), 2);
  auto prefs = PrintedPrefs(r.output);
  EXPECT_EQ(prefs["Coin"], "1500");
  EXPECT_EQ(prefs["FreeCount"], "3") << "two on the first day, one more at midnight";
}

TEST_F(DailyAppTest, TheWheelSpinsFreeOnANewDayAndAsksForAVideoAfter) {
  RunResult r = Launch("2026-03-01 10:00:00", "at 2.0 tap " + kWheelBtn + "\nat 2.6 tap " + kFreeSpin + "\n" +
                                                  "at 6.0 tap " + kFreeSpin + "\n",
                       "", "9.5");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto spins = Events("wheel_spin");
  ASSERT_EQ(spins.size(), 2u) << "a fresh install has two free spins";
  const auto stops = Events("wheel_stopped");
  ASSERT_EQ(stops.size(), 2u);
  for (size_t k = 0; k < stops.size(); ++k) {
    EXPECT_EQ(stops[k].value("under_pointer", -1), spins[k].value("segment", -2)) << "lands on what was drawn";
    EXPECT_GE(stops[k].value("turns", 0), 9);
  }
  auto prefs = PrintedPrefs(r.output);
  EXPECT_EQ(prefs["FreeCount"], "0");
  EXPECT_EQ(prefs["Lotterynumber"], "2");
  EXPECT_EQ(prefs["R4_Slider"], "2");
  EXPECT_EQ(prefs["Coin"], std::to_string(spins[0].value("coins", 0) + spins[1].value("coins", 0)));

  // Same day: the free button is gone; the video (granted at once with the services off) spins.
  r = Launch("2026-03-01 20:00:00", "at 2.0 tap " + kWheelBtn + "\nat 2.6 tap " + kVideoSpin + "\n");
  ASSERT_EQ(Events("wheel_spin").size(), 1u);
  EXPECT_FALSE(LastEvent("wheel_spin").value("free", true));
  EXPECT_EQ(PrintedPrefs(r.output)["FreeCount"], "0") << "a video spin uses no free spin";

  // The next day brings one free spin.
  r = Launch("2026-03-02 08:00:00", "at 2.0 tap " + kWheelBtn + "\nat 2.6 tap " + kFreeSpin + "\n");
  ASSERT_EQ(Events("wheel_spin").size(), 1u);
  EXPECT_TRUE(LastEvent("wheel_spin").value("free", false));
  EXPECT_EQ(PrintedPrefs(r.output)["Lotterynumber"], "1") << "the day's count starts again";
}

// The spin after the guarantee's count always draws a bike or rider segment.
TEST_F(DailyAppTest, TheGrandPrizeComesOnTheSixthSpinSinceTheLastItem) {
  struct Case {
    int rotationCount;  // stored before the spin
    bool grand;
  };
  for (const Case c : {Case{0, false}, Case{3, false}, Case{4, false}, Case{5, true}, Case{9, true}}) {
    SCOPED_TRACE(c.rotationCount);
    std::filesystem::remove(Path("prefs"));
    RunResult r = Launch("2026-03-01 10:00:00", "at 2.0 tap " + kWheelBtn + "\nat 2.6 tap " + kFreeSpin + "\n",
                         "--set-pref RotationCount=" + std::to_string(c.rotationCount));
    ASSERT_EQ(r.exitCode, 0) << r.output;
    const auto spin = LastEvent("wheel_spin");
    const int segment = spin.value("segment", -1);
    const bool item = segment == 2 || segment == 4 || segment == 6 || segment == 8;
    EXPECT_EQ(spin.value("guaranteed", !c.grand), c.grand);
    EXPECT_EQ(item, c.grand) << segment;
    EXPECT_EQ(PrintedPrefs(r.output)["RotationCount"], c.grand ? "0" : std::to_string(c.rotationCount + 1));
  }
}

// At the limit the video button is greyed and disabled, and a free spin returns nothing.
// Services that cannot show a video spin nothing: no spin is used, nothing is paid.
TEST_F(DailyAppTest, TheDailyLimitAndAVideoTheServicesRefuseSpinNothing) {
  const std::string today = "--set-pref \"LastResetDate=2026-03-01 08:00:00\" --set-pref ResetDays=2026-03-01 ";
  RunResult r = Launch("2026-03-01 10:00:00", "at 2.0 tap " + kWheelBtn + "\nat 2.6 tap " + kFreeSpin + "\n",
                       today + "--set-pref FreeCount=1 --set-pref Lotterynumber=10000");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(LastEvent("wheel_spin").value("result", ""), "daily limit");
  EXPECT_NE(RunLog().find("You have reached the daily spin limit."), std::string::npos);
  EXPECT_TRUE(Events("wheel_stopped").empty());
  auto prefs = PrintedPrefs(r.output);
  EXPECT_EQ(prefs["Lotterynumber"], "10000");
  EXPECT_EQ(prefs["FreeCount"], "1") << "a spin refused uses nothing";

  std::filesystem::remove(Path("prefs"));
  // The simulated phone's video closed before its end: the services say no.
  r = Launch("2026-03-01 10:00:00",
             "at 2.0 tap " + kWheelBtn + "\nat 2.6 tap " + kVideoSpin + "\nat 3.6 tap " + kCloseVideo + "\n",
             today + "--set-pref FreeCount=0 --sdk on --platform android-sim");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Events("wheel_spin").empty());
  EXPECT_TRUE(Events("wheel_stopped").empty());
  EXPECT_FALSE(Events("wheel_video_failed").empty());
  prefs = PrintedPrefs(r.output);
  EXPECT_EQ(prefs["Lotterynumber"], "0");
  EXPECT_EQ(prefs["Coin"], "0");
  EXPECT_EQ(prefs["RotationCount"], "0");
}

// Default periods 2 and 4: the offer before levels 2 and 4, none before 3.
TEST_F(DailyAppTest, TheSkinOfferOpensOnItsPeriodsLevelsAndAVideoUnlockPersists) {
  for (const int level : {2, 3, 4}) {
    SCOPED_TRACE(level);
    std::filesystem::remove(Path("prefs"));
    const std::string lv = std::to_string(level);
    // Without an offer the level has started by the time the decline would be tapped.
    const std::string decline = level == 3 ? "" : "at 3.2 tap Canvas/SkinTrialPanel/Card/ReturnBtn\n";
    RunResult r = Launch("2026-03-01 10:00:00", "at 2.0 tap Canvas/MainPanel/PlayBtn\n" + decline,
                         "--set-pref UnlockLevel=" + lv + " --set-pref CurrentLevel=" + lv, "5");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(Events("skin_offer").size(), level == 3 ? 0u : 1u);
    ASSERT_EQ(Events("level_start").size(), 1u) << "the level starts exactly once";
  }

  std::filesystem::remove(Path("prefs"));
  RunResult r = Launch("2026-03-01 10:00:00",
                       "at 2.0 tap Canvas/MainPanel/PlayBtn\nat 3.2 tap Canvas/SkinTrialPanel/Card/GetBtn\n",
                       "--set-pref UnlockLevel=4 --set-pref CurrentLevel=4", "5");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto offer = LastEvent("skin_offer");
  ASSERT_EQ(offer.value("kind", ""), "bike");
  const int n = offer.value("number", 0);
  auto prefs = PrintedPrefs(r.output);
  EXPECT_EQ(prefs["UnlockBike" + std::to_string(n)], "1");
  EXPECT_EQ(prefs["ChoseBike"], std::to_string(n - 1)) << "owned and chosen";
  EXPECT_EQ(Events("level_start").size(), 1u);
  // Next launch: still owned.
  r = Launch("2026-03-02 10:00:00", "");
  EXPECT_EQ(PrintedPrefs(r.output)["UnlockBike" + std::to_string(n)], "1");
}

// A video the services cannot show gives nothing, and the way on to the level stays open.
TEST_F(DailyAppTest, AVideoRefusedOnTheSkinOfferStillStartsTheLevelWithoutTheItem) {
  RunResult r = Launch("2026-03-01 10:00:00",
                       "at 2.0 tap Canvas/MainPanel/PlayBtn\nat 3.2 tap Canvas/SkinTrialPanel/Card/GetBtn\n"
                       "at 4.0 tap " + kCloseVideo + "\n",
                       "--sdk on --platform android-sim --set-pref UnlockLevel=2 --set-pref CurrentLevel=2", "6");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(Events("level_start").size(), 1u) << "the video's failure starts the level, once";
  auto prefs = PrintedPrefs(r.output);
  for (int k = 2; k <= 5; ++k) EXPECT_EQ(prefs["UnlockBike" + std::to_string(k)], "0");
}

}  // namespace

namespace {

// TRY ONCE: the level is ridden on the offered bike, which the store does not own or choose.
TEST_F(DailyAppTest, ATrialRideRidesTheOfferedBikeWithoutOwningIt) {
  RunResult r = Launch("2026-03-01 10:00:00",
                       "at 2.0 tap Canvas/MainPanel/PlayBtn\nat 3.2 tap Canvas/SkinTrialPanel/Card/TryBtn\n",
                       "--set-pref UnlockLevel=2 --set-pref CurrentLevel=2", "6");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const int n = LastEvent("skin_offer").value("number", 0);
  ASSERT_GE(n, 2);
  EXPECT_EQ(LastEvent("skin_trial_ride").value("number", 0), n);
  ASSERT_EQ(Events("level_start").size(), 1u);
  const auto dressed = Events("rider_dressed");
  ASSERT_FALSE(dressed.empty());
  EXPECT_EQ(dressed.front().value("bike", -1), n - 1) << "the player rides the bike tried";
  auto prefs = PrintedPrefs(r.output);
  EXPECT_EQ(prefs["ChoseBike"], "0");
  EXPECT_EQ(prefs["UnlockBike" + std::to_string(n)], "0");
}

}  // namespace

namespace {

// CLAIM ×2: the day's coins doubled for a video; a video the services cannot show pays
// nothing and leaves the claim open.
TEST_F(DailyAppTest, ADoubledClaimPaysTwiceTheCoinsOnceAndARefusedVideoKeepsTheClaim) {
  const std::string script = "at 2.0 tap " + kSignBtn + "\nat 2.7 tap Canvas/SignPanel/Card/SignInDoubleBtn\n";
  RunResult r = Launch("2026-03-01 09:00:00", script + "at 3.7 tap " + kCloseVideo + "\n", "--sdk on --platform android-sim");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(Events("sign_in_claim").empty());
  auto prefs = PrintedPrefs(r.output);
  EXPECT_EQ(prefs["Coin"], "0");
  EXPECT_EQ(prefs["HasSignInDay1"], "0");

  r = Launch("2026-03-01 10:00:00", script);
  ASSERT_EQ(r.exitCode, 0) << r.output;
  ASSERT_EQ(Events("sign_in_claim").size(), 1u);
  EXPECT_TRUE(LastEvent("sign_in_claim").value("doubled", false));
  prefs = PrintedPrefs(r.output);
  EXPECT_EQ(prefs["Coin"], "1000") << "day 1's 500, doubled";
  EXPECT_EQ(prefs["HasSignInDay1"], "1");
}

}  // namespace

namespace {

TEST_F(DailyAppTest, TheClockOptionIsInTheHelpAndABadTimeIsAUsageError) {
  RunResult help = Run("--help");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.output.find("--clock TIME"), std::string::npos) << help.output;
  for (const char* bad : {"2026-13-01 00:00:00", "2026-03-01", "2615-02-20 00:00:00", "2026-3-1 9:00:00"}) {
    RunResult r = Run(std::string("--headless --seconds 0.1 --clock \"") + bad + "\"");
    EXPECT_EQ(r.exitCode, 2) << bad;
    EXPECT_NE(r.output.find("is not a local time; give \"YYYY-MM-DD HH:MM:SS\""), std::string::npos) << r.output;
  }
}

}  // namespace
