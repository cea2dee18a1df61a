// What the built game does when content is missing or broken: a level document that cannot
// be played, a level or track it has no content for, a resources folder that is not there.
#include "binary_fixture.h"

#include <algorithm>
#include <cstdlib>

namespace fs = std::filesystem;

namespace {

class ContentAppTest : public BinaryTest {
 protected:
  // A resources folder like the build's, every file linked, with Level_001 replaced by
  // `level` (a JSON document).
  std::string ResourcesWithLevelOne(const std::string& level) {
    const fs::path to = LinkedResources([](const fs::path&) { return true; });
    const fs::path doc = to / "Prefabs/Level/LevelObj/Level_001.json";
    fs::remove(doc);
    std::ofstream(doc) << level;
    return to.string();
  }
  // A resources folder like the build's whose ladder ends at level `last`: the levels past
  // it (and their obstacle groups) are left out, the sandboxes kept. What the game does at
  // the end of its content does not change as the shipped ladder grows.
  std::string ResourcesEndingAtLevel(int last) {
    const auto inLadder = [last](const fs::path& file) {
      const std::string name = file.stem().string();
      for (const std::string prefix : {"Level_", "LevelResetObj_"}) {
        if (name.rfind(prefix, 0) != 0) continue;
        const int n = std::atoi(name.c_str() + prefix.size());
        if (n > last && n < 900) return false;
      }
      return true;
    };
    return LinkedResources(inLadder).string();
  }
  // The build's resources linked file by file into a folder of this test, the files `keep`
  // accepts.
  template <class Keep>
  fs::path LinkedResources(Keep keep) {
    const fs::path from = fs::path(RAMPLINE_TEST_RESOURCES_DIR);
    const fs::path to = dir / "res";
    fs::remove_all(to);
    for (const auto& e : fs::recursive_directory_iterator(from)) {
      const fs::path target = to / fs::relative(e.path(), from);
      if (e.is_directory()) {
        fs::create_directories(target);
      } else if (keep(e.path())) {
        fs::create_symlink(e.path(), target);
      }
    }
    return to;
  }
  static int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
  }
  // "scene_loaded:Main", "level_failed:1", … in trace order.
  std::vector<std::string> Story() const {
    std::vector<std::string> out;
    for (const auto& e : Trace()) {
      const std::string name = e.value("event", "");
      if (name == "scene_loaded") out.push_back(name + ":" + e.value("scene", ""));
      if (name.rfind("level_", 0) == 0 && name != "level_results") {
        out.push_back(name + ":" + std::to_string(e.value("level", 0)));
      }
      if (name == "menu_notice") out.push_back(name);
    }
    return out;
  }
};

constexpr const char* kGround =
    R"({"name": "Ground", "layer": "Ground", "components": [{"type": "TerrainShape", "points": [[-40, 0], [600, 0]]}]})";
constexpr const char* kSpawn =
    R"({"name": "BikeSpawnPosition", "position": [0, 1.5], "components": [{"type": "BikeSpawnPosition"}]})";
constexpr const char* kFinish =
    R"({"name": "Finish", "position": [500, 0], "layer": "Ignore Raycast", "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [2, 20]}, {"type": "Finish"}]})";

// Each of these used to build silently into a level nobody could ride, and with the boost
// held the engine sound logged its lookup error on every frame (about 960 lines here).
TEST_F(ContentAppTest, AnUnplayableLevelIsReportedOnceAndTheHeadlessRunExitsThree) {
  struct Case {
    std::string children;
    const char* missing;
  };
  const Case cases[] = {
      {std::string(kGround) + "," + kFinish, "no spawn point (a BikeSpawnPosition component)"},
      {std::string(kGround) +
           R"(, {"name": "BikeSpawnPosition", "components": [{"type": "BikeSpawnPosition", "bikeAndCharacterType": 7}]}, )" +
           kFinish,
       "spawn point \"BikeSpawnPosition\" has rider type 7 (0 to 2 exist)"},
      {std::string(kGround) + "," + kSpawn, "no finish (a Finish component)"},
      {std::string(kSpawn) + "," + kFinish, "no ground (a TerrainShape with points, or a solid collider, on layer Ground)"},
      {std::string(R"({"name": "Ground", "layer": "Ground", "components": [{"type": "TerrainShape", "points": []}]}, )") +
           kSpawn + "," + kFinish,
       "terrain \"Ground\" has 0 points (a surface needs 2)"},
  };
  timeoutSeconds = 120;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    env = "RAMPLINE_RESOURCES=" + ResourcesWithLevelOne("{\"children\": [" + c.children + "]}");
    const RunResult run = Play("--level 1 --seconds 20 --set-pref SoundOn=1", "at 4.0 down D\nat 4.5 down LeftShift\n");
    EXPECT_EQ(run.exitCode, 3) << run.output;
    const std::string log = RunLog();
    EXPECT_EQ(Count(log, "LevelConfig: level 1 cannot be built: "), 1) << log;
    EXPECT_NE(log.find(c.missing), std::string::npos) << log;
    EXPECT_NE(log.find("GameRoot: level 1 could not be built; back to the menu"), std::string::npos) << log;
    EXPECT_LE(Count(log, "Error in UpdateEngineSoundVolume"), 1) << log;
    // The menu shows the notice as it is built, just before the load is announced.
    EXPECT_EQ(Story(), (std::vector<std::string>{"scene_loaded:Boot", "scene_loaded:Game", "level_failed:1",
                                                 "menu_notice", "scene_loaded:Main"}));
  }
}

TEST_F(ContentAppTest, ThePlayableLevelOfTheSameCaseRidesAsBefore) {
  env = "RAMPLINE_RESOURCES=" + ResourcesWithLevelOne("{\"children\": [" + std::string(kGround) + "," + kSpawn + "," +
                                                     kFinish + "]}");
  const RunResult run = Play("--level 1 --seconds 3");
  EXPECT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Story(), (std::vector<std::string>{"scene_loaded:Boot", "scene_loaded:Game", "level_built:1"}));
}

// --level used to warn and ride level 1 instead; --race was not read at all. Asked of a
// ladder that ends at level 5.
TEST_F(ContentAppTest, StartOptionsWithoutContentAreUsageErrorsThatTouchNoStore) {
  env = "RAMPLINE_RESOURCES=" + ResourcesEndingAtLevel(5);
  struct Case {
    const char* args;
    const char* message;
  };
  const Case cases[] = {
      // The list of levels with content grows as the ladder is authored; it starts at level 1.
      {"--level 21", "rampline: --level 21: the game has no content for level 21 yet (levels with content: 1-"},
      {"--level 120", "rampline: --level 120: the game has no content for level 120 yet"},
      {"--level 902", "rampline: --level 902: the game has no sandbox level 902"},
      // Every race track has content, so past the last one the number itself is refused.
      {"--race 33", "--race: 33 is out of range; give a whole number for a race track from 1 to 32"},
  };
  for (const Case& c : cases) {
    const RunResult run = Play(std::string(c.args) + " --seconds 2");
    EXPECT_EQ(run.exitCode, 2) << c.args;
    EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    EXPECT_FALSE(fs::exists(Path("prefs"))) << c.args << ": the store is never opened";
    EXPECT_TRUE(Events("scene_loaded").empty());
  }
  const RunResult race = Play("--race 1 --seconds 2");
  EXPECT_EQ(race.exitCode, 0) << race.output;
  const auto built = Events("track_built");
  ASSERT_EQ(built.size(), 1u) << race.output;
  EXPECT_EQ(built[0]["track"], 1);
}

// The sandbox of the force objects opens only from the command line and, ridden through,
// stores no progress; numbers around it are still refused as before.
TEST_F(ContentAppTest, TheForceObjectSandboxOpensWithLevel922AndLeavesTheProgressAlone) {
  const RunResult run =
      Play("--level 922 --seconds 12 --print-prefs", "at 3.7 down D\nat 4.6 up D\nat 6.5 down D\nat 6.8 up D\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Story(), (std::vector<std::string>{"scene_loaded:Boot", "scene_loaded:Game", "level_built:922"}));
  EXPECT_EQ(Events("boost_pad").size(), 1u) << "the first object of the row pushed the rider";
  EXPECT_EQ(Events("fire_ring").size(), 1u);
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;
  const auto prefs = PrintedPrefs(run.output);
  EXPECT_EQ(prefs.at("CurrentLevel"), "1");
  EXPECT_EQ(prefs.at("PassedLevelCount"), "0");

  struct Case {
    const char* args;
    const char* message;
  };
  const Case refused[] = {
      {"--level 923", "rampline: --level 923: the game has no sandbox level 923 (sandbox levels: 901, 922, 933, 944, 950-951)"},
      {"--level 500", "--level: 500 is out of range; give a whole number for a level from 1 to 120"},
      {"--level 1000", "--level: 1000 is out of range; give a whole number for a level from 1 to 120"},
  };
  for (const Case& c : refused) {
    const RunResult r = Play(std::string(c.args) + " --seconds 2");
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
}

// A saved level past the content (in a ladder that ends at level 5, level 5 won and level 6
// not made yet): Play used to open a blank sky, for ever. The menu says so and the saved
// progress stays for a later version.
TEST_F(ContentAppTest, PlayOnASavedLevelWithoutContentStaysInTheMenuWithTheProgressKept) {
  env = "RAMPLINE_RESOURCES=" + ResourcesEndingAtLevel(5);
  const RunResult run = Play("--seconds 4 --print-prefs --set-pref Language=zh --set-pref CurrentLevel=6 "
                             "--set-pref UnlockLevel=6",
                             "at 2.0 tap Canvas/MainPanel/PlayBtn\n");
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Story(), (std::vector<std::string>{"scene_loaded:Boot", "scene_loaded:Main", "level_refused:6",
                                               "menu_notice"}));
  const auto notices = Events("menu_notice");
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0]["text"], "第6关即将推出，敬请期待！");
  const auto prefs = PrintedPrefs(run.output);
  EXPECT_EQ(prefs.at("CurrentLevel"), "6");
  EXPECT_EQ(prefs.at("UnlockLevel"), "6");
  EXPECT_NE(RunLog().find("MainPanel: level 6 has no content yet, so it is not started"), std::string::npos);
}

// The last level there is, won from the menu, then Next (in a ladder that ends at level 5).
TEST_F(ContentAppTest, NextAfterTheLastLevelWithContentReturnsToTheMenu) {
  timeoutSeconds = 300;
  env = "RAMPLINE_RESOURCES=" + ResourcesEndingAtLevel(5);
  const std::string script =
      "at 2.0 tap Canvas/MainPanel/PlayBtn\n"
      "at 6.0 down D\n"
      "at 48.0 tap LevelRoot(Clone)/Canvas/FinishPanel/Card/NextBtn\n";
  const RunResult run = Play("--seconds 52 --print-prefs --set-pref CurrentLevel=5 --set-pref UnlockLevel=5", script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Story(), (std::vector<std::string>{"scene_loaded:Boot", "scene_loaded:Main", "level_start:5",
                                               "scene_loaded:Game", "level_built:5", "level_finished:5",
                                               "level_refused:6", "menu_notice", "scene_loaded:Main"}));
  const auto prefs = PrintedPrefs(run.output);
  EXPECT_EQ(prefs.at("CurrentLevel"), "6") << "the player lands on level 6 once a version brings it";
  EXPECT_EQ(prefs.at("UnlockLevel"), "6");
  EXPECT_TRUE(prefs.count("StarLevel5"));
}

// The binary copied away from its build used to run a blank level and exit 0.
TEST_F(ContentAppTest, AMissingResourcesFolderNamesWhereItLookedAndExitsOne) {
  const fs::path copy = dir / "elsewhere" / "bin" / "rampline";
  fs::create_directories(copy.parent_path());
  fs::copy_file(exe, copy);
  exe = copy;
  const RunResult none = Play("--seconds 1");
  EXPECT_EQ(none.exitCode, 1) << none.output;
  EXPECT_NE(none.output.find("the game's resources folder is missing"), std::string::npos) << none.output;
  EXPECT_NE(none.output.find((dir / "elsewhere/bin/resources").string() + " (beside the executable: no such folder)"),
            std::string::npos)
      << none.output;
  EXPECT_NE(none.output.find((dir / "elsewhere/resources").string() + " (one folder up: no such folder)"),
            std::string::npos)
      << none.output;
  EXPECT_NE(RunLog().find("resources folder is missing"), std::string::npos) << "the log says it too";
  EXPECT_FALSE(fs::exists(Path("prefs")));

  // A folder of that name without the catalogue is not the game's resources either.
  fs::create_directories(dir / "elsewhere/resources/Configs");
  const RunResult empty = Play("--seconds 1");
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_NE(empty.output.find("(one folder up: no Configs/LevelConfig.json in it)"), std::string::npos)
      << empty.output;

  env = "RAMPLINE_RESOURCES=" + (dir / "nowhere").string();
  const RunResult named = Play("--seconds 1");
  EXPECT_EQ(named.exitCode, 1);
  EXPECT_NE(named.output.find((dir / "nowhere").string() + " (RAMPLINE_RESOURCES: no such folder)"),
            std::string::npos)
      << named.output;

  env = std::string("RAMPLINE_RESOURCES=") + RAMPLINE_TEST_RESOURCES_DIR;
  EXPECT_EQ(Play("--seconds 1").exitCode, 0) << "pointed at the real folder it runs";
}

}  // namespace
