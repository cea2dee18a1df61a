// The bundle build through the binary: the loading screen's bundle branch, "MainNew", and a
// level ridden from bundle content only; and what a player sees when the bundles are not
// all there, locally or on the file server.
#include "binary_fixture.h"
#include "tests/game/sdk/local_http_server.h"

#include <filesystem>

namespace {

namespace fs = std::filesystem;

// Runs the game binary against asset bundles, either the build's own set or a copy that a test
// damages, and judges each run by its exit code, log, trace and printed preferences. The same
// bundles are also served from a local HTTP server to cover downloading. A test picks its bundle
// folder through the inherited env string, which applies to every later run until it is assigned
// again. Copies live in the per-test folder, so the base fixture's cleanup removes them and the
// built bundles stay untouched.
class BundlesAppTest : public BinaryTest {
 protected:
  void SetUp() override {
    BinaryTest::SetUp();
    // The bundles sit beside the test binary folder, not in it: for "/b/bin" this gives
    // "/b/StreamingAssets".
    built = fs::path(RAMPLINE_TEST_BIN_DIR).parent_path() / "StreamingAssets";
    ASSERT_TRUE(fs::exists(built / "Android")) << built;
  }
  // A copy of the built bundles the test may spoil, used in place of the build's own.
  fs::path Copy() {
    const fs::path sa = dir / "StreamingAssets";
    // Starts from nothing each time, so damage from an earlier case does not carry over and the
    // plain recursive copy meets no existing files.
    fs::remove_all(sa);
    fs::copy(built, sa, fs::copy_options::recursive);
    env = "RAMPLINE_STREAMING_ASSETS=" + sa.string();
    return sa;
  }
  // The size must be below the file's own, since resize_file pads a shorter file with zeros
  // instead of cutting it.
  static void Truncate(const fs::path& file, std::uintmax_t size) { fs::resize_file(file, size); }
  bool Logged(const std::string& text) const { return RunLog().find(text) != std::string::npos; }

  fs::path built;
};

TEST_F(BundlesAppTest, LocalBundlesStartThroughMainNewAndLevelOneIsRiddenFromThem) {
  // The resources folder is not where this build looks: point it at nothing to be sure.
  env = "RAMPLINE_RESOURCES=" + (dir / "no-resources").string();
  const std::string script =
      "at 2.0 tap Canvas/MainPanel/PlayBtn\n"
      "at 6.0 down D\n";
  const RunResult run = Play("--bundles local --seconds 45 --print-prefs", script);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  const std::string log = RunLog();
  EXPECT_NE(log.find("uri:" + (built / "Android").string()), std::string::npos) << log;
  EXPECT_NE(log.find("scene loaded: MainNew"), std::string::npos) << log;
  // The newline in the searched text matters: without it "scene loaded: Main" would also match the
  // "MainNew" line that must be there.
  EXPECT_EQ(log.find("scene loaded: Main\n"), std::string::npos) << "the bundle build has its own menu scene";
  EXPECT_EQ(log.find("Failed to load resource"), std::string::npos) << log;
  EXPECT_EQ(log.find("[error]"), std::string::npos) << log;

  std::vector<std::string> scenes;
  for (const auto& e : Events("scene_loaded")) scenes.push_back(e["scene"]);
  // Fatal, because the next lines index up to scenes[2]. The first scene is left unchecked; what
  // counts is that the menu and then the game follow it.
  ASSERT_GE(scenes.size(), 3u);
  EXPECT_EQ(scenes[1], "MainNew");
  EXPECT_EQ(scenes[2], "Game");
  const auto finished = Events("level_finished");
  ASSERT_EQ(finished.size(), 1u) << log;
  EXPECT_EQ(finished[0]["level"], 1);
  const auto prefs = PrintedPrefs(run.output);
  // Checked fatally first, since at() below would throw on a missing key.
  ASSERT_TRUE(prefs.count("StarLevel1")) << run.output;
  EXPECT_GE(std::stoi(prefs.at("StarLevel1")), 1);
  // Finishing level 1 has opened level 2; the fresh preference store made by Play rules out a
  // value left from before.
  EXPECT_EQ(prefs.at("UnlockLevel"), "2");
}

TEST_F(BundlesAppTest, ABundleThatIsNotThereOrNotSoundStopsOnTheLoadingScreenWithAWayToTryAgain) {
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> spoil;
    const char* bundle;
  };
  // Each case names the one bundle it spoils, and the log must name that same bundle. The swapped
  // case puts an undamaged file under the wrong name, so being readable is not enough to pass.
  const std::vector<Case> cases = {
      {"a missing bundle", [](const fs::path& sa) { fs::remove(sa / "levels"); }, "levels"},
      {"a truncated bundle", [](const fs::path& sa) { Truncate(sa / "audio", 4096); }, "audio"},
      {"a bundle swapped for another", [](const fs::path& sa) { fs::copy_file(sa / "configs", sa / "sdk",
                                                                             fs::copy_options::overwrite_existing); },
       "sdk"},
      {"a corrupt main bundle", [](const fs::path& sa) { Truncate(sa / "Android", 1000); }, "Android"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.spoil(Copy());
    // The tap at 2.0 of 4 seconds leaves time for the retry to run. The copy is still spoiled
    // then, so the retry must not reach the menu either.
    const RunResult run = Play("--bundles local --seconds 4", "at 2.0 tap BundleFailPanel/RetryBtn\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string log = RunLog();
    // The main bundle "Android" has a failure message of its own; the other bundles share one.
    EXPECT_NE(log.find(std::string(c.bundle) == "Android" ? "主AB包加载失败！" : "加载AB包失败: "), std::string::npos)
        << log;
    EXPECT_NE(log.find(std::string("bundles: cannot continue: ") + c.bundle), std::string::npos) << log;
    EXPECT_NE(log.find("bundles: trying again"), std::string::npos) << "the button is there to be pressed";
    EXPECT_EQ(log.find("scene loaded: MainNew"), std::string::npos) << log;
    EXPECT_TRUE(Events("level_built").empty());
  }
}

TEST_F(BundlesAppTest, RemoteBundlesComeFromTheFileServerAndAMissingOneStopsTheStart) {
  LocalHttpServer server;
  const std::string remote = "/file/wechat/MotoGame/v111/wechat.MotoGame.v111.res/StreamingAssets/";
  for (const auto& entry : fs::directory_iterator(built)) {
    const std::string bytes = Read(entry.path());
    // The bytes are captured by value because the handler runs during the game runs, long after
    // this loop's local string is gone.
    server.Route(remote + entry.path().filename().string(), [bytes](const httplib::Request&, httplib::Response& res) {
      res.set_content(bytes, "application/octet-stream");
    });
  }
  // A headless run's clock waits for the downloads, so a few seconds of it are enough.
  const std::string args = "--bundles remote --bundle-server " + server.base() + " --seconds 3";
  RunResult run = Play(args);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  // The text stops before the port, which belongs to the server started for this test.
  EXPECT_NE(RunLog().find("levels--http://127.0.0.1:"), std::string::npos) << RunLog();
  EXPECT_NE(RunLog().find("scene loaded: MainNew"), std::string::npos) << RunLog();

  // From here only the audio bundle fails; the other routes still answer, so the stop can be put
  // down to this one file.
  server.Answer(remote + "audio", 404, "gone");
  run = Play(args);
  ASSERT_EQ(run.exitCode, 0) << run.output;
  EXPECT_NE(RunLog().find("加载AB包失败: " + server.base().substr(0, server.base().size() - 1) + remote + "audio"),
            std::string::npos)
      << RunLog();
  EXPECT_NE(RunLog().find("bundles: cannot continue: audio (HTTP/1.1 404)"), std::string::npos) << RunLog();
  EXPECT_EQ(RunLog().find("scene loaded: MainNew"), std::string::npos);
}

TEST_F(BundlesAppTest, BundleOptionsThatCannotWorkAreRefused) {
  // In turn: a start level together with bundles, remote without a server, an unknown source, a
  // server without remote, and a server address that is not HTTP.
  const std::vector<std::pair<std::string, int>> cases = {
      {"--bundles local --level 1", 2},
      {"--bundles remote", 2},
      {"--bundles zip", 2},
      {"--bundle-server http://127.0.0.1:1", 2},
      {"--bundles remote --bundle-server ftp://x", 2},
  };
  for (const auto& [args, code] : cases) {
    EXPECT_EQ(Run("--headless --seconds 1 --prefs " + Path("prefs") + " " + args).exitCode, code) << args;
  }
  env = "RAMPLINE_STREAMING_ASSETS=" + (dir / "nowhere").string();
  const RunResult run = Run("--headless --seconds 1 --bundles local --prefs " + Path("prefs"));
  // Code 1 rather than 2: the options themselves are valid here, but the folder they lead to does
  // not exist.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.output.find("no StreamingAssets folder with the player archive"), std::string::npos) << run.output;
}

}  // namespace
