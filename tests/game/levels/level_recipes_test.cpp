// The recipe compiler (tools/levelgen/levelgen.py): the checked-in documents are what their
// recipes compile to, byte for byte, and a faulty recipe is refused with its file, line and
// what is wrong, writing nothing.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// CTest runs the tests from the source folder.
const fs::path kSource = fs::current_path();

// Binary mode keeps every byte as stored, which the byte-for-byte comparison needs. A file that
// can't be opened reads as an empty string, so its absence shows up as a mismatch with any
// non-empty text.
std::string ReadFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

class Recipes : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(fs::exists(kSource / "tools/levelgen/levelgen.py")) << "run from the source folder";
    // The process id and test name together give each running test its own scratch folder, so
    // tests run in parallel don't delete each other's output.
    dir = fs::temp_directory_path() / ("rampline_recipes_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Clears leftovers from an earlier process that had the same id and never reached TearDown.
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // levelgen.py on `recipes` writing under `out`; exit code and what it printed.
  int Compile(const std::string& recipes, const fs::path& out, std::string& printed) {
    // The log sits beside the output folder, not in it, so it is neither counted nor compared as a
    // compiled document.
    const fs::path log = dir / "out.txt";
    const std::string cmd = "python3 " + (kSource / "tools/levelgen/levelgen.py").string() + " --out " + out.string() +
                            " " + recipes + " > " + log.string() + " 2>&1";
    const int status = std::system(cmd.c_str());
    printed = ReadFile(log);
    // std::system returns a wait status, not an exit code. A shell that didn't exit normally gives
    // -1, which matches neither the 0 nor the 1 the tests expect.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path dir;
};

TEST_F(Recipes, TheCheckedInDocumentsAreWhatTheirRecipesCompileTo) {
  int recipes = 0;
  for (const auto& e : fs::directory_iterator(kSource / "tools/levelgen/recipes")) {
    if (e.path().extension() != ".recipe") continue;
    ++recipes;
    SCOPED_TRACE(e.path().filename().string());
    std::string printed;
    ASSERT_EQ(Compile(e.path().string(), dir / "out", printed), 0) << printed;
    // The compiler prints the files it wrote, relative to the source folder's resources.
    int files = 0;
    // The default-constructed iterator is the end marker; the walk goes into subfolders because
    // documents are written at their resource paths.
    for (auto it = fs::recursive_directory_iterator(dir / "out"); it != fs::recursive_directory_iterator(); ++it) {
      if (!it->is_regular_file()) continue;
      ++files;
      const fs::path rel = fs::relative(it->path(), dir / "out");
      // EXPECT rather than ASSERT, so one stale document doesn't hide the others.
      EXPECT_EQ(ReadFile(it->path()), ReadFile(kSource / "resources" / rel))
          << rel << " differs from its recipe: run tools/levelgen/levelgen.py " << e.path().filename();
    }
    // A level has its obstacle group beside it; a race track is one document.
    const bool track = e.path().filename().string().rfind("PVE_Level_", 0) == 0;
    // The loop above compares just the files that were written, so this count is what catches one
    // the compiler left out.
    EXPECT_EQ(files, track ? 1 : 2) << (track ? "a race track's document" : "a level and its obstacle group");
    // The next recipe must start from an empty output folder, or its count would include these
    // files. The parent folder stays, since the log is written there.
    fs::remove_all(dir / "out");
  }
  // Without this, a folder with no recipes would pass having compared nothing.
  EXPECT_GT(recipes, 0);
}

TEST_F(Recipes, AFaultyRecipeIsRefusedWithItsLineAndNothingIsWritten) {
  struct Case {
    const char* what;
    const char* text;
    const char* says;  // in the message after "FILE:LINE: "
    int line;
  } cases[] = {
      {"no header", "flat 40\nfinish\n", "a recipe starts with 'level N' or 'track N'", 1},
      {"unknown piece", "level 952\ntheme snow\nramp 40\nfinish\n", "unknown word 'ramp'", 3},
      {"a misspelt setting", "level 952\ntheme snow\nrise 40 hieght=3\nfinish\n", "needs height=", 3},
      {"an extra setting", "level 952\ntheme snow\nrise 40 height=3 steep=2\nfinish\n", "unknown setting steep", 3},
      {"not a number", "level 952\ntheme snow\nkicker 10 height=tall\nfinish\n", "height='tall' is not a number", 3},
      {"out of range", "level 952\ntheme snow\npit 10 depth=500\nfinish\n", "depth=500 is outside", 3},
      {"an object outside its piece", "level 952\ntheme snow\nflat 20\n  pad at=30\nfinish\n",
       "at=30 falls outside its piece", 4},
      {"an object with no piece", "level 952\ntheme snow\n  pad at=3\nflat 20\nfinish\n",
       "an object line needs a piece above it", 3},
      {"saws outside a pit", "level 952\ntheme snow\nflat 20\n  pitsaws\nfinish\n", "pitsaws belongs under a pit", 4},
      {"two objects of one name", "level 952\ntheme snow\nflat 40\n  pad at=3 name=P\n  saw at=9 name=P\nfinish\n",
       "object name 'P' is used twice", 5},
      {"a raw object that is not JSON", "level 952\ntheme snow\nflat 40\n  raw at=3 {\"name\": }\nfinish\n",
       "raw object:", 4},
      {"the wrong theme for the number", "level 955\ntheme grass\nflat 40\nfinish\n",
       "level 955 rides on the snow background, not grass", 1},
      {"a loop", "level 952\ntheme snow\nloop 20\nfinish\n", "loops need the ground to cross itself", 3},
      {"no finish", "level 952\ntheme snow\nflat 40\n", "the recipe has no finish", 3},
      {"a piece after the finish", "level 952\ntheme snow\nflat 40\nfinish\nflat 20\n", "nothing comes after the finish",
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path recipe = dir / "bad.recipe";
    // The temporary stream is destroyed at the end of this statement, so the recipe is flushed and
    // closed before the compiler reads it. Each case overwrites the previous one.
    std::ofstream(recipe) << c.text;
    std::string printed;
    // Python also exits with 1 on an uncaught exception, so the two message checks below are
    // needed to tell a refusal from a crash.
    EXPECT_EQ(Compile(recipe.string(), dir / "out", printed), 1) << printed;
    EXPECT_NE(printed.find(recipe.string() + ":" + std::to_string(c.line) + ": "), std::string::npos) << printed;
    EXPECT_NE(printed.find(c.says), std::string::npos) << printed;
    // SetUp creates only the parent folder, so even an empty output folder here means the compiler
    // got as far as writing.
    EXPECT_FALSE(fs::exists(dir / "out")) << "a refused recipe writes nothing";
  }
}

// A track recipe gets the five riders' grid instead of one spawn point, its own background,
// and no obstacle group (a race has no revive to re-arm).
TEST_F(Recipes, ATrackRecipeGetsTheStartGridAndItsBackground) {
  const fs::path recipe = dir / "track.recipe";
  std::ofstream(recipe) << "track 31\nbackground Prefabs/PVE/Background/Bg_DuskMeadow\nflat 100\n"
                           "  checkpoint at=50\nkicker 10 height=2\nlanding 30 drop=2\nfinish\n";
  std::string printed;
  ASSERT_EQ(Compile(recipe.string(), dir / "out", printed), 0) << printed;
  // The track number is padded to three digits in the file name: 31 becomes 031.
  const fs::path doc = dir / "out/Prefabs/PVE/Level/PVE_Level_031.json";
  ASSERT_TRUE(fs::exists(doc)) << printed;
  EXPECT_FALSE(fs::exists(dir / "out/Prefabs/Level"));
  const auto track = nlohmann::json::parse(ReadFile(doc), nullptr, true, /*ignore_comments=*/true);
  // ASSERT, because the next checks index element 0.
  ASSERT_EQ(track["components"].size(), 1u);
  EXPECT_EQ(track["components"][0]["type"], "TrackBackground");
  EXPECT_EQ(track["components"][0]["background"], "Prefabs/PVE/Background/Bg_DuskMeadow");
  // A set drops duplicates, so the checks below prove that each name is present, not that it
  // occurs once.
  std::set<std::string> names;
  for (const auto& child : track["children"]) names.insert(child["name"].get<std::string>());
  for (const char* name : {"Ground", "StartWall", "BikeSpawnPosition", "EnemyBlueSpawn", "EnemyPurpleSpawn",
                           "EnemyYellowSpawn", "EnemyWhiteSpawn", "RevivePoint1", "Finish", "EndWall"}) {
    EXPECT_EQ(names.count(name), 1u) << name;
  }
  // The ground runs left to right, the finish stands on it past the last piece.
  const auto& points = track["children"][0]["components"][0]["points"];
  // Equal x values are allowed, so a vertical step in the ground passes; only a point going back
  // to the left fails.
  for (size_t i = 1; i < points.size(); ++i) EXPECT_GE(points[i][0].get<double>(), points[i - 1][0].get<double>());
  for (const auto& child : track["children"]) {
    // The pieces add up to 100 + 10 + 30 = 140, and the finish stands 10 beyond them, at 150. If
    // no child had this name, the name check above would already have failed.
    if (child["name"] == "Finish") EXPECT_NEAR(child["position"][0].get<double>(), 150.0, 1e-6);
  }
}

}  // namespace
