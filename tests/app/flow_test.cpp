// The game's scene flow as a player meets it: the built binary, headless, with a scripted tap.
#include "binary_fixture.h"

namespace {

class FlowAppTest : public BinaryTest {
 protected:
  // "scene_loaded:Main", "level_built:1", … in trace order.
  static std::vector<std::string> Story(const std::vector<nlohmann::json>& events) {
    std::vector<std::string> out;
    for (const auto& e : events) {
      const std::string name = e.value("event", "");
      if (name == "scene_loaded") out.push_back(name + ":" + e.value("scene", ""));
      if (name == "level_start" || name == "level_built" || name == "level_failed" || name == "level_refused") {
        out.push_back(name + ":" + std::to_string(e.value("level", 0)));
      }
    }
    return out;
  }
};

TEST_F(FlowAppTest, TapOnPlayGoesFromTheLoadingScreenThroughTheMenuIntoTheStoredLevel) {
  struct Case {
    const char* prefs;
    std::vector<std::string> story;
  };
  const Case cases[] = {
      {"", {"scene_loaded:Boot", "scene_loaded:Main", "level_start:1", "scene_loaded:Game", "level_built:1"}},
      // The ladder is authored from the bottom up; its top level has no layout yet: the
      // menu refuses it and stays.
      {"--set-pref CurrentLevel=120 --set-pref UnlockLevel=120",
       {"scene_loaded:Boot", "scene_loaded:Main", "level_refused:120"}},
  };
  Write("in.txt", "# the menu is up a second after launch\nat 2.0 tap Canvas/MainPanel/PlayBtn\n");
  for (const Case& c : cases) {
    const RunResult run = Run("--headless --seconds 3 --input " + Path("in.txt") + " --trace " + Path("trace.jsonl") +
                              " --prefs " + Path("p") + " " + c.prefs);
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const auto events = Trace();
    EXPECT_EQ(Story(events), c.story) << run.output;
    for (const auto& e : events) {
      // The loading screen hands over to the menu after its one second.
      if (e.value("scene", "") == "Main") {
        EXPECT_NEAR(e.value("t", 0.0), 1.03, 0.05);
      }
    }
    std::filesystem::remove(Path("p"));
  }
}

TEST_F(FlowAppTest, WithoutATapTheMenuStaysUp) {
  const RunResult run = Run("--headless --seconds 4 --trace " + Path("trace.jsonl") + " --prefs " + Path("p"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_EQ(Story(Trace()), (std::vector<std::string>{"scene_loaded:Boot", "scene_loaded:Main"})) << run.output;
}

}  // namespace
