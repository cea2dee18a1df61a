// The soundgen command line: deterministic output, the synthesised voices when espeak-ng
// is missing, and clean failures.

#include "tools/soundgen/catalogue.h"

#include "support.h"

#include <gtest/gtest.h>

using namespace soundgen_test;

namespace {

// Picks the voices by their folder from the tool's own recipes, so a voice added there is covered
// here without a change.
std::vector<std::string> VoiceClips() {
  std::vector<std::string> names;
  for (const auto& r : soundgen::Recipes()) {
    if (std::string(r.folder) == "Voice") names.emplace_back(r.name);
  }
  return names;
}

// Repeats the option before each name: two names A and B become --only A --only B. The audio
// folder is not included; callers put it in front.
std::vector<std::string> OnlyArgs(const std::vector<std::string>& names) {
  std::vector<std::string> args;
  for (const auto& n : names) {
    args.push_back("--only");
    args.push_back(n);
  }
  return args;
}

}  // namespace

TEST(soundgenCli, TwoRunsWriteIdenticalBytes) {
  // The build's own run is the first; this one, on fewer threads, the second.
  TempDir dir;
  // The different thread count lets a result that depends on the order in which clips finish show
  // up as differing bytes.
  const ToolRun run = RunTool({dir.path().string(), "--jobs", "3"});
  ASSERT_EQ(run.exitCode, 0) << run.out;
  EXPECT_NE(run.out.find(std::to_string(soundgen::Recipes().size()) + " clips"), std::string::npos) << run.out;
  for (const auto& r : soundgen::Recipes()) {
    const auto file = soundgen::FileOf(r);
    const auto ours = ReadBytes(dir.path() / file);
    const auto built = ReadBytes(std::filesystem::path(SOUNDGEN_AUDIO_DIR) / file);
    // Two empty results would compare as equal, so the new file must first prove to have content.
    ASSERT_FALSE(ours.empty()) << file;
    EXPECT_TRUE(ours == built) << file << " differs between runs";
  }
}

TEST(soundgenCli, VoicesAreSynthesisedWhenEspeakIsMissing) {
  TempDir missing, disabled;
  auto args = OnlyArgs(VoiceClips());
  auto withMissing = args;
  // The path names no existing program, which stands in for a machine without espeak-ng; the
  // second run switches it off by option instead.
  withMissing.insert(withMissing.begin(), {missing.path().string(), "--espeak", "/nonexistent/espeak-ng"});
  auto withDisabled = args;
  withDisabled.insert(withDisabled.begin(), {disabled.path().string(), "--no-espeak"});
  const ToolRun a = RunTool(withMissing);
  const ToolRun b = RunTool(withDisabled);
  ASSERT_EQ(a.exitCode, 0) << a.out;
  ASSERT_EQ(b.exitCode, 0) << b.out;
  EXPECT_NE(a.out.find("synthesised"), std::string::npos) << a.out;
  double maleHz = 0.0, femaleHz = 0.0;
  for (const std::string& name : VoiceClips()) {
    SCOPED_TRACE(name);
    const auto file = soundgen::FileOf(*soundgen::FindRecipe(name));
    // Missing and switched off give the same synthesised voice.
    EXPECT_TRUE(ReadBytes(missing.path() / file) == ReadBytes(disabled.path() / file));
    const auto clip = LoadClip(missing.path() / file);
    ASSERT_TRUE(clip);
    // A peak of -1 dBFS is about 0.891 of full scale, and the tolerance allows roughly 0.881 to
    // 0.902.
    EXPECT_NEAR(Dbfs(PeakOf(clip->mono)), -1.0, 0.1);
    // A clip that starts at zero and ends close to it plays without a click at either edge.
    EXPECT_EQ(clip->mono.front(), 0.0);
    EXPECT_LE(std::abs(clip->mono.back()), 0.002);
    EXPECT_GT(clip->seconds(), 0.25);
    EXPECT_LT(clip->seconds(), 2.0);
    // Sung, not hissed: a clear human pitch.
    const Period p = VoicedPeriod(clip->mono, clip->rate);
    // Noise hardly matches a shifted copy of itself, while a voiced sound does after one period.
    // The lag is then turned into a pitch: at 44100 samples a second, a lag of 200 gives 220.5 Hz.
    EXPECT_GT(p.correlation, 0.5);
    (name.find("Female") != std::string::npos ? femaleHz : maleHz) += clip->rate / static_cast<double>(p.lag);
  }
  EXPECT_GT(femaleHz, 1.4 * maleHz) << "both genders are equally many, so the sums compare";
  // Only what was asked for is written.
  std::size_t files = 0;
  // The walk also visits folders, so regular files alone are counted. A clip written without being
  // asked for would raise the total.
  for (const auto& e : std::filesystem::recursive_directory_iterator(missing.path())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, VoiceClips().size());
}

TEST(soundgenCli, BadCommandLinesFailWithAReason) {
  struct Case {
    std::vector<std::string> args;
    int exitCode;
    const char* says;
  };
  TempDir dir;
  // A regular file can't contain a folder, so asking for an audio folder beneath it forces a write
  // failure. The inner braces on the next line close the stream, so the file is on disk before the
  // tool runs.
  const auto file = dir.path() / "plain-file";
  { std::ofstream(file) << "x"; }
  // Exit code 2 goes with arguments the tool can't accept, and 1 with well-formed commands that
  // can't be carried out, such as an unknown clip or an unusable folder.
  const Case cases[] = {
      {{}, 2, "no audio folder"},
      {{"--bogus"}, 2, "unknown option --bogus"},
      {{dir.path().string(), "--only"}, 2, "--only needs a clip name"},
      {{dir.path().string(), "--jobs", "0"}, 2, "--jobs needs a number"},
      {{dir.path().string(), "--jobs", "two"}, 2, "--jobs needs a number"},
      {{dir.path().string(), dir.path().string()}, 2, "one audio folder only"},
      {{dir.path().string(), "--only", "SFX_Nope"}, 1, "SFX_Nope: no such clip"},
      {{(file / "Audio").string()}, 1, "plain-file"},
  };
  for (const Case& c : cases) {
    std::string shown;
    // The joined arguments go into the trace, so a failure shows which command line caused it.
    for (const auto& a : c.args) shown += a + " ";
    SCOPED_TRACE(shown);
    const ToolRun run = RunTool(c.args);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out;
    EXPECT_NE(run.out.find(c.says), std::string::npos) << run.out;
  }
  // Asking for help is no error, so it ends with 0, unlike the empty command line above.
  const ToolRun help = RunTool({"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: soundgen"), std::string::npos);
}
