// The ladder walked the way a player walks it: each level started on its own (as a saved
// CurrentLevel would start it), ridden to the line, and Next on the results card builds the
// level after it and moves the saved CurrentLevel on.
#include "tests/app/binary_fixture.h"

#include <fmt/format.h>

#include <string>
#include <vector>

namespace {

using LevelChain = BinaryTest;

// The countdown of levels 3, 6, ... 18 waits for "play level" on the race invitation
// (every third level first offers a race), so their lines start with that tap.
constexpr const char* kPlayLevel = "at 0.5 tap LevelRoot(Clone)/Canvas/StartPanelPerson/BattlePage/Card/PlayBtn\n";
constexpr const char* kNext = "LevelRoot(Clone)/Canvas/FinishPanel/Card/NextBtn";

struct Step {
  int level;
  std::string line;        // a line that finishes the level without a death
  double nextAt;           // the results card is up by then (about 15 s after the line is crossed)
  bool nextIsMade = true;  // otherwise Next says so and goes back to the menu
};

std::vector<Step> Steps() {
  return {
      {1, "at 3.7 down D\n", 45.0},
      {2, "at 3.7 down D\n", 46.0},
      {3, std::string(kPlayLevel) + "at 4.1 down D\nat 8.4 down W\nat 8.65 up W\n", 46.0},
      {4, "at 3.7 down D\nat 7.1 down W\nat 7.3 up W\n", 45.0},
      {5, "at 3.7 down D\n", 45.0},
      {6, std::string(kPlayLevel) + "at 4.1 down D\n", 48.0},
      {7, "at 3.7 down D\n", 53.0},
      {8, "at 3.7 down D\n", 54.0},
      {9, std::string(kPlayLevel) + "at 4.1 down D\n", 55.0},
      {10, "at 3.7 down D\n", 65.0},
      {11, "at 3.7 down D\n", 59.0},
      {12, std::string(kPlayLevel) + "at 4.1 down D\n", 59.0},
      {13, "at 3.7 down D\n", 59.0},
      {14, "at 3.7 down D\n", 61.0},
      {15, std::string(kPlayLevel) + "at 4.1 down D\n", 61.0},
      {16, "at 3.7 down D\n", 59.0},
      {17, "at 3.7 down D\n", 52.0},
      {18, std::string(kPlayLevel) + "at 4.1 down D\n", 56.0},
      {19, "at 3.7 down D\n", 58.0},
      {20, "at 3.7 down D\n", 62.0},
      {21, std::string(kPlayLevel) + "at 4.1 down D\n", 65.0},
      {22, "at 3.7 down D\n", 65.0},
      {23, "at 3.7 down D\n", 66.0},
      {24, std::string(kPlayLevel) + "at 4.1 down D\n", 67.0},
      {25, "at 3.7 down D\n", 73.0},
      {26, "at 3.7 down D\n", 63.0},
      {27, std::string(kPlayLevel) + "at 4.1 down D\n", 64.0},
      {28, "at 3.7 down D\n", 65.0},
      {29, "at 3.7 down D\n", 66.0},
      {30, std::string(kPlayLevel) + "at 4.1 down D\n", 70.0},
      {31, "at 3.7 down D\n", 56.0},
      {32, "at 3.7 down D\n", 58.0},
      {33, std::string(kPlayLevel) + "at 4.1 down D\n", 59.0},
      {34, "at 3.7 down D\n", 61.0},
      {35, "at 3.7 down D\n", 62.0},
      {36, std::string(kPlayLevel) + "at 4.1 down D\n", 62.0},
      {37, "at 3.7 down D\n", 65.0},
      {38, "at 3.7 down D\n", 65.0},
      {39, std::string(kPlayLevel) + "at 4.1 down D\n", 66.0},
      // The end of the ladder so far: level 41 is not made yet.
      {40, "at 3.7 down D\n", 72.0, false},
  };
}

// One test a level, so the rides run side by side.
class LevelChainStep : public LevelChain, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(LevelChainStep, NextOnTheResultsCardBuildsTheNextLevelAndMovesCurrentLevelOn) {
  const Step step = Steps().at(GetParam());
  SCOPED_TRACE(fmt::format("level {}", step.level));
  const std::string script = step.line + fmt::format("at {} tap {}\n", step.nextAt, kNext);
  const RunResult run =
      Play(fmt::format("--level {} --seconds {} --print-prefs", step.level, step.nextAt + 3.0), script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Events("player_die").empty());
  const auto finished = Events("level_finished");
  ASSERT_EQ(finished.size(), 1u);
  EXPECT_EQ(finished[0]["level"], step.level);
  const auto results = Events("level_results");
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0]["next"], step.level + 1);
  const auto built = Events("level_built");
  ASSERT_EQ(built.size(), step.nextIsMade ? 2u : 1u) << "the level, then the one Next opened";
  EXPECT_EQ(built[0]["level"], step.level);
  if (step.nextIsMade) {
    EXPECT_EQ(built[1]["level"], step.level + 1);
  } else {
    const auto refused = Events("level_refused");
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0]["level"], step.level + 1);
    EXPECT_EQ(Events("scene_loaded").back()["scene"], "Main");
  }
  // Saved, so the next version that brings the level opens it.
  const auto prefs = PrintedPrefs(run.output);
  EXPECT_EQ(prefs.at("CurrentLevel"), std::to_string(step.level + 1));
}

INSTANTIATE_TEST_SUITE_P(Ladder, LevelChainStep, ::testing::Range<std::size_t>(0, Steps().size()),
                         [](const ::testing::TestParamInfo<std::size_t>& info) {
                           return "Level" + std::to_string(Steps().at(info.param).level);
                         });

}  // namespace
