// Every level and race track ships with a proof (resources/Proofs, made by
// tools/levelgen/prove.py) and the proof is ridden again through the built game here: the
// level is finished without a death inside its pass time, the track is finished by the
// player and all four AI riders. Content changed without a new proof fails by name.
#include "tests/app/binary_fixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game/ghosts/run_record.h"

namespace {

namespace fs = std::filesystem;

const fs::path kResources = RAMPLINE_TEST_RESOURCES_DIR;

std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string D3(int n) {
  std::string s = std::to_string(n);
  return std::string(s.size() < 3 ? 3 - s.size() : 0, '0') + s;
}

// The numbers of the documents in `folder` named `prefix`NNN.json, at most `last`.
std::vector<int> Numbered(const fs::path& folder, const std::string& prefix, int first, int last) {
  std::vector<int> out;
  const std::regex name(prefix + "(\\d{3})\\.json");
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(folder, ec)) {
    std::smatch m;
    const std::string file = e.path().filename().string();
    if (std::regex_match(file, m, name)) {
      const int n = std::stoi(m[1]);
      if (n >= first && n <= last) out.push_back(n);
    }
  }
  std::sort(out.begin(), out.end());
  return out;
}

// Every ladder level with content, and every sandbox that carries a proof.
std::vector<int> ProvenLevels() {
  std::vector<int> levels = Numbered(kResources / "Prefabs/Level/LevelObj", "Level_", 1, 120);
  for (int n : Numbered(kResources / "Prefabs/Level/LevelObj", "Level_", 901, 999)) {
    if (fs::exists(kResources / "Proofs" / ("Level_" + D3(n) + ".run"))) levels.push_back(n);
  }
  return levels;
}

std::vector<int> Tracks() { return Numbered(kResources / "Prefabs/PVE/Level", "PVE_Level_", 1, 32); }

// The three-star time the game rates a level against (200 s for a level the table lacks).
int PassTime(int level) {
  std::istringstream in(ReadFile(kResources / "Configs/LevelPassTime.txt"));
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    int key = 0, value = 0;
    char tab = 0;
    if (fields >> key && fields.get(tab) && tab == '\t' && fields >> value && key == level) return value;
  }
  return 200;
}

// What a race track's proof says in its header: "# content HEX", "# seed N", "# time S",
// "# seconds S".
struct TrackProof {
  std::uint64_t content = 0;
  int seed = 0;
  double time = 0.0;
  double seconds = 0.0;
  bool complete = false;
};

TrackProof ReadTrackProof(const std::string& text) {
  TrackProof p;
  int found = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (std::regex_match(line, m, std::regex("# content ([0-9a-f]{16})"))) {
      p.content = std::stoull(m[1], nullptr, 16);
      found |= 1;
    } else if (std::regex_match(line, m, std::regex("# seed (\\d+)"))) {
      p.seed = std::stoi(m[1]);
      found |= 2;
    } else if (std::regex_match(line, m, std::regex("# time ([0-9.]+)"))) {
      p.time = std::stod(m[1]);
      found |= 4;
    } else if (std::regex_match(line, m, std::regex("# seconds ([0-9.]+)"))) {
      p.seconds = std::stod(m[1]);
      found |= 8;
    }
  }
  p.complete = found == 15;
  return p;
}

// Why track `track`'s proof cannot stand for the track as `trackFile` has it, or "".
std::string TrackProofProblem(int track, const std::string& proofText, const std::string& trackFile) {
  const TrackProof p = ReadTrackProof(proofText);
  const std::string name = "race track " + std::to_string(track);
  if (!p.complete) return name + ": its proof lacks the content, seed, time or seconds line";
  if (p.content != Fnv1a64(trackFile)) {
    return name + ": its content changed since its proof was made; prove it again with "
                  "tools/levelgen/prove.py --track " + std::to_string(track) + " --write";
  }
  return {};
}

// Why the replay of level `level`'s proof did not stand, from the run's exit code and output,
// or "".
std::string ReplayProblem(int level, const RunResult& run) {
  const std::string name = "level " + std::to_string(level);
  if (run.exitCode == 0) return {};
  std::smatch m;
  if (std::regex_search(run.output, m, std::regex("replay: ([^\\n]*content[^\\n]*)"))) {
    return name + ": its content changed since its proof was made (" + m[1].str() +
           "); prove it again with tools/levelgen/prove.py --level " + std::to_string(level) + " --write";
  }
  return name + ": the proof could not be replayed (exit " + std::to_string(run.exitCode) + "): " + run.output;
}

class LevelProof : public BinaryTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelProof, ReplaysToTheFinishWithoutADeathInsideThePassTime) {
  const int level = GetParam();
  const fs::path proof = kResources / "Proofs" / ("Level_" + D3(level) + ".run");
  ASSERT_TRUE(fs::exists(proof)) << "level " << level << " has no proof: make one with tools/levelgen/prove.py --level "
                                 << level << " --write";
  const RunRecordResult record = ReadRunRecord(ReadFile(proof));
  ASSERT_TRUE(record.ok) << "level " << level << ": its proof is damaged: " << record.error;
  EXPECT_EQ(record.record.level, level) << "the proof is another level's";

  // The run record holds the five controls of every frame, not what the rider did on the
  // screen: the line in words goes with it for the tap that starts an invited level and the
  // key that answers a guide's time stop (the bike itself takes its controls from the record).
  const fs::path line = kResources / "Proofs" / ("Level_" + D3(level) + ".line");
  ASSERT_TRUE(fs::exists(line)) << "level " << level << ": its proof has no line";
  const RunResult run = Play("--replay " + proof.string(), ReadFile(line));
  const std::string problem = ReplayProblem(level, run);
  ASSERT_TRUE(problem.empty()) << problem;
  const auto finished = Events("replay_finished");
  ASSERT_EQ(finished.size(), 1u) << "level " << level << ": the replay never reached the finish";
  EXPECT_EQ(finished[0]["level"], level);
  EXPECT_TRUE(finished[0]["exact"].get<bool>()) << "level " << level << ": the replay left the proof's line";
  EXPECT_TRUE(Events("player_die").empty()) << "level " << level << ": the proof dies";
  EXPECT_TRUE(Events("head_hit").empty()) << "level " << level;
  // Sliding along the ground on its back with the head clear is a fault of the riding, not a
  // line: a proof made of it would set the pass time by the fault.
  for (const auto& ride : Events("ride")) {
    const double upright = std::fmod(ride["angle"].get<double>() + 180.0 + 3600.0, 360.0) - 180.0;
    EXPECT_FALSE(ride["touchingGround"].get<bool>() && std::abs(upright) > 100.0)
        << "level " << level << ": the proof rides on its back at " << ride["t"] << " s";
  }
  const double time = finished[0]["time"].get<double>();
  EXPECT_LE(time, PassTime(level)) << "level " << level << ": the proof takes " << time << " s, the pass time is "
                                   << PassTime(level) << " s";
}

INSTANTIATE_TEST_SUITE_P(Every, LevelProof, ::testing::ValuesIn(ProvenLevels()),
                         [](const auto& info) { return "Level_" + D3(info.param); });

class TrackProofRide : public BinaryTest, public ::testing::WithParamInterface<int> {};

TEST_P(TrackProofRide, ThePlayerAndAllFourAiRidersFinish) {
  const int track = GetParam();
  const std::string stem = "PVE_Level_" + D3(track);
  const fs::path proof = kResources / "Proofs" / (stem + ".line");
  ASSERT_TRUE(fs::exists(proof)) << "race track " << track
                                 << " has no proof: make one with tools/levelgen/prove.py --track " << track
                                 << " --write";
  const std::string text = ReadFile(proof);
  const std::string problem = TrackProofProblem(track, text, ReadFile(kResources / "Prefabs/PVE/Level" / (stem + ".json")));
  ASSERT_TRUE(problem.empty()) << problem;
  const TrackProof p = ReadTrackProof(text);

  const RunResult run = Run("--headless --race " + std::to_string(track) + " --seed " + std::to_string(p.seed) +
                            " --seconds " + std::to_string(p.seconds) + " --input " + proof.string() + " --trace " +
                            Path("trace.jsonl") + " --log " + Path("run.log") + " --prefs " + Path("prefs"));
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_TRUE(Events("player_die").empty()) << "race track " << track << ": the proof crashes";
  std::set<std::string> crossed;
  std::optional<double> go, player;
  for (const auto& e : Trace()) {
    const std::string ev = e.value("event", "");
    if (ev == "race_go") go = e["t"].get<double>();
    if (ev == "race_crossed") {
      crossed.insert(e["rider"].get<std::string>());
      if (e["rider"] == "Player") player = e["t"].get<double>();
    }
  }
  const std::set<std::string> all{"Player", "EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite"};
  EXPECT_EQ(crossed, all) << "race track " << track << ": the player and all four AI riders reach the line";
  ASSERT_TRUE(go && player) << "race track " << track;
  // The run is frame-exact: the crossing comes on the frame the proof recorded.
  EXPECT_NEAR(*player - *go, p.time, 0.002) << "race track " << track;
}

INSTANTIATE_TEST_SUITE_P(Every, TrackProofRide, ::testing::ValuesIn(Tracks()),
                         [](const auto& info) { return "PVE_Level_" + D3(info.param); });

// A copy of the game's resources made of links, but for one file whose bytes are changed:
// the game then builds a level whose content no longer matches its proof.
class StaleProof : public BinaryTest {
 protected:
  fs::path ResourcesWithChanged(const std::string& relative, const std::string& folder) {
    const fs::path root = dir / folder;
    for (auto it = fs::recursive_directory_iterator(kResources); it != fs::recursive_directory_iterator(); ++it) {
      const fs::path rel = fs::relative(it->path(), kResources);
      if (it->is_directory()) {
        fs::create_directories(root / rel);
      } else if (rel.generic_string() != relative) {
        fs::create_symlink(it->path(), root / rel);
      } else {
        std::ofstream(root / rel, std::ios::binary) << ReadFile(it->path()) << "\n";
      }
    }
    return root;
  }
};

// The level document and its obstacle group are both its content.
TEST_F(StaleProof, ALevelChangedAfterItsProofFailsWithItsName) {
  const fs::path proof = kResources / "Proofs/Level_001.run";
  ASSERT_TRUE(fs::exists(proof));
  const char* changed[] = {"Prefabs/Level/LevelObj/Level_001.json", "Prefabs/Level/ResetObj/LevelResetObj_001.json"};
  int i = 0;
  for (const char* file : changed) {
    SCOPED_TRACE(file);
    env = "RAMPLINE_RESOURCES=" + ResourcesWithChanged(file, "resources" + std::to_string(i++)).string();
    const RunResult run = Play("--replay " + proof.string());
    const std::string problem = ReplayProblem(1, run);
    EXPECT_NE(problem.find("level 1: its content changed"), std::string::npos) << problem << run.output;
    EXPECT_TRUE(Events("replay_finished").empty());
  }
}

TEST(TrackProofHeader, ATrackChangedAfterItsProofFailsWithItsName) {
  const std::string track = ReadFile(kResources / "Prefabs/PVE/Level/PVE_Level_001.json");
  const std::string proof = ReadFile(kResources / "Proofs/PVE_Level_001.line");
  ASSERT_FALSE(track.empty());
  ASSERT_FALSE(proof.empty());
  EXPECT_EQ(TrackProofProblem(1, proof, track), "");
  EXPECT_NE(TrackProofProblem(1, proof, track + " ").find("race track 1: its content changed"), std::string::npos);
  // A header without its seed cannot be ridden the way it was found.
  const std::string noSeed = std::regex_replace(proof, std::regex("# seed \\d+\\n"), "");
  EXPECT_NE(TrackProofProblem(1, noSeed, track).find("lacks"), std::string::npos);
}

}  // namespace
