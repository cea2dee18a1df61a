// The main menu, the level select, the garage and the menu camera through the built game:
// scripted taps by object path, the trace and the stored preferences read back.
#include "binary_fixture.h"

namespace {

class MenuAppTest : public BinaryTest {
 protected:
  void SetUp() override {
    BinaryTest::SetUp();
    timeoutSeconds = 120;
  }
  // A headless run from a fresh store with `prefs` (--set-pref words) and `script`,
  // printing the store at the end.
  RunResult Menu(const std::string& seconds, const std::string& prefs, const std::string& script) {
    return Play("--seconds " + seconds + " --print-prefs " + prefs, script);
  }
  std::vector<int> LevelStarts() const {
    std::vector<int> out;
    for (const auto& e : Events("level_start")) out.push_back(e.value("level", 0));
    return out;
  }
  bool SceneLoaded(const std::string& scene) const {
    for (const auto& e : Events("scene_loaded")) {
      if (e.value("scene", "") == scene) return true;
    }
    return false;
  }
};

TEST_F(MenuAppTest, PlayFromTheMenuStartsTheCurrentLevel) {
  RunResult r = Menu("4", "--set-pref UnlockLevel=3 --set-pref CurrentLevel=3", "at 2.0 tap Canvas/MainPanel/PlayBtn\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_EQ(LevelStarts(), std::vector<int>{3});
  EXPECT_TRUE(SceneLoaded("Game"));
}

// Level 2 is unlocked and starts; level 5 is locked and its cell cannot be pressed.
TEST_F(MenuAppTest, TheLevelSelectStartsAnUnlockedLevelAndRefusesALockedOne) {
  const std::string pages = "Canvas/SelectPanel/Card/Pager/Pages/Gird_0/";
  RunResult locked = Menu("4", "--set-pref UnlockLevel=3",
                          "at 2.0 tap Canvas/MainPanel/LevelsBtn\n"
                          "at 2.8 tap " + pages + "levelcell_5\n");
  ASSERT_EQ(locked.exitCode, 0) << locked.output;
  EXPECT_TRUE(LevelStarts().empty());
  EXPECT_FALSE(SceneLoaded("Game"));

  RunResult open = Menu("4", "--set-pref UnlockLevel=3",
                        "at 2.0 tap Canvas/MainPanel/LevelsBtn\n"
                        "at 2.8 tap " + pages + "levelcell_2\n");
  ASSERT_EQ(open.exitCode, 0) << open.output;
  EXPECT_EQ(LevelStarts(), std::vector<int>{2});
  EXPECT_TRUE(SceneLoaded("Game"));
  EXPECT_EQ(PrintedPrefs(open.output)["CurrentLevel"], "2");
}

// An unlocked level the game has no content for yet says so and stays in the select.
TEST_F(MenuAppTest, AnUnlockedLevelWithoutContentSaysSoInTheLevelSelect) {
  const int level = 119;  // unlocked, but past the levels this version brings
  // The select opens on the page of the current level, the last one.
  RunResult r = Menu("4", "--set-pref UnlockLevel=120 --set-pref CurrentLevel=115",
                     "at 2.0 tap Canvas/MainPanel/LevelsBtn\n"
                     "at 2.8 tap Canvas/SelectPanel/Card/Pager/Pages/Gird_8/levelcell_119\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(LevelStarts().empty());
  EXPECT_FALSE(SceneLoaded("Game"));
  const auto refused = Events("level_refused");
  ASSERT_EQ(refused.size(), 1u);
  EXPECT_EQ(refused[0].value("level", 0), level);
  ASSERT_EQ(Events("menu_notice").size(), 1u);
  EXPECT_NE(RunLog().find("SelectPanel: level 119 has no content yet, so it is not started"), std::string::npos);
  EXPECT_EQ(PrintedPrefs(r.output)["CurrentLevel"], "115") << "the refusal stores nothing";
}

// Bike 3 costs 10000: bought with exactly that, it is owned and chosen, and the level that
// Play starts next dresses the player's rider on it, with the rider chosen likewise.
TEST_F(MenuAppTest, ABikeAndARiderBoughtAreRiddenInTheNextLevel) {
  RunResult r = Menu("9", "--set-pref Coin=80000",
                     "at 2.0 tap Canvas/MainPanel/GarageBtn\n"
                     "at 3.0 tap Canvas/GaragePanel/Cells/Cell3\n"
                     "at 3.4 tap Canvas/GaragePanel/BuyBtn\n"
                     "at 4.0 tap Canvas/GaragePanel/SwitchBtn\n"
                     "at 5.0 tap Canvas/DriverPanel/Cells/Cell3\n"
                     "at 5.4 tap Canvas/DriverPanel/BuyBtn\n"
                     "at 6.0 tap Canvas/DriverPanel/PlayBtn\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto prefs = PrintedPrefs(r.output);
  EXPECT_EQ(prefs["Coin"], "0");
  EXPECT_EQ(prefs["UnlockBike3"], "1");
  EXPECT_EQ(prefs["ChoseBike"], "2");
  EXPECT_EQ(prefs["UnlockCharacter3"], "1");
  EXPECT_EQ(prefs["ChoseCharacter"], "2");
  EXPECT_EQ(Events("shop_bought").size(), 2u);
  ASSERT_EQ(LevelStarts(), std::vector<int>{1});
  const auto dressed = Events("rider_dressed");
  ASSERT_FALSE(dressed.empty()) << "the level dressed no rider";
  EXPECT_EQ(dressed.back().value("rider", ""), "BikeAndCharacter");
  EXPECT_EQ(dressed.back().value("bike", -1), 2);
  EXPECT_EQ(dressed.back().value("skin", -1), 2);
}

TEST_F(MenuAppTest, TooFewCoinsChangeNothing) {
  RunResult r = Menu("5", "--set-pref Coin=9999",
                     "at 2.0 tap Canvas/MainPanel/GarageBtn\n"
                     "at 3.0 tap Canvas/GaragePanel/Cells/Cell3\n"
                     "at 3.4 tap Canvas/GaragePanel/BuyBtn\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  auto prefs = PrintedPrefs(r.output);
  EXPECT_EQ(prefs["Coin"], "9999");
  EXPECT_EQ(prefs["UnlockBike3"], "0");
  EXPECT_EQ(prefs["ChoseBike"], "0");
  EXPECT_EQ(Events("shop_refused").size(), 1u);
  EXPECT_TRUE(Events("shop_bought").empty());
}

// Garage, rider shop, and back: each glide ends (2 s later) at its pose.
TEST_F(MenuAppTest, TheMenuCameraReachesEachPose) {
  RunResult r = Menu("10", "",
                     "at 2.0 tap Canvas/MainPanel/GarageBtn\n"
                     "at 4.5 tap Canvas/GaragePanel/SwitchBtn\n"
                     "at 7.0 tap Canvas/DriverPanel/BackBtn\n");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const auto arrivals = Events("menu_camera");
  ASSERT_EQ(arrivals.size(), 3u) << r.output;
  const char* poses[] = {"motor", "driver", "original"};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(arrivals[i].value("pose", ""), poses[i]);
    EXPECT_LT(arrivals[i].value("distance", 99.0), 0.05) << poses[i];
    EXPECT_LT(arrivals[i].value("degrees", 99.0), 0.5) << poses[i];
  }
}

}  // namespace
