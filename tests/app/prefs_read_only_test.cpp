// The game on a save file it may only read: the progress shows, the run plays on, and the
// file is left exactly as it was.
#include "tests/app/binary_fixture.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

namespace fs = std::filesystem;

class ReadOnlySaveRun : public BinaryTest {
 protected:
  // A user without root's powers could not clear a read-only folder otherwise.
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir / "saves", fs::perms::owner_all, fs::perm_options::add, ec);
    BinaryTest::TearDown();
  }
  // The game run by a player whom file permissions bind. Tests run as root here, and root
  // writes through any permission bits, so the child gives up root for "nobody" before it
  // starts the game; other users are bound by the bits already.
  RunResult RunAsPlayer(const std::string& args) {
    constexpr unsigned kNobody = 65534;
    // The player writes the output, log and trace here, in files of its own.
    fs::permissions(dir, fs::perms::all);
    fs::remove(dir / "out.txt");
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) _exit(99);
      // A build kept under a private folder (a 0700 temporary one) cannot be run by nobody.
      if (access(exe.c_str(), X_OK) != 0) _exit(98);
      _exit(Run(args).exitCode);
    }
    int status = 0;
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return {-1, ""};
    return {WEXITSTATUS(status), Read(dir / "out.txt")};
  }
  static int Count(const std::string& text, const std::string& needle) {
    int n = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + 1)) ++n;
    return n;
  }
};

TEST_F(ReadOnlySaveRun, ShowsTheSavedProgressAndNeverClaimsToHaveSavedIt) {
  const fs::path saves = dir / "saves";
  fs::create_directories(saves);
  const std::string file = (saves / "prefs.sqlite3").string();
  ASSERT_EQ(Run("--headless --frames 2 --prefs " + file + " --set-pref Coin=1500 --set-pref UnlockLevel=4").exitCode,
            0);
  // A read-only copy on a read-only folder, as from a backup or a read-only disk.
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::permissions(saves, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  const std::string bytes = Read(file);

  const RunResult run = RunAsPlayer("--headless --seconds 1 --print-prefs --prefs " + file + " --log " +
                                    Path("run.log") + " --set-pref SoundOn=0");
  ASSERT_NE(run.exitCode, 99) << "could not give up root";
  if (run.exitCode == 98) GTEST_SKIP() << "an unprivileged player cannot reach the build at " << exe;
  EXPECT_EQ(run.exitCode, 0) << run.output;
  const auto prefs = PrintedPrefs(run.output);
  EXPECT_EQ(prefs.count("Coin") ? prefs.at("Coin") : "", "1500") << run.output;
  EXPECT_EQ(prefs.count("UnlockLevel") ? prefs.at("UnlockLevel") : "", "4") << run.output;
  // The session's own changes are what it printed, though they never reach the file.
  EXPECT_EQ(prefs.count("SoundOn") ? prefs.at("SoundOn") : "", "0") << run.output;

  EXPECT_EQ(Count(run.output, "[warning] prefs: " + file + " is read-only ("), 1) << run.output;
  EXPECT_EQ(Count(run.output, "prefs: not saved: " + file), 1) << "the game's saves are refused, once\n" << run.output;
  EXPECT_EQ(run.output.find("[error]"), std::string::npos) << run.output;

  EXPECT_EQ(Read(file), bytes);
  std::vector<std::string> beside;
  for (const auto& entry : fs::directory_iterator(saves)) beside.push_back(entry.path().filename().string());
  EXPECT_EQ(beside, std::vector<std::string>{"prefs.sqlite3"}) << "nothing made, moved or set aside";
}

}  // namespace
