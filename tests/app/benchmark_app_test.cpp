// rampline --benchmark as a player of the numbers runs it: a level or a race uncapped,
// headless or in an (offscreen) window, one JSON object of figures on stdout and in a file.
#include "binary_fixture.h"

#include <nlohmann/json.hpp>

#include <sstream>
#include <string>

namespace {

using BenchmarkAppTest = BinaryTest;

// The one line of the output that is the figures: log lines start with "[level]".
nlohmann::json Figures(const std::string& output) {
  std::istringstream in(output);
  nlohmann::json found;
  int objects = 0;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.front() == '{') {
      found = nlohmann::json::parse(line);
      ++objects;
    }
  }
  EXPECT_EQ(objects, 1) << output;
  return found;
}

// What every report holds, whatever the mode: the frames measured add up to the simulated
// time on the fixed frame time, and the frame-time percentiles are in order.
void ExpectSoundReport(const nlohmann::json& f, double dt) {
  ASSERT_TRUE(f.is_object());
  const long frames = f["frames"];
  EXPECT_GT(frames, 0);
  EXPECT_NEAR(f["simulated_s"].get<double>(), frames * dt, 1e-6);
  EXPECT_GT(f["wall_s"].get<double>(), 0.0);
  EXPECT_NEAR(f["mean_fps"].get<double>(), frames / f["wall_s"].get<double>(), 1e-6 * frames);
  EXPECT_NEAR(f["simulation_speed"].get<double>(), f["simulated_s"].get<double>() / f["wall_s"].get<double>(), 1e-6);
  const auto& ms = f["frame_ms"];
  EXPECT_GT(ms["p50"].get<double>(), 0.0);
  EXPECT_LE(ms["p50"].get<double>(), ms["p95"].get<double>());
  EXPECT_LE(ms["p95"].get<double>(), ms["p99"].get<double>());
  EXPECT_LE(ms["p99"].get<double>(), ms["max"].get<double>());
  for (const char* part : {"update", "physics", "render_submission", "swap"}) {
    EXPECT_GE(f["cpu_ms_per_frame"][part].get<double>(), 0.0) << part;
    EXPECT_GE(f["cpu_ms_p95"][part].get<double>(), 0.0) << part;
  }
  // A level is ridden, so its steps cost something and the game's own updates too.
  EXPECT_GT(f["cpu_ms_per_frame"]["physics"].get<double>(), 0.0);
  EXPECT_GT(f["cpu_ms_per_frame"]["update"].get<double>(), 0.0);
  EXPECT_GT(f["level_build_ms"].get<double>(), 0.0);
  EXPECT_GT(f["launch_to_first_frame_ms"].get<double>(), 0.0);
  EXPECT_GT(f["peak_rss_mb"].get<double>(), 1.0);
}

TEST_F(BenchmarkAppTest, HeadlessLevelPrintsOneObjectAndWritesTheSameToTheFile) {
  Write("in.txt", "at 2.0 down D\n");
  const RunResult r = Run("--benchmark --headless --level 5 --seconds 6 --prefs " + Path("p") + " --input " +
                          Path("in.txt") + " --benchmark-out " + Path("bench.json"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const nlohmann::json f = Figures(r.output);
  ExpectSoundReport(f, 1.0 / 60.0);
  EXPECT_EQ(f["mode"], "headless");
  EXPECT_EQ(f["level"], 5);
  EXPECT_FALSE(f.contains("race"));
  // Only the level's own frames count: the start-up screens before it do not.
  EXPECT_LT(f["frames"].get<long>(), 360);
  // Nothing is drawn headless, and the report does not pretend otherwise.
  EXPECT_TRUE(f["draw_calls_per_frame"].is_null());
  EXPECT_TRUE(f["vertices_per_frame"].is_null());
  EXPECT_EQ(nlohmann::json::parse(Read(Path("bench.json"))), f);
}

TEST_F(BenchmarkAppTest, HeadlessRaceOnItsFrameTime) {
  const RunResult r = Run("--benchmark --headless --race 1 --seconds 5 --dt 0.02 --prefs " + Path("p"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const nlohmann::json f = Figures(r.output);
  ExpectSoundReport(f, 0.02);
  EXPECT_EQ(f["race"], 1);
  EXPECT_EQ(f["frame_dt_s"], 0.02);
}

TEST_F(BenchmarkAppTest, RenderedLevelCountsDrawCallsAtItsSize) {
  // No display here: the window is SDL's offscreen one, drawing real frames.
  const RunResult r = Run("--benchmark --level 1 --size 320x240 --seconds 4 --prefs " + Path("p"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  const nlohmann::json f = Figures(r.output);
  ExpectSoundReport(f, 1.0 / 60.0);
  EXPECT_EQ(f["mode"], "window");
  EXPECT_EQ(f["size"], nlohmann::json::array({320, 240}));
  EXPECT_FALSE(f["gl"].get<std::string>().empty());
  EXPECT_GT(f["draw_calls_per_frame"]["mean"].get<double>(), 0.0);
  EXPECT_GE(f["draw_calls_per_frame"]["max"].get<double>(), f["draw_calls_per_frame"]["mean"].get<double>());
  EXPECT_GT(f["vertices_per_frame"]["mean"].get<double>(), 0.0);
  EXPECT_GT(f["cpu_ms_per_frame"]["render_submission"].get<double>(), 0.0);
}

TEST_F(BenchmarkAppTest, RefusedRequestsSayWhyAndRunNothing) {
  struct Case {
    std::string args;
    const char* message;
  };
  const Case cases[] = {
      {"--benchmark --headless", "--benchmark needs --level N or --race N"},
      {"--headless --level 1 --benchmark-out " + Path("b.json"), "requires --benchmark"},
      {"--benchmark --headless --level 1 --screenshot " + Path("s.png"), "cannot take a --screenshot"},
      {"--benchmark --headless --level 1 --size 0x5", "is not a size"},
      {"--benchmark --headless --level 1 --size 1920", "is not a size"},
      {"--benchmark --headless --level 1 --size 1920x", "is not a size"},
      {"--benchmark --headless --level 1 --size 20000x100", "is not a size"},
      {"--benchmark --headless --level 1 --size 1920x1080x3", "is not a size"},
      {"--benchmark --headless --level 1 --size -640x480", "is not a size"},
      {"--benchmark --headless --level 1 --seconds 3 --benchmark-out " + Path("no/such/folder/b.json"),
       "cannot write the benchmark figures"},
      // Over before the level stands: no figures to give, and no empty report either.
      {"--benchmark --headless --level 1 --frames 3", "ended before the level was built"},
  };
  for (const Case& c : cases) {
    const RunResult r = Run(c.args + " --prefs " + Path("p"));
    EXPECT_EQ(r.exitCode, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.message), std::string::npos) << c.args << "\n" << r.output;
    EXPECT_EQ(r.output.find("{\"mode\""), std::string::npos) << c.args;
  }
}

TEST_F(BenchmarkAppTest, SizeSetsTheHeadlessScreenshotWindow) {
  const RunResult r =
      Run("--headless --seconds 0.5 --size 200x100 --screenshot " + Path("s.png") + " --prefs " + Path("p"));
  ASSERT_EQ(r.exitCode, 0) << r.output;
  // The PNG header holds the width and height, big-endian, at bytes 16 and 20.
  const std::string png = Read(Path("s.png"));
  ASSERT_GT(png.size(), 24u);
  auto be32 = [&](size_t at) {
    return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
           (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
  };
  EXPECT_EQ(be32(16), 200u);
  EXPECT_EQ(be32(20), 100u);
}

}  // namespace
