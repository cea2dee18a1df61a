// The game itself, started straight in a level from the command line, with its trace.
#include "tests/app/binary_fixture.h"

#include <filesystem>
#include <string>

namespace {

std::string Padded(int level) {
  const std::string n = std::to_string(level);
  return std::string(n.size() < 3 ? 3 - n.size() : 0, '0') + n;
}

class AssemblyLevelRun : public BinaryTest {
 protected:
  struct GameRun {
    int exitCode = -1;
    std::string log;
  };
  GameRun RunGame(const std::string& args, const std::string& inputScript = {}) {
    const RunResult r = Play(args, inputScript);
    return {r.exitCode, RunLog()};
  }
};

TEST_F(AssemblyLevelRun, LevelOneStartsWithTheRiderAndTracesTheRideEveryHalfSecond) {
  const GameRun run = RunGame("--level 1 --seconds 6", "at 1.5 down D\n");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const auto scenes = Events("scene_loaded");
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(scenes.back()["scene"], "Game");
  for (const auto& s : scenes) EXPECT_NE(s["scene"], "Main") << "--level skips the menu";
  const auto spawned = Events("rider_spawned");
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0]["name"], "BikeAndCharacter");

  const std::vector<nlohmann::json> riding = Events("ride");
  for (const auto& e : riding) EXPECT_EQ(e["scene"], "Game") << "ride lines only while there is a bike";
  ASSERT_GE(riding.size(), 6u);
  for (size_t i = 1; i < riding.size(); ++i) {
    EXPECT_NEAR(riding[i]["t"].get<double>() - riding[i - 1]["t"].get<double>(), 0.5, 0.02);
  }
  for (const char* key : {"x", "y", "angle", "speed", "motorSpeed", "touchingGround", "flips", "isGameOver"}) {
    EXPECT_TRUE(riding.back().contains(key)) << key;
  }
  // Throttle held from 1.5 s, through the countdown: from GO (3.6 s) the bike is away from
  // the start and the motor turns.
  EXPECT_GT(riding.back()["x"].get<double>(), 3.0);
  EXPECT_GT(riding.back()["motorSpeed"].get<double>(), 0.0);
  EXPECT_EQ(riding.back()["touchingGround"], true);
  EXPECT_EQ(riding.back()["isGameOver"], false);
}

TEST_F(AssemblyLevelRun, SpaceThrowsTheRiderOffAndBackOnInTheTrace) {
  const GameRun run = RunGame("--level 1 --seconds 4", "at 1.5 down Space\nat 1.6 up Space\n"
                                                             "at 2.5 down Space\nat 2.6 up Space\n");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const auto off = Events("throw_off");
  const auto back = Events("put_back");
  ASSERT_EQ(off.size(), 1u);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(off[0]["impulse"], true);
  EXPECT_LT(off[0]["t"].get<double>(), back[0]["t"].get<double>());
}

TEST_F(AssemblyLevelRun, GoingOverBackwardsOntoTheHeadIsACrash) {
  // Full throttle with lean back held from rest lifts the front past vertical: the one way
  // roll-over protection lets the bike go over, and the rider lands on the helmet.
  const GameRun run = RunGame("--level 1 --seconds 6", "at 1.0 down D\nat 1.0 down S\n");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const auto hits = Events("head_hit");
  ASSERT_EQ(hits.size(), 1u) << "one crash, however long the rider tumbles";
  EXPECT_NE(run.log.find("撞到头了"), std::string::npos);
  const auto off = Events("throw_off");
  ASSERT_EQ(off.size(), 1u);
  EXPECT_EQ(off[0]["impulse"], false);
  bool overAfter = false;
  for (const auto& e : Events("ride")) {
    if (e["t"].get<double>() > hits[0]["t"].get<double>() + 0.5) overAfter = e["isGameOver"].get<bool>();
  }
  EXPECT_TRUE(overAfter);
}

// It used to ride the test level 1 instead, with a warning: a script asking for level 57
// then measured the wrong level. Now the run refuses to start.
TEST_F(AssemblyLevelRun, ALevelWithoutATemplateIsAUsageErrorAndNothingIsRidden) {
  // The shipped ladder runs from level 1 without a gap; the message names how far.
  int last = 0;
  while (std::filesystem::exists(std::filesystem::path(RAMPLINE_TEST_RESOURCES_DIR) /
                                 ("Prefabs/Level/LevelObj/Level_" + Padded(last + 1) + ".json"))) {
    ++last;
  }
  ASSERT_GE(last, 5);
  ASSERT_LT(last, 57);
  const GameRun run = RunGame("--level 57 --seconds 2");
  EXPECT_EQ(run.exitCode, 2) << run.log;
  EXPECT_NE(run.log.find("rampline: --level 57: the game has no content for level 57 yet (levels with content: 1-" +
                         std::to_string(last) + ")"),
            std::string::npos)
      << run.log;
  EXPECT_TRUE(Events("level_built").empty());
  EXPECT_TRUE(Events("rider_spawned").empty());
}

}  // namespace
