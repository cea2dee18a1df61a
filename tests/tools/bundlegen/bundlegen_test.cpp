// The build step that packs the resources: every file of the built resources folder comes
// back out of the bundles exactly once and byte for byte, the manifest describes the files
// that were written, and the same input always makes the same bundles.
#include "engine/platform/asset_bundle.h"
#include "tools/bundlegen/bundle_plan.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test works in its own scratch folder, named from the process id and the test name, so tests
// running at the same time in separate processes don't share files.
class BundlegenTest : public ::testing::Test {
 protected:
  // Clearing comes before creating: a folder left under the same name by an interrupted run would
  // mix its old files into this test's input or output.
  void SetUp() override {
    dir = fs::temp_directory_path() / ("rampline_bundlegen_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // A failed read is recorded as a test failure without stopping the test, because the fatal
  // ASSERT macros can't be used in a function that returns a value. Two unreadable files therefore
  // can't pass as equal.
  static std::string Bytes(const fs::path& file) {
    std::string bytes, error;
    EXPECT_TRUE(engine::AssetBundle::ReadWholeFile(file.string(), bytes, error)) << file << ": " << error;
    return bytes;
  }
  // Goes the way from disk to manifest: open the main bundle, read its manifest entry, parse the
  // JSON. The result is null when a step fails, and a missing entry records no failure here, so
  // callers must assert on it before use.
  static std::shared_ptr<engine::AssetBundleManifest> Manifest(const fs::path& out) {
    std::string error, json;
    const auto main = engine::AssetBundle::OpenFile((out / bundlegen::kMainBundle).string(), "Android", error);
    EXPECT_TRUE(main) << error;
    if (!main || !main->ReadEntry(bundlegen::kManifestEntry, json)) return nullptr;
    auto manifest = engine::AssetBundleManifest::Parse(json, error);
    EXPECT_TRUE(manifest) << error;
    return manifest;
  }
  fs::path dir;
};

TEST_F(BundlegenTest, TheWholeResourcesFolderRoundTripsByteForByte) {
  std::map<std::string, std::string> original;
  std::string error;
  ASSERT_TRUE(bundlegen::ReadTree(RAMPLINE_TEST_RESOURCES_DIR, original, error)) << error;
  // The input is checked first, since a round trip of an empty or half-built folder would prove
  // little.
  ASSERT_TRUE(original.count("Configs/LevelConfig.json"));
  ASSERT_TRUE(original.count("Texts/en.json"));
  ASSERT_TRUE(original.count("KxConfig/configs.json"));
  ASSERT_FALSE(original.count("Audio/.soundgen.stamp")) << "build stamps are no content";
  const auto wavs = std::count_if(original.begin(), original.end(),
                                  [](const auto& f) { return f.first.rfind("Audio/", 0) == 0; });
  ASSERT_GT(wavs, 10) << "the synthesised sounds are part of the set";

  const fs::path out = dir / "StreamingAssets";
  ASSERT_TRUE(bundlegen::BuildBundles(RAMPLINE_TEST_RESOURCES_DIR, out.string(), bundlegen::GameBundles(), error))
      << error;
  const auto manifest = Manifest(out);
  ASSERT_TRUE(manifest);
  // Both comparisons are of vectors, so the order of the names counts as well as the set.
  ASSERT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"configs", "audio", "sdk", "levels"}));
  EXPECT_EQ(manifest->GetAllDependencies("levels"), (std::vector<std::string>{"configs", "audio"}));

  std::map<std::string, std::string> unpacked;
  std::vector<std::string> archives = manifest->GetAllAssetBundles();
  // The player archive is added by hand because the list compared above doesn't contain it.
  archives.push_back(bundlegen::kPlayerArchive);
  for (const std::string& name : archives) {
    const std::string bytes = Bytes(out / name);
    // An archive the manifest doesn't list has no recorded hash or size to compare, but its
    // contents are still unpacked and counted below.
    if (const auto* listed = manifest->Find(name)) {
      EXPECT_EQ(listed->sha256, engine::Sha256Hex(bytes)) << name;
      EXPECT_EQ(listed->bytes, bytes.size()) << name;
    }
    // Opened from the very bytes that were hashed, so the checksum and the contents are known to
    // belong together.
    const auto bundle = engine::AssetBundle::FromBytes(name, bytes, error);
    ASSERT_TRUE(bundle) << name << ": " << error;
    for (const std::string& entry : bundle->Entries()) {
      std::string data;
      ASSERT_TRUE(bundle->ReadEntry(entry, data));
      // emplace leaves an existing path alone and reports false, which exposes a file packed a
      // second time.
      EXPECT_TRUE(unpacked.emplace(entry, std::move(data)).second) << entry << " is in two bundles";
    }
  }
  // Equal counts, together with finding each original path below, mean the bundles hold no extra
  // file and lack none.
  ASSERT_EQ(unpacked.size(), original.size());
  for (const auto& [path, bytes] : original) {
    ASSERT_TRUE(unpacked.count(path)) << path;
    // Comparing inside EXPECT_TRUE keeps whole file contents out of the failure message; the path
    // is enough.
    EXPECT_TRUE(unpacked.at(path) == bytes) << path << " differs";
  }
  // Each file sits where the plan puts it.
  std::string probe;
  EXPECT_TRUE(engine::AssetBundle::OpenFile((out / "levels").string(), "levels", error)
                  ->ReadEntry("Prefabs/Level/LevelObj/Level_001.json", probe));
  EXPECT_TRUE(engine::AssetBundle::OpenFile((out / "player").string(), "player", error)->HasEntry("Texts/zh.json"));
}

TEST_F(BundlegenTest, TheSameInputMakesTheSameBundles) {
  fs::create_directories(dir / "res/Configs");
  fs::create_directories(dir / "res/Prefabs/Level");
  fs::create_directories(dir / "res/Texts");
  std::ofstream(dir / "res/Configs/A.json") << "{\"a\": 1}";
  std::ofstream(dir / "res/Prefabs/Level/L.json") << std::string(20000, 'l');
  std::ofstream(dir / "res/Texts/en.json") << "{}";
  std::ofstream(dir / "res/Loose.txt") << "no folder of its own";
  std::string error;
  ASSERT_TRUE(bundlegen::BuildBundles((dir / "res").string(), (dir / "one").string(), bundlegen::GameBundles(), error))
      << error;
  // Files written later, in another order, still give the same archives.
  fs::last_write_time(dir / "res/Configs/A.json", fs::file_time_type::clock::now() - std::chrono::hours(5));
  ASSERT_TRUE(bundlegen::BuildBundles((dir / "res").string(), (dir / "two").string(), bundlegen::GameBundles(), error))
      << error;
  for (const char* name : {"Android", "configs", "audio", "sdk", "levels", "player"}) {
    EXPECT_TRUE(Bytes(dir / "one" / name) == Bytes(dir / "two" / name)) << name;
  }
  // A file under no bundle's folder goes with the first bundle rather than being lost.
  EXPECT_TRUE(engine::AssetBundle::OpenFile((dir / "one/configs").string(), "configs", error)->HasEntry("Loose.txt"));
  // The input has no Audio folder, yet the audio bundle is still written and opens with no
  // entries.
  EXPECT_TRUE(engine::AssetBundle::OpenFile((dir / "one/audio").string(), "audio", error)->Entries().empty());
}

TEST_F(BundlegenTest, APlanTheGameCouldNotLoadStopsTheBuild) {
  fs::create_directories(dir / "res");
  std::ofstream(dir / "res/a.txt") << "a";
  std::string error;
  // Bundle a needs b and b needs a, so neither could be loaded first. The input folder and its
  // file exist, which leaves the plan as the reason for the failure.
  const std::vector<bundlegen::BundleSpec> cyclic = {{"a", {""}, {"b"}}, {"b", {}, {"a"}}};
  EXPECT_FALSE(bundlegen::BuildBundles((dir / "res").string(), (dir / "out").string(), cyclic, error));
  EXPECT_NE(error.find("depends on itself"), std::string::npos) << error;
  // The reverse case: the plan that built bundles in the test above, with an input folder that was
  // never created.
  EXPECT_FALSE(bundlegen::BuildBundles((dir / "absent").string(), (dir / "out").string(), bundlegen::GameBundles(),
                                       error));
  EXPECT_NE(error.find("no such folder"), std::string::npos) << error;
}

}  // namespace
