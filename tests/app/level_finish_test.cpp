// The solo loop as a player meets it in the built binary: menu, level 1 ridden on the
// throttle alone, the finish, the results and what they save, and Next into level 2.
#include "binary_fixture.h"

namespace {

using LevelFinishAppTest = BinaryTest;

TEST_F(LevelFinishAppTest, ThrottleThroughLevelOneFromTheMenuPaysSavesAndNextStartsLevelTwo) {
  // Play from the menu, hold the throttle through the countdown and the level, and press
  // Next once the results are up (they open about 35 s after launch).
  const std::string script =
      "at 2.0 tap Canvas/MainPanel/PlayBtn\n"
      "at 6.0 down D\n"
      "at 48.0 tap LevelRoot(Clone)/Canvas/FinishPanel/Card/NextBtn\n";
  const RunResult run = Play("--seconds 52 --print-prefs", script);
  ASSERT_EQ(run.exitCode, 0) << run.output;

  const auto finished = Events("level_finished");
  ASSERT_EQ(finished.size(), 1u) << "the run reaches the line once";
  EXPECT_EQ(finished[0]["level"], 1);
  EXPECT_TRUE(Events("player_die").empty());
  const auto results = Events("level_results");
  ASSERT_EQ(results.size(), 1u);

  const auto prefs = PrintedPrefs(run.output);
  ASSERT_TRUE(prefs.count("StarLevel1")) << run.output;
  const int stars = std::stoi(prefs.at("StarLevel1"));
  EXPECT_GE(stars, 1);
  EXPECT_LE(stars, 3);
  EXPECT_EQ(results[0]["stars"], stars);
  const int flips = finished[0]["flips"];
  EXPECT_EQ(std::stoi(prefs.at("Coin")), stars * 500 + flips * 100);
  EXPECT_EQ(prefs.at("UnlockLevel"), "2");
  EXPECT_EQ(prefs.at("CurrentLevel"), "2");
  EXPECT_EQ(prefs.at("PassedLevelCount"), "1");

  const std::string log = RunLog();
  EXPECT_NE(log.find("开始计时"), std::string::npos);
  EXPECT_NE(log.find("冲过终点"), std::string::npos);

  // Next: the second level is built.
  bool levelTwo = false;
  for (const auto& e : Events("level_built")) levelTwo = levelTwo || e["level"] == 2;
  EXPECT_TRUE(levelTwo);
}

}  // namespace
