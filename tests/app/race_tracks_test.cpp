// Every race track ridden in the built game: a throttle-and-lean line (the first ten) or
// the track's proof (11 on) takes the player to the finish without a crash, and a player
// who waits at the start sees all four AI riders finish on their own.
#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "binary_fixture.h"
#include "engine/platform/prefs_store.h"

namespace {

class RaceTrackRide : public BinaryTest {
 protected:
  RunResult Race(int track, double seconds, const std::string& script) {
    {
      // The first garage bike, as a new player rides.
      auto store = engine::PrefsStore::Open(Path("prefs"));
      store->SetInt("ChoseBike", 0);
    }
    Write("input.txt", script.empty() ? "# waiting at the start\n" : script);
    return Run("--headless --race " + std::to_string(track) + " --seconds " + std::to_string(seconds) +
               " --seed 11 --trace " + Path("trace.jsonl") + " --log " + Path("run.log") + " --prefs " + Path("prefs") +
               " --input " + Path("input.txt"));
  }
  std::set<std::string> Crossed() const {
    std::set<std::string> out;
    for (const auto& e : Events("race_crossed")) out.insert(e["rider"].get<std::string>());
    return out;
  }
};

// Throttle from the start (it drives from GO), a dab of lean forward over two crests and one
// of lean back on a third.
constexpr const char* kLine =
    "at 0.0 down D\n"
    "at 10.0 down W\nat 10.3 up W\n"
    "at 18.0 down W\nat 18.3 up W\n"
    "at 26.0 down S\nat 26.3 up S\n";

const std::set<std::string> kAll{"Player", "EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite"};
const std::set<std::string> kAi{"EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite"};

// The track ridden on `line` (every rider crosses, the player cleanly, and the results
// open), then again with the player waiting at the start (the AI riders finish alone).
class RaceTrackRun : public RaceTrackRide {
 protected:
  void RideAndWait(int track, const std::string& line) {
    {
      const RunResult run = Race(track, 75, line);
      ASSERT_EQ(run.exitCode, 0) << run.output << RunLog();
      const auto built = Events("track_built");
      ASSERT_EQ(built.size(), 1u);
      EXPECT_EQ(built[0]["track"], track);
      EXPECT_TRUE(Events("player_die").empty()) << "the line rides clean";
      EXPECT_EQ(Crossed(), kAll) << "the player and all four AI riders reach the line";
      EXPECT_EQ(Events("race_panel").size(), 1u);
    }
    const RunResult run = Race(track, 75, "");
    ASSERT_EQ(run.exitCode, 0) << run.output << RunLog();
    EXPECT_EQ(Crossed(), kAi) << "the AI riders finish on their own";
    EXPECT_TRUE(Events("race_panel").empty());
  }
};

// One test a track, so the races run side by side and a slow build (the sanitizers) gives
// each track its own time limit.
class EachTrack : public RaceTrackRun, public ::testing::WithParamInterface<int> {};

TEST_P(EachTrack, TheLineFinishesAndTheAiFinishWhileThePlayerWaits) {
  const int track = GetParam();
  RideAndWait(track, kLine);
}

INSTANTIATE_TEST_SUITE_P(FirstTen, EachTrack, ::testing::Range(1, 11));

// Tracks 11-32 are harder than one fixed line: each is ridden on its own proof (the line the
// reference rider found, with the seed it found it on), and again with the player waiting.
class LaterTrack : public RaceTrackRun, public ::testing::WithParamInterface<int> {
 protected:
  // The proof's input lines and its seed, from resources/Proofs.
  static std::string Proof(int track, int* seed) {
    char name[32];
    std::snprintf(name, sizeof name, "PVE_Level_%03d.line", track);
    std::ifstream in(std::string(RAMPLINE_TEST_RESOURCES_DIR) + "/Proofs/" + name);
    std::string line, script;
    while (std::getline(in, line)) {
      if (line.rfind("# seed ", 0) == 0) *seed = std::stoi(line.substr(7));
      script += line + "\n";
    }
    return script;
  }
};

TEST_P(LaterTrack, ItsProofFinishesWithEveryRiderAndTheAiFinishWhileThePlayerWaits) {
  const int track = GetParam();
  int seed = -1;
  const std::string proof = Proof(track, &seed);
  ASSERT_EQ(seed, 11) << "track " << track << ": the proof is ridden on the seed this test rides";
  RideAndWait(track, proof);
}

INSTANTIATE_TEST_SUITE_P(ElevenToThirtyTwo, LaterTrack, ::testing::Range(11, 33));

}  // namespace
