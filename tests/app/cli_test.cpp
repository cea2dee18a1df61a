// Runs the built game binary the way checks and players do, and reads what it leaves.
#include "binary_fixture.h"
#include "engine/platform/prefs_store.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

using CliTest = BinaryTest;

TEST_F(CliTest, HeadlessRunExitsCleanlyAndWritesLogAndTrace) {
  RunResult r = Run("--headless --seconds 2 --log " + Path("L") + " --trace " + Path("T") + " --prefs " + Path("p"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(Read(Path("L")).find("scene loaded: Boot"), std::string::npos);
  EXPECT_NE(Read(Path("T")).find("\"event\":\"scene_loaded\",\"scene\":\"Boot\""), std::string::npos);
  EXPECT_TRUE(fs::exists(Path("p")));
}

TEST_F(CliTest, DefaultPrefsLocationFollowsXdgDataHome) {
  RunResult r = Run("--headless --frames 3");
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_TRUE(fs::exists(dir / "xdg" / "rampline" / "prefs.sqlite3"));
}

TEST_F(CliTest, InputScriptErrorsStopTheRun) {
  struct Case {
    const char* script;
    const char* message;
  };
  const Case cases[] = {
      {"# fine\nat 0.1 down D\nat 0.2 spin D\n", "input script line 3:"},
      {"at 0.1 tap Canvas/MainPanel/PlayBtn\n", "input script line 1: no active object at \"Canvas/MainPanel/PlayBtn\""},
      {"at 0.1 release Canvas/Thing\n", "input script line 1:"},
  };
  for (const Case& c : cases) {
    Write("in.txt", c.script);
    RunResult r = Run("--headless --seconds 1 --prefs " + Path("p") + " --input " + Path("in.txt"));
    EXPECT_NE(r.exitCode, 0) << c.script;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
  }
  RunResult missing = Run("--headless --seconds 1 --input " + Path("none.txt"));
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_NE(missing.output.find("input script: cannot read"), std::string::npos) << missing.output;
}

TEST_F(CliTest, GoodInputScriptRunsToTheEnd) {
  Write("in.txt", "at 0.0 down D\nat 0.5 up D\nat 0.6 down LeftShift\n");
  RunResult r = Run("--headless --seconds 1 --prefs " + Path("p") + " --input " + Path("in.txt"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
}

TEST_F(CliTest, CorruptPrefsFileNeverStopsStartUp) {
  Write("p", "this is not a database, just junk bytes \x01\x02\x03");
  RunResult r = Run("--headless --frames 2 --prefs " + Path("p"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("[warning]"), std::string::npos) << r.output;
  bool movedAside = false;
  for (const auto& e : fs::directory_iterator(dir)) {
    movedAside |= e.path().filename().string().rfind("p.corrupt-", 0) == 0;
  }
  EXPECT_TRUE(movedAside);
}

TEST_F(CliTest, PrintPrefsListsSortedPairs) {
  {
    auto store = engine::PrefsStore::Open(Path("p"));
    store->SetInt("UnlockLevel", 7);
    store->SetString("LastResetDate", "2026-12-23");
    store->SetFloat("Coin", 0.5f);
  }
  RunResult r = Run("--headless --frames 1 --print-prefs --prefs " + Path("p"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const size_t coin = r.output.find("Coin=0.5\n");
  const size_t date = r.output.find("LastResetDate=2026-12-23\n");
  const size_t level = r.output.find("UnlockLevel=7\n");
  ASSERT_NE(coin, std::string::npos) << r.output;
  ASSERT_NE(date, std::string::npos) << r.output;
  ASSERT_NE(level, std::string::npos) << r.output;
  EXPECT_LT(coin, date);
  EXPECT_LT(date, level);
}

TEST_F(CliTest, WindowWithoutDisplaySaysWhatFailed) {
  RunResult r = Run("--prefs " + Path("p"));
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST_F(CliTest, HeadlessScreenshotOfTheUiDemo) {
  RunResult r = Run("--headless --demo ui --seconds 0.5 --screenshot " + Path("shot.png") + " --at 1 --prefs " +
                    Path("p"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(fs::exists(Path("shot.png"))) << r.output;
  const std::string png = Read(Path("shot.png"));
  EXPECT_EQ(png.substr(1, 3), "PNG");
  // A real frame of the demo compresses to far more than a blank one would.
  EXPECT_GT(png.size(), 20000u);
  EXPECT_EQ(Run("--headless --demo nope").exitCode, 2);
}

TEST_F(CliTest, FreshRunCreatesDefaultsAndTheSameDayChangesNothing) {
  RunResult first = Run("--headless --frames 3 --print-prefs --prefs " + Path("p"));
  ASSERT_EQ(first.exitCode, 0) << first.output;
  for (const char* line : {"Coin=0\n", "FreeCount=2\n", "Lotterynumber=0\n", "UnlockLevel=1\n", "SoundOn=1\n"}) {
    EXPECT_NE(first.output.find(line), std::string::npos) << line << first.output;
  }
  EXPECT_NE(first.output.find("LastResetDate="), std::string::npos);
  RunResult second = Run("--headless --frames 3 --print-prefs --prefs " + Path("p"));
  ASSERT_EQ(second.exitCode, 0) << second.output;
  auto prefsOf = [](const std::string& out) {
    std::string kept;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      if (line.find('=') != std::string::npos && line.rfind("[", 0) != 0) kept += line + "\n";
    }
    return kept;
  };
  EXPECT_EQ(prefsOf(first.output), prefsOf(second.output));
}

TEST_F(CliTest, SetPrefPreparesSavedStatesBeforeStartUp) {
  // An earlier day's reset date: the daily reset runs again and adds a free spin.
  RunResult r = Run("--headless --frames 3 --print-prefs --prefs " + Path("p") +
                    " --set-pref FreeCount=0 --set-pref \"LastResetDate=2026-01-02 08:00:00\" --set-pref Coin=1500");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Coin=1500\n"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find("FreeCount=1\n"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("LastResetDate=2026-01-02"), std::string::npos) << r.output;
  EXPECT_EQ(Run("--headless --frames 1 --set-pref =3").exitCode, 2);
  EXPECT_EQ(Run("--headless --frames 1 --set-pref Coin").exitCode, 2);
}

TEST_F(CliTest, BadArgumentsAreUsageErrors) {
  EXPECT_EQ(Run("--headless --dt -1").exitCode, 2);
  EXPECT_EQ(Run("--no-such-flag").exitCode, 2);
  EXPECT_EQ(Run("--help").exitCode, 0);
}

}  // namespace
