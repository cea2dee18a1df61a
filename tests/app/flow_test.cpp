// The game's scene flow as a player meets it: the built binary, headless, with a scripted tap.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class FlowAppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("RAMPLINE_BIN");
    exe = fs::path(bin && *bin ? bin : RAMPLINE_TEST_BIN_DIR) / "rampline";
    ASSERT_TRUE(fs::exists(exe)) << exe;
    dir = fs::temp_directory_path() / ("rampline_flow_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs the game headless; returns the exit code, and the output in `output`.
  int Run(const std::string& args, std::string& output) {
    const fs::path out = dir / "out.txt";
    const std::string cmd = "env -u DISPLAY -u WAYLAND_DISPLAY RAMPLINE_AUDIO=null XDG_DATA_HOME=" +
                            (dir / "xdg").string() + " " + exe.string() + " " + args + " > " + out.string() +
                            " 2>&1";
    const int status = std::system(cmd.c_str());
    std::ifstream in(out);
    std::stringstream ss;
    ss << in.rdbuf();
    output = ss.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Path(const std::string& name) const { return (dir / name).string(); }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  std::vector<nlohmann::json> Trace() const {
    std::vector<nlohmann::json> events;
    std::ifstream in(dir / "trace.jsonl");
    for (std::string line; std::getline(in, line);) {
      if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    }
    return events;
  }
  // "scene_loaded:Main", "level_built:1", … in trace order.
  static std::vector<std::string> Story(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
      const std::string name = e.value("event", "");
      if (name == "scene_loaded") out.push_back(name + ":" + e.value("scene", ""));
      if (name == "level_start" || name == "level_built" || name == "level_failed") {
        out.push_back(name + ":" + std::to_string(e.value("level", 0)));
      }
    }
    return out;
  }

  fs::path exe, dir;
};

TEST_F(FlowAppTest, TapOnPlayGoesFromTheLoadingScreenThroughTheMenuIntoTheStoredLevel) {
  struct Case {
    const char* prefs;
    std::vector<std::string> story;
  };
  const Case cases[] = {
      {"", {"scene_loaded:Boot", "scene_loaded:Main", "level_start:1", "scene_loaded:Game", "level_built:1"}},
      // Level 2 is in the ladder but has no layout yet: the scene comes up and says so.
      {"--set-pref CurrentLevel=2 --set-pref UnlockLevel=2",
       {"scene_loaded:Boot", "scene_loaded:Main", "level_start:2", "scene_loaded:Game", "level_failed:2"}},
  };
  Write("in.txt", "# the menu is up a second after launch\nat 2.0 tap Canvas/MainPanel/PlayBtn\n");
  for (const Case& c : cases) {
    std::string out;
    const int code = Run("--headless --seconds 3 --input " + Path("in.txt") + " --trace " + Path("trace.jsonl") +
                             " --prefs " + Path("p") + " " + c.prefs,
                         out);
    ASSERT_EQ(code, 0) << out;
    const auto events = Trace();
    EXPECT_EQ(Story(events), c.story) << out;
    for (const auto& e : events) {
      // The loading screen hands over to the menu after its one second.
      if (e.value("scene", "") == "Main") {
        EXPECT_NEAR(e.value("t", 0.0), 1.03, 0.05);
      }
    }
    fs::remove(Path("p"));
  }
}

TEST_F(FlowAppTest, WithoutATapTheMenuStaysUp) {
  std::string out;
  ASSERT_EQ(Run("--headless --seconds 4 --trace " + Path("trace.jsonl") + " --prefs " + Path("p"), out), 0) << out;
  EXPECT_EQ(Story(Trace()), (std::vector<std::string>{"scene_loaded:Boot", "scene_loaded:Main"})) << out;
}

}  // namespace
