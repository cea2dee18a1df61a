// The "Game" scene's root: the solo level or a race track built under it.
#include "flow_fixture.h"

#include "game/camera/camera2d_new.h"
#include "game/flow/game_root.h"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>

namespace {

namespace fs = std::filesystem;

using engine::GameObject;

class GameRootTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    rt->RegisterScene("Game", [](engine::Scene&) { content::scenes::BuildGameScene(); });
  }
  GameObject* Root() { return GameObject::Find("/GameRoot"); }
  // Loads "Game" and runs until the root's build is over (or a second has passed).
  void EnterGame(int frames = 60) {
    rt->LoadScene("Game");
    Frames(frames);
  }
  // The numbers of every "随机关卡：" line so far.
  std::vector<int> DrawnTracks() const {
    std::vector<int> out;
    static const std::regex line("随机关卡：(\\d+)");
    for (const auto& l : log->Lines()) {
      std::smatch m;
      if (std::regex_search(l.text, m, line)) out.push_back(std::stoi(m[1]));
    }
    return out;
  }
};

TEST_F(GameRootTest, SoloBuildsTheCurrentLevelUnderTheRootAndTracesIt) {
  LoadCatalogue();
  OpenTrace();
  GlobalValuesManager::currentLevel = 1;
  EnterGame();
  GameObject* root = Root();
  ASSERT_NE(root, nullptr);
  GameObject* level = Child(*root, "Level_001(Clone)");
  ASSERT_NE(level, nullptr);
  EXPECT_NE(Child(*level, "Bg_Grass(Clone)"), nullptr) << "levels 1-10 ride on the grass";
  EXPECT_NE(Child(*root, "LevelRoot(Clone)"), nullptr);
  EXPECT_NE(GameObject::Find("Main Camera"), nullptr);
  EXPECT_NE(GameObject::Find("Main Camera")->GetComponent<Camera2DNew>(), nullptr);
  const std::string trace = TraceText();
  EXPECT_NE(trace.find("\"event\":\"level_built\",\"level\":1"), std::string::npos) << trace;
}

TEST_F(GameRootTest, ALevelThatCannotBeBuiltLeavesTheRootEmptyAndSaysSo) {
  LoadCatalogue();
  OpenTrace();
  GlobalValuesManager::currentLevel = 120;  // the ladder is authored from the bottom up: no layout yet
  EnterGame();
  EXPECT_EQ(Root()->transform().childCount(), 0);
  const std::string trace = TraceText();
  EXPECT_NE(trace.find("\"event\":\"level_failed\",\"level\":120"), std::string::npos) << trace;
  EXPECT_EQ(trace.find("level_built"), std::string::npos);
}

TEST_F(GameRootTest, WaitsForTheCatalogueWhenTheSceneStartsBeforeIt) {
  EnterGame(10);
  EXPECT_EQ(Root()->transform().childCount(), 0);
  EXPECT_TRUE(log->Contains("GameRoot: waiting for the level catalogue"));
  LoadCatalogue();
  Frames(30);
  EXPECT_NE(Child(*Root(), "Level_001(Clone)"), nullptr);
}

// Gives every race track content: an empty code-built template under its path.
void EveryTrackHasContent() {
  for (int t = 1; t <= LevelConfig::PVE_COUNT; ++t) {
    engine::Resources::RegisterTemplate(LevelConfig::PVELevelPath(t), [](engine::GameObject&) {});
  }
}

TEST_F(GameRootTest, RaceTrackIsDrawnFromTheFirstTenUntilBothWinsThenFromTheRest) {
  EveryTrackHasContent();
  struct Case {
    bool firstWin, secondWin;
    int lo, hi;
  };
  const Case cases[] = {
      {false, false, 1, 10},
      {true, false, 1, 10},  // one win is not enough
      {false, true, 1, 10},
      {true, true, 11, 32},
  };
  for (const Case& c : cases) {
    GlobalValuesManager::FirstWin = c.firstWin;
    GlobalValuesManager::SecondWin = c.secondWin;
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      const int track = GameRoot::DrawPVELevel();
      ASSERT_GE(track, c.lo) << c.firstWin << c.secondWin;
      ASSERT_LE(track, c.hi) << c.firstWin << c.secondWin;
      seen.insert(track);
    }
    // Uniform over the whole range, both ends included.
    EXPECT_EQ(seen.size(), static_cast<size_t>(c.hi - c.lo + 1)) << c.firstWin << c.secondWin;
  }
}

TEST_F(GameRootTest, OnlyTracksWithContentAreDrawn) {
  // A resources folder holding only tracks 1-10 stands for a build with no harder track yet.
  const fs::path firstTen = fs::temp_directory_path() / ("rampline_first_ten_" + std::to_string(::getpid()));
  fs::create_directories(firstTen / "Prefabs/PVE/Level");
  for (int t = 1; t <= 10; ++t) {
    const std::string file = "Prefabs/PVE/Level/PVE_Level_" + std::string(t < 10 ? "00" : "0") + std::to_string(t) + ".json";
    fs::copy_file(fs::path(RAMPLINE_TEST_RESOURCES_DIR) / file, firstTen / file, fs::copy_options::overwrite_existing);
  }
  std::set<int> harder;
  for (int t = 11; t <= 32; ++t) harder.insert(t);
  struct Case {
    const char* name;
    std::string root;
    std::vector<int> extra;  // tracks given content beside the documents in `root`
    bool bothWins;
    std::set<int> drawn;
    bool fallback;  // the draw's own range has nothing, so any track with content is taken
  };
  const Case cases[] = {
      {"first ten, all with content", RAMPLINE_TEST_RESOURCES_DIR, {}, false, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, false},
      {"after both wins the harder tracks", RAMPLINE_TEST_RESOURCES_DIR, {}, true, harder, false},
      {"after both wins one harder track only", firstTen.string(), {12}, true, {12}, false},
      {"after both wins, no harder track yet", firstTen.string(), {}, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, true},
  };
  for (const Case& c : cases) {
    engine::Resources::Reset();
    engine::Resources::SetRoot(c.root);
    RegisterContent();
    for (int t : c.extra) engine::Resources::RegisterTemplate(LevelConfig::PVELevelPath(t), [](engine::GameObject&) {});
    GlobalValuesManager::FirstWin = c.bothWins;
    GlobalValuesManager::SecondWin = c.bothWins;
    log->Clear();
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(GameRoot::DrawPVELevel());
    EXPECT_EQ(seen, c.drawn) << c.name;
    EXPECT_EQ(log->Contains("has content yet; drawing from the ones that do"), c.fallback) << c.name;
  }
  engine::Resources::Reset();
  engine::Resources::SetRoot(RAMPLINE_TEST_RESOURCES_DIR);
  RegisterContent();
  fs::remove_all(firstTen);
}

TEST_F(GameRootTest, RaceRootLogsItsDrawAndBuildsThatTrack) {
  LoadCatalogue();
  OpenTrace();
  GlobalValuesManager::isBattle = true;
  GlobalValuesManager::currentPVELevel = 25;  // not part of the draw
  GlobalValuesManager::FirstWin = true;
  for (int run = 0; run < 12; ++run) EnterGame(3);
  GlobalValuesManager::SecondWin = true;
  for (int run = 0; run < 12; ++run) EnterGame(3);
  const std::vector<int> tracks = DrawnTracks();
  ASSERT_EQ(tracks.size(), 24u);
  // With one early win the draws keep to the first ten; with both in, to tracks 11-32.
  // Every race is built.
  for (size_t i = 0; i < tracks.size(); ++i) {
    EXPECT_GE(tracks[i], i < 12 ? 1 : 11) << i;
    EXPECT_LE(tracks[i], i < 12 ? 10 : 32) << i;
  }
  const std::string trace = TraceText();
  EXPECT_EQ(trace.find("track_failed"), std::string::npos) << trace;
  for (int t : tracks) {
    const std::string built = "\"event\":\"track_built\",\"track\":" + std::to_string(t) + "}";
    EXPECT_NE(trace.find(built), std::string::npos) << t << "\n" << trace;
  }
}

}  // namespace
