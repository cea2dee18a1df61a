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
  // The search runs on the raw trace text, so it holds only while the scene key directly follows
  // the event key and no space stands after a colon.
  EXPECT_NE(Read(Path("T")).find("\"event\":\"scene_loaded\",\"scene\":\"Boot\""), std::string::npos);
  EXPECT_TRUE(fs::exists(Path("p")));
}

TEST_F(CliTest, DefaultPrefsLocationFollowsXdgDataHome) {
  // No --prefs is given, so the binary has to choose the store's place itself; passing one would
  // leave the check below with nothing to prove.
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
  // A device that never ends is read up to the limit, not for ever.
  timeoutSeconds = 60;
  // /dev/zero gives zero bytes without end and has no length to test beforehand, so the limit has
  // to act while reading. 1048576 is 1024 × 1024.
  RunResult endless = Run("--headless --seconds 1 --prefs " + Path("p") + " --input /dev/zero");
  EXPECT_EQ(endless.exitCode, 2) << endless.output;
  EXPECT_NE(endless.output.find("input script: /dev/zero is larger than 1048576 bytes, the most a script may hold"),
            std::string::npos)
      << endless.output;
  RunResult missing = Run("--headless --seconds 1 --input " + Path("none.txt"));
  EXPECT_NE(missing.exitCode, 0);
  EXPECT_NE(missing.output.find("input script: cannot read"), std::string::npos) << missing.output;
}

// The error used to copy the script's bytes raw into the terminal and the log: NULs, an
// escape sequence, a 500-character word. They are escaped and cut; the prefix stays.
TEST_F(CliTest, InputScriptErrorsQuoteBadBytesEscapedAndShort) {
  using namespace std::string_literals;
  struct Case {
    // This is a std::string because the first script holds a NUL byte. A const char* would end
    // there, and the s suffix on the literal keeps the bytes that follow.
    std::string script;
    std::string message;
  };
  // Unprintable bytes are expected as \x and two upper-case hex digits, so 0x1b reads \x1B, while
  // the printable "[31m" after it stays as it is. Of the 500 Qs, 40 remain, followed by an
  // ellipsis. "\x07" and "Bell" are separate literals because B and e are hex digits and would
  // otherwise be read as part of the escape.
  const Case cases[] = {
      {"at 0.1 down \x01\x1b[31mRED\x00\n"s, "input script line 1: unknown key name '\\x01\\x1B[31mRED\\x00'"},
      {"# ok\nat 0.1 down "s + std::string(500, 'Q') + "\n",
       "input script line 2: unknown key name '" + std::string(40, 'Q') + "…'"},
      {"at 0.1 tap Canvas/\x07" "Bell\n"s, "input script line 1: no active object at \"Canvas/\\x07Bell\""},
  };
  for (const Case& c : cases) {
    Write("in.txt", c.script);
    const RunResult r = Run("--headless --seconds 1 --prefs " + Path("p") + " --input " + Path("in.txt"));
    EXPECT_EQ(r.exitCode, 2) << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    // Newline is the one control byte allowed. The cast matters where char is signed: the bytes of
    // the ellipsis, a multi-byte UTF-8 character, would be negative there and count as below 0x20.
    for (char ch : r.output) {
      EXPECT_FALSE((static_cast<unsigned char>(ch) < 0x20 && ch != '\n') || ch == 0x7f) << r.output;
    }
    // The message check above already proves the 40-character cut; this bounds everything else the
    // run prints with it.
    EXPECT_LT(r.output.size(), 2000u);
  }
}

TEST_F(CliTest, GoodInputScriptRunsToTheEnd) {
  // LeftShift is pressed and never released, so a key still held when the run ends must not count
  // as an error. The last entry, at 0.6 s, falls inside the 1 s run.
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
    // rfind with position 0 is a prefix test. The damaged file must be kept under a new name
    // starting with "p.corrupt-"; what follows the prefix is left open.
    movedAside |= e.path().filename().string().rfind("p.corrupt-", 0) == 0;
  }
  EXPECT_TRUE(movedAside);
}

TEST_F(CliTest, PrintPrefsListsSortedPairs) {
  {
    // The inner block drops this handle on the store before the binary opens the same file.
    auto store = engine::PrefsStore::Open(Path("p"));
    // The keys are written in the reverse of their sorted order, so output in order of insertion
    // would fail the comparisons below. 0.5 has an exact binary form and prints without rounding
    // digits.
    store->SetInt("UnlockLevel", 7);
    store->SetString("LastResetDate", "2026-12-23");
    store->SetFloat("Coin", 0.5f);
  }
  RunResult r = Run("--headless --frames 1 --print-prefs --prefs " + Path("p"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  const size_t coin = r.output.find("Coin=0.5\n");
  const size_t date = r.output.find("LastResetDate=2026-12-23\n");
  const size_t level = r.output.find("UnlockLevel=7\n");
  // These must stop the test when a line is missing: npos is the largest size_t, so a missing
  // UnlockLevel would still pass the "date before level" comparison.
  ASSERT_NE(coin, std::string::npos) << r.output;
  ASSERT_NE(date, std::string::npos) << r.output;
  ASSERT_NE(level, std::string::npos) << r.output;
  EXPECT_LT(coin, date);
  EXPECT_LT(date, level);
}

TEST_F(CliTest, WindowWithoutDisplaySaysWhatFailed) {
  // Without --headless the binary needs a window, and the test relies on the run having no
  // display. The error must name --headless, so that the user learns of the way to run without
  // one.
  RunResult r = Run("--prefs " + Path("p"));
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.output.find("--headless"), std::string::npos) << r.output;
}

TEST_F(CliTest, HeadlessScreenshotOfTheUiDemo) {
  // The screenshot time of 1 s lies past the 0.5 s run length, and the picture is still expected.
  RunResult r = Run("--headless --demo ui --seconds 0.5 --screenshot " + Path("shot.png") + " --at 1 --prefs " +
                    Path("p"));
  EXPECT_EQ(r.exitCode, 0) << r.output;
  ASSERT_TRUE(fs::exists(Path("shot.png"))) << r.output;
  const std::string png = Read(Path("shot.png"));
  // A PNG file starts with the byte 0x89 and then the letters PNG, hence the offset of 1.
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
  // Reduces the output to its name=value lines. Log lines start with a bracketed level such as
  // "[warning]" and may contain "=" too, so they are dropped; they could differ between two runs
  // with equal preferences.
  auto prefsOf = [](const std::string& out) {
    std::string kept;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);) {
      if (line.find('=') != std::string::npos && line.rfind("[", 0) != 0) kept += line + "\n";
    }
    return kept;
  };
  // LastResetDate is part of the comparison, so a second reset that rewrote the date would show
  // even if the counts stayed the same.
  EXPECT_EQ(prefsOf(first.output), prefsOf(second.output));
}

TEST_F(CliTest, SetPrefPreparesSavedStatesBeforeStartUp) {
  // An earlier day's reset date: the daily reset runs again and adds a free spin.
  RunResult r = Run("--headless --frames 3 --print-prefs --prefs " + Path("p") +
                    " --set-pref FreeCount=0 --set-pref \"LastResetDate=2026-01-02 08:00:00\" --set-pref Coin=1500");
  ASSERT_EQ(r.exitCode, 0) << r.output;
  EXPECT_NE(r.output.find("Coin=1500\n"), std::string::npos) << r.output;
  // The 0 set on the command line plus the one spin of the reset. A result of 0 would mean that no
  // reset ran, and 2 that the fresh store's default had won over the option.
  EXPECT_NE(r.output.find("FreeCount=1\n"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("LastResetDate=2026-01-02"), std::string::npos) << r.output;
  // A pair needs both a name and an equals sign; "=3" lacks the first and "Coin" the second.
  EXPECT_EQ(Run("--headless --frames 1 --set-pref =3").exitCode, 2);
  EXPECT_EQ(Run("--headless --frames 1 --set-pref Coin").exitCode, 2);
}

// Every numeric option at its edges. CLI11's own checks let nan through (`--dt nan` ran),
// overflowed a cast (`--at 1e300`) and printed their bounds as 309-digit numbers.
TEST_F(CliTest, NumericOptionsAreRefusedOutsideTheirRangeWithAReadableMessage) {
  struct Case {
    const char* args;
    const char* message;  // the first line of what the run prints
  };
  // Messages are matched as prefixes, so a case may leave out the range hint. 1e999 is too large
  // for a double but must be called out of range, as typed, and not infinite. 4294967296 is 2 to
  // the power 32, one past the largest seed. The last case has two valid values that exclude each
  // other.
  const Case cases[] = {
      {"--dt 0", "--dt: 0 is out of range; give a frame time from 0.0001 to 1 seconds"},
      {"--dt -1", "--dt: -1 is out of range; give a frame time from 0.0001 to 1 seconds"},
      {"--dt 1e300", "--dt: 1e300 is out of range"},
      {"--dt 1e-300", "--dt: 1e-300 is out of range"},
      {"--dt nan", "--dt: nan is not a finite number; give a frame time from 0.0001 to 1 seconds"},
      {"--dt inf", "--dt: inf is not a finite number"},
      {"--dt 1e999", "--dt: 1e999 is out of range"},
      {"--dt fast", "--dt: \"fast\" is not a number; give a frame time from 0.0001 to 1 seconds"},
      {"--seconds -1", "--seconds: -1 is out of range; give a run time from 0 to 1000000000 seconds"},
      {"--seconds 2e17", "--seconds: 2e17 is out of range"},
      {"--seconds nan", "--seconds: nan is not a finite number"},
      {"--seconds -inf", "--seconds: -inf is not a finite number"},
      {"--frames -1", "--frames: -1 is out of range; give a whole number for a frame count from 0 to 1000000000000"},
      {"--frames 2.5", "--frames: 2.5 is not a whole number"},
      {"--frames 1e30", "--frames: 1e30 is out of range"},
      {"--frames nan", "--frames: nan is not a finite number"},
      {"--level 0", "--level: 0 is out of range; give a whole number for a level from 1 to 120"},
      {"--level -3", "--level: -3 is out of range"},
      {"--level 121", "--level: 121 is out of range"},
      // Between the ladder and the sandboxes, and past the sandboxes.
      {"--level 900", "--level: 900 is out of range; give a whole number for a level from 1 to 120"},
      {"--level 1000", "--level: 1000 is out of range"},
      {"--level 1.5", "--level: 1.5 is not a whole number"},
      {"--level inf", "--level: inf is not a finite number"},
      {"--race 0", "--race: 0 is out of range; give a whole number for a race track from 1 to 32"},
      {"--race 33", "--race: 33 is out of range"},
      {"--race nan", "--race: nan is not a finite number"},
      {"--at -1", "--at: -1 is out of range; give a screenshot time from 0 to 1000000000 seconds"},
      {"--at 1e300", "--at: 1e300 is out of range"},
      {"--at nan", "--at: nan is not a finite number"},
      {"--seed -1", "--seed: -1 is out of range; give a whole number for a seed from 0 to 4294967295"},
      {"--seed 4294967296", "--seed: 4294967296 is out of range"},
      {"--seed nan", "--seed: nan is not a finite number"},
      {"--seed 0.5", "--seed: 0.5 is not a whole number"},
      {"--level 1 --race 1", "--level excludes --race"},
  };
  timeoutSeconds = 60;
  for (const Case& c : cases) {
    const RunResult r = Run(std::string("--headless --frames 1 --prefs ") + Path("p") + " " + c.args);
    EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
    // With position 0, rfind can only match at the very start, so nothing may be printed before
    // the message.
    EXPECT_EQ(r.output.rfind(c.message, 0), 0u) << c.args << "\n" << r.output;
    // The largest double written out in full has 309 digits, so this limit catches a bound printed
    // that way.
    EXPECT_LT(r.output.size(), 300u) << r.output;
    // A refusal must come before the store is opened. The cases share one path, so a file left by
    // one of them would fail the later ones too.
    EXPECT_FALSE(std::filesystem::exists(Path("p"))) << c.args << ": nothing ran";
  }
  // The edges themselves are taken.
  for (const char* args : {"--frames 0", "--seconds 0", "--frames 1 --dt 1", "--frames 1 --dt 0.0001",
                           "--frames 1 --seed 0", "--frames 1 --seed 4294967295", "--frames 1 --seconds 1e9",
                           "--frames 1 --level 1", "--frames 1 --level 901", "--frames 1 --race 1",
                           "--frames 1 --dt 1e-4"}) {
    // These runs have to come after the refusals: they are accepted and may create the file whose
    // absence is checked above.
    const RunResult r = Run(std::string("--headless --prefs ") + Path("p") + " " + args);
    EXPECT_EQ(r.exitCode, 0) << args << "\n" << r.output;
  }
}

// `--seconds 1e9 --frames 10` used to run for 1e9 seconds: --seconds overrode --frames.
TEST_F(CliTest, TheRunStopsAtWhicheverLimitComesFirst) {
  timeoutSeconds = 60;
  struct Case {
    const char* args;
    bool menu;  // the menu comes up 1.03 s in: reached or not
  };
  // The first two rows swap the options, since their order must not matter. The rows limited by
  // frames assume a default frame time between about 0.0052 s and 0.103 s: 200 frames must last
  // beyond 1.03 s, and 10 frames must not.
  const Case cases[] = {
      {"--seconds 1e9 --frames 10", false},
      {"--frames 10 --seconds 1e9", false},
      {"--seconds 0.5 --frames 100000", false},
      {"--seconds 2 --frames 100000", true},
      {"--seconds 2", true},
      {"--frames 200", true},
  };
  for (const Case& c : cases) {
    const RunResult r = Play(c.args);
    ASSERT_EQ(r.exitCode, 0) << c.args << "\n" << r.output;
    bool menu = false;
    // The Boot scene is announced in the trace as well, so the scene's name is compared instead of
    // counting events.
    for (const auto& e : Events("scene_loaded")) menu = menu || e["scene"] == "Main";
    EXPECT_EQ(menu, c.menu) << c.args;
  }
}

TEST_F(CliTest, BadArgumentsAreUsageErrors) {
  // The exact code matters, not just failure: content_test.cpp expects 1 for a missing resources
  // folder and 3 for a level that cannot be built, which leaves 2 to mark a bad command line.
  EXPECT_EQ(Run("--headless --dt -1").exitCode, 2);
  EXPECT_EQ(Run("--no-such-flag").exitCode, 2);
  EXPECT_EQ(Run("--help").exitCode, 0);
}

}  // namespace
