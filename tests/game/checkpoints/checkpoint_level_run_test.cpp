// The first level played in the headless game: riding through its checkpoint.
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

// The trace of the headless game run with `args` and an input script, in a fresh folder.
std::vector<nlohmann::json> RunGame(const std::string& args, const std::string& inputScript, int& exitCode) {
  const fs::path dir = fs::temp_directory_path() / ("rampline_checkpoint_" + std::to_string(getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "input.txt") << inputScript;
  const std::string command = std::string(RAMPLINE_TEST_BIN_DIR) + "/rampline --headless " + args + " --trace " +
                              (dir / "trace.jsonl").string() + " --prefs " + (dir / "prefs.sqlite3").string() +
                              " --log " + (dir / "run.log").string() + " --input " + (dir / "input.txt").string() +
                              " > " + (dir / "out.txt").string() + " 2>&1";
  const int status = std::system(command.c_str());
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::vector<nlohmann::json> trace;
  std::ifstream in(dir / "trace.jsonl");
  for (std::string line; std::getline(in, line);) {
    if (!line.empty()) trace.push_back(nlohmann::json::parse(line));
  }
  fs::remove_all(dir);
  return trace;
}

TEST(CheckpointLevelRun, RidingThroughTheFirstLevelsCheckpointStoresItOnceAtTheSpawnHeight) {
  int exitCode = -1;
  const auto trace = RunGame("--level 1 --seconds 16", "at 4 down D\n", exitCode);
  ASSERT_EQ(exitCode, 0);
  std::vector<nlohmann::json> passes;
  bool spawnedAtTheLevelsSpot = false;
  for (const auto& e : trace) {
    const std::string event = e.value("event", "");
    if (event == "checkpoint_passed") passes.push_back(e);
    if (event == "rider_spawned") spawnedAtTheLevelsSpot = e["x"] == 0.0 && e["y"] == 1.5;
  }
  EXPECT_TRUE(spawnedAtTheLevelsSpot);
  ASSERT_EQ(passes.size(), 1u) << "every shape of the bike enters the zone, the checkpoint counts once";
  // The checkpoint stands at (150, 1.5) and the rider root at the spawn spot (0, 1.5),
  // scaled 1.5: the bike comes back at the checkpoint, at the height it started at.
  EXPECT_NEAR(passes[0]["x"].get<double>(), 100.0, 1e-4);
  EXPECT_NEAR(passes[0]["y"].get<double>(), 0.0, 1e-4);
}

}  // namespace
