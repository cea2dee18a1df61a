// The game itself, started straight in a level from the command line, with its trace.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct GameRun {
  int exitCode = -1;
  std::vector<nlohmann::json> trace;
  std::string log;
};

// Runs the headless game with `args` in a fresh folder (its own preference store).
GameRun RunGame(const std::string& name, const std::string& args, const std::string& inputScript = {}) {
  const fs::path dir = fs::temp_directory_path() / ("rampline_rider_" + name + "_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::string command = std::string(RAMPLINE_TEST_BIN_DIR) + "/rampline --headless " + args + " --trace " +
                        (dir / "trace.jsonl").string() + " --prefs " + (dir / "prefs.sqlite3").string() +
                        " --log " + (dir / "run.log").string();
  if (!inputScript.empty()) {
    std::ofstream(dir / "input.txt") << inputScript;
    command += " --input " + (dir / "input.txt").string();
  }
  command += " > " + (dir / "out.txt").string() + " 2>&1";
  GameRun run;
  const int status = std::system(command.c_str());
  run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream trace(dir / "trace.jsonl");
  for (std::string line; std::getline(trace, line);) {
    if (!line.empty()) run.trace.push_back(nlohmann::json::parse(line));
  }
  std::ifstream log(dir / "run.log");
  run.log.assign(std::istreambuf_iterator<char>(log), {});
  fs::remove_all(dir);
  return run;
}

std::vector<nlohmann::json> Events(const GameRun& run, const std::string& name) {
  std::vector<nlohmann::json> out;
  for (const auto& e : run.trace) {
    if (e.value("event", "") == name) out.push_back(e);
  }
  return out;
}

TEST(AssemblyLevelRun, LevelOneStartsWithTheRiderAndTracesTheRideEveryHalfSecond) {
  const GameRun run = RunGame("level1", "--level 1 --seconds 6", "at 1.5 down D\n");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const auto scenes = Events(run, "scene_loaded");
  ASSERT_GE(scenes.size(), 2u);
  EXPECT_EQ(scenes.back()["scene"], "Game");
  for (const auto& s : scenes) EXPECT_NE(s["scene"], "Main") << "--level skips the menu";
  const auto spawned = Events(run, "rider_spawned");
  ASSERT_EQ(spawned.size(), 1u);
  EXPECT_EQ(spawned[0]["name"], "BikeAndCharacter");

  const std::vector<nlohmann::json> riding = Events(run, "ride");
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

TEST(AssemblyLevelRun, SpaceThrowsTheRiderOffAndBackOnInTheTrace) {
  const GameRun run = RunGame("space", "--level 1 --seconds 4", "at 1.5 down Space\nat 1.6 up Space\n"
                                                             "at 2.5 down Space\nat 2.6 up Space\n");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const auto off = Events(run, "throw_off");
  const auto back = Events(run, "put_back");
  ASSERT_EQ(off.size(), 1u);
  ASSERT_EQ(back.size(), 1u);
  EXPECT_EQ(off[0]["impulse"], true);
  EXPECT_LT(off[0]["t"].get<double>(), back[0]["t"].get<double>());
}

TEST(AssemblyLevelRun, GoingOverBackwardsOntoTheHeadIsACrash) {
  // Full throttle with lean back held from rest lifts the front past vertical: the one way
  // roll-over protection lets the bike go over, and the rider lands on the helmet.
  const GameRun run = RunGame("tip", "--level 1 --seconds 6", "at 1.0 down D\nat 1.0 down S\n");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  const auto hits = Events(run, "head_hit");
  ASSERT_EQ(hits.size(), 1u) << "one crash, however long the rider tumbles";
  EXPECT_NE(run.log.find("撞到头了"), std::string::npos);
  const auto off = Events(run, "throw_off");
  ASSERT_EQ(off.size(), 1u);
  EXPECT_EQ(off[0]["impulse"], false);
  bool overAfter = false;
  for (const auto& e : Events(run, "ride")) {
    if (e["t"].get<double>() > hits[0]["t"].get<double>() + 0.5) overAfter = e["isGameOver"].get<bool>();
  }
  EXPECT_TRUE(overAfter);
}

TEST(AssemblyLevelRun, ALevelWithoutATemplateIsRiddenOnTheTestLevel) {
  const GameRun run = RunGame("missing", "--level 57 --seconds 2");
  ASSERT_EQ(run.exitCode, 0) << run.log;
  EXPECT_NE(run.log.find("--level 57: the level has no template yet; riding the test level 1"), std::string::npos)
      << run.log;
  const auto built = Events(run, "level_built");
  ASSERT_EQ(built.size(), 1u);
  EXPECT_EQ(built[0]["level"], 1);
  EXPECT_EQ(Events(run, "rider_spawned").size(), 1u);
}

}  // namespace
