// Best runs, ghosts and replays through the built game: a finished run is kept beside the
// preferences, replays to the same finish in a new process, is replaced only by a faster
// run, and a damaged or foreign file is refused with the stored best kept.

#include "tests/app/binary_fixture.h"

#include <cmath>

namespace {

constexpr const char* kLevel2 = "--level 2 --seconds 36";
// Level 2 finishes on the throttle alone; a second later from GO is the same ride, later.
constexpr const char* kThrottle = "at 3.7 down D\n";
constexpr const char* kLateThrottle = "at 4.7 down D\n";

class GhostReplayTest : public BinaryTest {
 protected:
  void SetUp() override {
    BinaryTest::SetUp();
    timeoutSeconds = 240;
  }
  std::string Best() const { return Path("ghosts/level_002.run"); }
  nlohmann::json Finished() const {
    const auto runs = Events("run_finished");
    return runs.size() == 1 ? runs[0] : nlohmann::json();
  }
};

TEST_F(GhostReplayTest, AFinishedRunIsKeptAndReplaysToTheSameFinishInANewProcess) {
  ASSERT_EQ(Play(kLevel2, kThrottle).exitCode, 0) << RunLog();
  const nlohmann::json run = Finished();
  ASSERT_FALSE(run.is_null()) << RunLog();
  EXPECT_TRUE(run["new_best"].get<bool>());
  EXPECT_FALSE(run.contains("previous"));
  ASSERT_TRUE(std::filesystem::exists(Best()));
  EXPECT_LT(std::filesystem::file_size(Best()), 10u * 1024u);
  const auto levelFinished = Events("level_finished");
  ASSERT_EQ(levelFinished.size(), 1u);

  // No script at all: the replay alone rides the level, headless.
  const RunResult replay = Play("--replay " + Best());
  ASSERT_EQ(replay.exitCode, 0) << replay.output << RunLog();
  const auto done = Events("replay_finished");
  ASSERT_EQ(done.size(), 1u) << RunLog();
  EXPECT_TRUE(done[0]["exact"].get<bool>()) << done[0].dump();
  EXPECT_EQ(done[0]["time"], run["time"]);
  EXPECT_EQ(done[0]["frames"], run["frames"]);
  EXPECT_EQ(Events("level_finished")[0]["time"], levelFinished[0]["time"]);
  EXPECT_NE(RunLog().find("as recorded"), std::string::npos);
  // A replay is not a run of the player's: no new best, no ghost.
  EXPECT_TRUE(Events("run_finished").empty());
  EXPECT_TRUE(Events("ghost_loaded").empty());
}

TEST_F(GhostReplayTest, OnlyAFasterRunReplacesTheBestAndTheGhostRidesTheSecond) {
  ASSERT_EQ(Play(kLevel2, kLateThrottle).exitCode, 0) << RunLog();
  const double first = Finished()["time"].get<double>();
  const std::string firstBytes = Read(Best());

  // The same ride a second sooner: it finishes a second ahead, and the delta says about
  // that all the way. Not to the millisecond: the ghost's track is sampled ten times a
  // second and read at the first time it reached the player's x, and landings rock the
  // bike's frame back and forth.
  ASSERT_EQ(Play(kLevel2, kThrottle).exitCode, 0) << RunLog();
  EXPECT_EQ(Events("ghost_loaded").size(), 1u);
  EXPECT_EQ(Events("ghost_built").size(), 1u);
  const auto deltas = Events("ghost_delta");
  ASSERT_GE(deltas.size(), 10u);
  for (const auto& d : deltas) {
    if (d["time"].get<double>() < 1.5) continue;  // the first second is the one that differs
    EXPECT_NEAR(d["delta"].get<double>(), -1.0, 0.06) << d.dump();
  }
  const nlohmann::json second = Finished();
  EXPECT_TRUE(second["new_best"].get<bool>());
  EXPECT_NEAR(second["previous"].get<double>(), first, 1e-6);
  EXPECT_NEAR(first - second["time"].get<double>(), 1.0, 1e-3);
  const std::string secondBytes = Read(Best());
  EXPECT_NE(secondBytes, firstBytes);

  // The slower ride again: behind by a second, and the best stays.
  ASSERT_EQ(Play(kLevel2, kLateThrottle).exitCode, 0) << RunLog();
  for (const auto& d : Events("ghost_delta")) {
    if (d["time"].get<double>() < 1.5) continue;
    EXPECT_NEAR(d["delta"].get<double>(), 1.0, 0.06) << d.dump();
  }
  EXPECT_FALSE(Finished()["new_best"].get<bool>());
  EXPECT_EQ(Read(Best()), secondBytes);
}

TEST_F(GhostReplayTest, GhostsTurnedOffShowNoGhostButTheBestIsStillKept) {
  ASSERT_EQ(Play(kLevel2, kLateThrottle).exitCode, 0) << RunLog();
  ASSERT_EQ(Play(std::string(kLevel2) + " --set-pref Settings.Ghosts=0", kThrottle).exitCode, 0) << RunLog();
  EXPECT_TRUE(Events("ghost_loaded").empty());
  EXPECT_TRUE(Events("ghost_delta").empty());
  EXPECT_TRUE(Finished()["new_best"].get<bool>());
}

TEST_F(GhostReplayTest, ADamagedOrForeignRunIsRefusedAndTheBestIsKept) {
  ASSERT_EQ(Play(kLevel2, kThrottle).exitCode, 0) << RunLog();
  const std::string good = Read(Best());
  struct Case {
    const char* name;
    std::string bytes;
    std::string args;
    const char* says;
  };
  std::string future = good;
  future[4] = 7;
  const std::vector<Case> cases = {
      {"truncated", good.substr(0, good.size() / 2), "", "truncated or damaged"},
      {"garbage", "this is not a run\n", "", "not a run file"},
      {"a newer format", future, "", "newer than this game reads"},
      {"another bike", good, " --set-pref ChoseBike=2", "the run was ridden with bike"},
  };
  for (const Case& c : cases) {
    {
      std::ofstream out(dir / "other.run", std::ios::binary | std::ios::trunc);
      out << c.bytes;
    }
    const RunResult r = Play("--replay " + Path("other.run") + c.args);
    EXPECT_EQ(r.exitCode, 2) << c.name;
    EXPECT_NE((r.output + RunLog()).find(c.says), std::string::npos) << c.name << ": " << r.output << RunLog();
    EXPECT_TRUE(Events("replay_finished").empty()) << c.name;
    EXPECT_EQ(Read(Best()), good) << c.name;
  }
  // A stored best that has been damaged is passed over with a warning; the ride goes on.
  {
    std::ofstream out(Best(), std::ios::binary | std::ios::trunc);
    out << good.substr(0, 20);
  }
  ASSERT_EQ(Play(kLevel2, kThrottle).exitCode, 0) << RunLog();
  EXPECT_NE(RunLog().find("is not used"), std::string::npos) << RunLog();
  EXPECT_TRUE(Events("ghost_loaded").empty());
  EXPECT_TRUE(Finished()["new_best"].get<bool>());
}

// A run ridden in a window (real clock, varying frame times) replays exactly headless.
TEST_F(GhostReplayTest, ARunRiddenInAWindowReplaysExactlyHeadless) {
  if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
  Write("input.txt", kThrottle);
  // The window needs a display: a virtual one, which Run() would keep away.
  // A sanitized build draws its frames slower than the window's clock runs, and a long frame
  // is cut short, so the ride takes more real time to reach the line.
#if defined(__SANITIZE_ADDRESS__)
  const std::string seconds = "150", limit = "400";
#else
  const std::string seconds = "36", limit = "240";
#endif
  const std::string cmd = "cd " + dir.string() + " && timeout " + limit +
                          " xvfb-run -a -s '-screen 0 1280x720x24' env RAMPLINE_AUDIO=null " + exe.string() +
                          " --level 2 --seconds " + seconds + " --input input.txt --trace window.jsonl --log window.log" +
                          " --prefs prefs > window.out 2>&1";
  const int status = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << Read(dir / "window.out") << Read(dir / "window.log");
  const auto windowRuns = Events("run_finished", "window.jsonl");
  ASSERT_EQ(windowRuns.size(), 1u) << Read(dir / "window.log");
  ASSERT_TRUE(std::filesystem::exists(Best()));
  EXPECT_LT(std::filesystem::file_size(Best()), 10u * 1024u);

  const RunResult replay = Play("--replay " + Best());
  ASSERT_EQ(replay.exitCode, 0) << replay.output << RunLog();
  const auto done = Events("replay_finished");
  ASSERT_EQ(done.size(), 1u) << RunLog();
  EXPECT_TRUE(done[0]["exact"].get<bool>()) << done[0].dump();
  EXPECT_EQ(done[0]["time"], windowRuns[0]["time"]);
}

}  // namespace
