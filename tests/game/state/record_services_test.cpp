// The services of the global record: coins, unlocks, ownership, offers, gender, AI bikes,
// vibration, developer keys and the reported level number.
#include "state_fixture.h"

#include "engine/core/input.h"

#include <vector>

namespace {

using engine::PlayerPrefs;
using G = GlobalValuesManager;

// Calls the static services of the global record with fields set by hand, then checks the fields,
// the stored preferences, the log or the vibration requests. Many of the tests need no runtime
// because the services work on static state and PlayerPrefs. Those that involve a manager
// component, a pad or keys boot one first, and queued input takes effect when a frame is ticked.
class RecordServicesTest : public StateTest {};

TEST_F(RecordServicesTest, CoinsAreStoredAtOnceAndMayGoNegative) {
  G::coin = 100;
  G::AddCoin(500);
  EXPECT_EQ(G::coin, 600);
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), 600);
  // 600 - 800 gives -200, with no clamp at zero here. A negative total that is still stored at the
  // next start-up is replaced by 0 there.
  G::DecreaseCoin(800);
  EXPECT_EQ(G::coin, -200) << "callers check affordability";
  EXPECT_EQ(PlayerPrefs::GetInt("Coin"), -200);
}

TEST_F(RecordServicesTest, UnlockLevelMovesTheStoredCurrentLevelToTheNewOne) {
  G::maxLevel = LevelConfig::LEVEL_COUNT;
  // The new level comes from unlockLevel, 5 + 1 = 6; the currentLevel of 3 plays no part in it.
  G::unlockLevel = 5;
  G::currentLevel = 3;
  G::UnlockLevel();
  EXPECT_EQ(G::unlockLevel, 6);
  EXPECT_EQ(PlayerPrefs::GetInt("UnlockLevel"), 6);
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 6);

  // At the cap the unlock stays put, yet the stored CurrentLevel is still written, going from 6 to
  // 120.
  G::unlockLevel = 120;
  G::UnlockLevel();
  EXPECT_EQ(G::unlockLevel, 120) << "there is no level 121 to unlock";
  EXPECT_EQ(PlayerPrefs::GetInt("CurrentLevel"), 120);
}

// Items 2 to 5 have ownership keys, so four can be bought. Nothing owned gives 4 - 1 = 3, one
// owned gives 3 - 1 = 2, and everything owned gives -1, which tells "none left" apart from "one
// left".
TEST_F(RecordServicesTest, OwnershipCountsWhatIsLeftToBuyMinusOne) {
  EXPECT_EQ(G::GetUnlockBike(), 3) << "no key at all reads as not owned";
  EXPECT_EQ(G::GetUnlockCharacter(), 3);
  PlayerPrefs::SetInt("UnlockBike3", 1);
  PlayerPrefs::SetInt("UnlockCharacter5", 1);
  EXPECT_EQ(G::GetUnlockBike(), 2);
  EXPECT_EQ(G::GetUnlockCharacter(), 2);
  for (int n = 2; n <= 5; ++n) {
    PlayerPrefs::SetInt("UnlockBike" + std::to_string(n), 1);
    PlayerPrefs::SetInt("UnlockCharacter" + std::to_string(n), 1);
  }
  EXPECT_EQ(G::GetUnlockBike(), -1);
  EXPECT_EQ(G::GetUnlockCharacter(), -1);
  // A stored 0 counts as not owned, just like a missing key: one bike left gives 1 - 1 = 0.
  PlayerPrefs::SetInt("UnlockBike2", 0);
  EXPECT_EQ(G::GetUnlockBike(), 0);
}

// One call of SkinTrialCtrl. The flag's value before the call matters because the call leaves it
// alone when everything is owned.
struct TrialCase {
  int level;
  int skinPeriod;
  int bikePeriod;
  bool everythingOwned;
  bool before;
  bool after;
};

TEST_F(RecordServicesTest, SkinTrialOpensOnLevelsThatAreMultiplesOfEitherPeriod) {
  // Level 8 with periods 5 and 4 opens the offer through 8 = 2 * 4, while level 3 with 2 and 4
  // closes one that was open. A period of 0 matches no level and must not be used as a divisor.
  // The last two rows own everything, so the flag keeps its earlier value.
  const TrialCase cases[] = {
      {4, 2, 4, false, false, true},   {6, 2, 4, false, false, true}, {3, 2, 4, false, true, false},
      {8, 5, 4, false, false, true},   {5, 0, 0, false, true, false}, {6, 0, 3, false, false, true},
      {3, 2, 4, true, true, true},     {4, 2, 4, true, false, false},
  };
  for (const TrialCase& c : cases) {
    PlayerPrefs::DeleteAll();
    if (c.everythingOwned) {
      for (int n = 2; n <= 5; ++n) {
        PlayerPrefs::SetInt("UnlockBike" + std::to_string(n), 1);
        PlayerPrefs::SetInt("UnlockCharacter" + std::to_string(n), 1);
      }
    }
    G::currentLevel = c.level;
    G::shinTrialOpenChance = c.skinPeriod;
    G::carTrialOpenChance = c.bikePeriod;
    G::skinTrialOpen = c.before;
    G::SkinTrialCtrl();
    EXPECT_EQ(G::skinTrialOpen, c.after) << "level " << c.level << " periods " << c.skinPeriod << "/" << c.bikePeriod;
  }
  // One owned item is enough to keep the offer going.
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt("UnlockBike2", 1);
  G::currentLevel = 4;
  G::shinTrialOpenChance = 2;
  G::skinTrialOpen = false;
  G::SkinTrialCtrl();
  EXPECT_TRUE(G::skinTrialOpen);
}

TEST_F(RecordServicesTest, RidersTwoToFourAreFemale) {
  auto* gvm = Boot();
  // The index is rider + 1, which puts riders 2, 3 and 4 at positions 3, 4 and 5.
  const int expected[] = {0, 0, 0, 1, 1, 1, 0, 0};  // riders -1 .. 6
  for (int rider = -1; rider <= 6; ++rider) {
    gvm->GetRigerGender(rider);
    EXPECT_EQ(G::gender, expected[rider + 1]) << rider;
    EXPECT_EQ(gvm->Gender, G::gender) << rider;
  }
}

TEST_F(RecordServicesTest, TheAiRidersTakeTheBikesThePlayerDoesNotRide) {
  struct Case {
    int chosen;
    std::vector<int> blue_purple_white_yellow;
  };
  // The bikes are dealt in rising order, skipping the player's: on bike 2, blue gets 0, purple 1,
  // white 3 and yellow 4. The values -1 and 9 match no bike, so nothing is skipped and the first
  // four are dealt, as for bike 4.
  const Case cases[] = {{0, {1, 2, 3, 4}}, {1, {0, 2, 3, 4}}, {2, {0, 1, 3, 4}}, {3, {0, 1, 2, 4}},
                        {4, {0, 1, 2, 3}}, {-1, {0, 1, 2, 3}}, {9, {0, 1, 2, 3}}};
  for (const Case& c : cases) {
    G::choseBike = c.chosen;
    G::EnemySkin();
    EXPECT_EQ((std::vector<int>{G::enemyBlueBikeIndex, G::enemyPurpleBikeIndex, G::enemyWhiteBikeIndex,
                                G::enemyYellowBikeIndex}),
              c.blue_purple_white_yellow)
        << "player on bike " << c.chosen;
  }
}

TEST_F(RecordServicesTest, ZhenDongFollowsTheVibrationSwitchAndRumblesAPadWhenThereIsOne) {
  // Here asked means the installed function was called and logged means the line was written. They
  // differ when no function is installed: nobody is asked, but the line still appears.
  struct Case {
    const char* what;
    bool switchOn;
    bool vibratorSet;
    bool padPresent;
    long long ms;
    bool asked;
    bool logged;
  };
  const Case cases[] = {
      {"switched off", false, true, true, 1000, false, false},
      {"pad rumbles", true, true, true, 1000, true, true},
      {"no pad connected", true, true, false, 1000, true, true},
      {"nothing set: the pad, none connected", true, false, false, 1000, false, true},
      {"zero length", true, true, true, 0, false, false},
      {"negative length", true, true, true, -5, false, false},
  };
  for (const Case& c : cases) {
    std::vector<std::int64_t> asked;
    // The function refers to this round's locals, so each round installs a new one before calling
    // ZhenDong. An empty Fn gives the state in which nothing is set.
    DeviceVibrator::Set(c.vibratorSet ? DeviceVibrator::Fn([&](std::int64_t ms) {
      asked.push_back(ms);
      return c.padPresent;
    })
                                      : DeviceVibrator::Fn());
    G::vibrationOn = c.switchOn;
    // A capture per round keeps the lines of earlier rounds out of the check.
    engine::ScopedLogCapture cap;
    G::ZhenDong(c.ms);
    EXPECT_EQ(!asked.empty(), c.asked) << c.what;
    if (c.asked) {
      EXPECT_EQ(asked, std::vector<std::int64_t>{c.ms}) << c.what;
    }
    EXPECT_EQ(cap->Contains("震动了： " + std::to_string(c.ms) + "毫秒。"), c.logged) << c.what;
  }
}

TEST_F(RecordServicesTest, WithNothingElseSetADeathRumblesTheRuntimesPadWhileOneIsConnected) {
  Boot();
  G::vibrationOn = true;
  std::vector<glm::vec3> rumbles;  // low, high, ms
  rt->input().SetRumbler([&](float low, float high, int ms) {
    rumbles.emplace_back(low, high, static_cast<float>(ms));
    return true;
  });
  {
    engine::ScopedLogCapture cap;
    G::ZhenDong(1000);
    EXPECT_TRUE(rumbles.empty()) << "no pad connected yet";
    EXPECT_TRUE(cap->Contains("震动了： 1000毫秒。")) << "the death is logged all the same";
  }
  // Queued pad changes are taken up by a tick, so a frame has to run before the next request can
  // see the pad.
  rt->input().QueuePadConnected(true);
  Frames();
  G::ZhenDong(1000);
  ASSERT_EQ(rumbles.size(), 1u);
  EXPECT_EQ(rumbles[0], glm::vec3(1.0f, 1.0f, 1000.0f)) << "both motors, full strength, as long as asked";
  rt->input().QueuePadConnected(false);
  Frames();
  // Asks the vibrator directly: the false answer shows the request was turned down, and the
  // unchanged count below confirms it.
  EXPECT_FALSE(DeviceVibrator::Vibrate(1000)) << "pulled out";
  EXPECT_EQ(rumbles.size(), 1u);
}

TEST_F(RecordServicesTest, WithVibrationStoredOffARiderDeathDoesNotVibrate) {
  // Stored before Boot because creation reads the switch.
  PlayerPrefs::SetInt("VibrationOn", 0);
  int rumbles = 0;
  // Counts the call and answers true, as a connected pad would.
  DeviceVibrator::Set([&](std::int64_t) { return ++rumbles > 0; });
  Boot();
  Frames();
  G::ZhenDong(1000);
  EXPECT_EQ(rumbles, 0);
}

TEST_F(RecordServicesTest, DeveloperKeysLogTheStateAsWarnings) {
  // The levels go into the store because the first frame loads them over whatever the fields hold;
  // isGameOver and revivePoint are set after that frame.
  PlayerPrefs::SetInt("CurrentLevel", 7);
  PlayerPrefs::SetInt("UnlockLevel", 9);
  Boot();
  Frames();
  G::isGameOver = true;
  G::revivePoint = {1.5f, 0.0f, -2.0f};
  struct Case {
    engine::KeyCode key;
    const char* line;
  };
  const Case cases[] = {{engine::KeyCode::K, "GlobalValuesManager.isGameOver :True"},
                        {engine::KeyCode::R, "GlobalValuesManager.revivePoint :(1.50, 0.00, -2.00)"},
                        {engine::KeyCode::L, "GlobalValuesManager.currentlevel :7"},
                        {engine::KeyCode::U, "GlobalValuesManager.unlocklevel :9"}};
  for (const Case& c : cases) {
    engine::ScopedLogCapture cap;
    // The key is down for one frame and then released for two. A count of exactly one line shows
    // that neither the release nor the idle frame logs again.
    rt->input().QueueKey(c.key, true);
    Frames();
    rt->input().QueueKey(c.key, false);
    Frames(2);
    ASSERT_EQ(cap->Count("GlobalValuesManager."), 1) << c.line;
    for (const auto& line : cap->Lines()) {
      if (line.text.rfind("GlobalValuesManager.", 0) != 0) continue;
      EXPECT_EQ(line.text, c.line);
      EXPECT_EQ(line.level, engine::LogLevel::Warning);
    }
  }
}

TEST_F(RecordServicesTest, TheReportedLevelNumber) {
  G::maxLevel = 120;
  struct Case {
    bool battle;
    int pve, current, passed, expected;
  };
  // Battle wins over everything else and reports the PVE level, 14, even with 200 passed.
  // Otherwise the current level is reported until the passed count reaches maxLevel; from there it
  // is 10001 + passed - maxLevel, so 124 gives 10001 + 4 = 10005.
  const Case cases[] = {{true, 14, 3, 200, 14},    {false, 14, 3, 2, 3},      {false, 1, 120, 119, 120},
                        {false, 1, 57, 120, 10001}, {false, 1, 57, 124, 10005}};
  for (const Case& c : cases) {
    G::isBattle = c.battle;
    G::currentPVELevel = c.pve;
    G::currentLevel = c.current;
    G::passLevel = c.passed;
    EXPECT_EQ(G::ReportedLevelNumber(), c.expected);
  }
}

TEST_F(RecordServicesTest, ResetStaticStateRestoresTheRecordOfANewRun) {
  Boot();
  Frames(2);
  G::choseBike = 2;
  G::coin = 40;
  G::isBattle = true;
  G::revivePoint = {1, 2, 3};
  G::FirstWin = true;
  G::levelConfig = std::make_shared<LevelConfig>();
  G::ResetStaticState();
  // The reset drops the reference even though the runtime still holds the component.
  EXPECT_FALSE(G::instance);
  // These are the values before any start-up, not those a fresh install ends with: there the bike
  // is 0, FreeCount is 2 and shinTrialOpenChance is 2.
  EXPECT_EQ(G::choseBike, 4);
  EXPECT_EQ(G::choseCharacter, 4);
  EXPECT_EQ(G::coin, 0);
  EXPECT_FALSE(G::isBattle);
  EXPECT_EQ(G::revivePoint, glm::vec3(0));
  EXPECT_FALSE(G::FirstWin);
  EXPECT_EQ(G::levelConfig, nullptr);
  EXPECT_EQ(G::FreeCount, 1);
  EXPECT_EQ(G::shinTrialOpenChance, 3);
  EXPECT_EQ(G::carTrialOpenChance, 4);
  EXPECT_EQ(G::battleJumpChance, 2);
  EXPECT_TRUE(G::canUseGas);
  EXPECT_TRUE(G::canBatttleUseGas);
  EXPECT_EQ(G::DailyLimit, 10000);
  EXPECT_FALSE(G::soundOn);
}

}  // namespace
