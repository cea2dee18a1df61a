// Asset bundles as outside input: what the writer makes reads back exactly, and every way a
// file can be wrong is refused whole, with a reason, never half-read.
#include "engine/platform/asset_bundle.h"
#include "engine/platform/resources.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::AssetBundle;
using engine::AssetBundleManifest;

// Gives each test a scratch folder of its own, and helpers that read files and build archives
// inside it.
class AssetBundleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs apart. A folder left by an earlier run under
    // the same name is emptied first.
    dir = fs::temp_directory_path() / ("rampline_bundle_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override {
    // Some tests point the static Resources at this folder, so it is reset before the files go,
    // and no source carries over into the next test.
    engine::Resources::Reset();
    fs::remove_all(dir);
  }
  std::string File(const std::string& name) const { return (dir / name).string(); }
  // A failed read marks the test as failed but still returns, so callers get whatever bytes there
  // are.
  static std::string Read(const std::string& file) {
    std::string bytes, error;
    EXPECT_TRUE(AssetBundle::ReadWholeFile(file, bytes, error)) << error;
    return bytes;
  }
  // An archive made by hand with SQL, for the shapes our writer never makes.
  std::string Handmade(const std::string& sql) {
    const std::string file = File("handmade");
    // The same file name serves each call, and CREATE TABLE would fail on a database left from the
    // last one.
    fs::remove(file);
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* message = nullptr;
    // On failure SQLite allocates the message, which has to be given back with sqlite3_free. On
    // success it stays null, which sqlite3_free accepts.
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
    sqlite3_free(message);
    // Closed before reading, so that the bytes returned are those of a finished database file.
    sqlite3_close(db);
    return Read(file);
  }

  fs::path dir;
};

TEST_F(AssetBundleTest, WhatIsWrittenReadsBackByteForByteAndTheSameEntriesGiveTheSameFile) {
  std::string binary;
  // Takes in each byte value, zero included, so that a reader treating data as a C string would be
  // caught.
  for (int i = 0; i < 256; ++i) binary += static_cast<char>(i);
  const std::string repetitive(100000, 'a');  // stored packed
  const std::map<std::string, std::string> entries = {
      {"Configs/LevelConfig.json", "{\"levels\": []}\n"},
      {"Audio/Bike/Engine.wav", binary},  // too short to gain from packing: stored as is
      {"Prefabs/Level/Big.json", repetitive},
      {"Empty.txt", ""},
  };
  std::string error;
  ASSERT_TRUE(engine::WriteAssetBundle(File("a"), entries, error)) << error;
  ASSERT_TRUE(engine::WriteAssetBundle(File("b"), entries, error)) << error;
  // The files must match byte for byte, so nothing that differs between two writes, such as the
  // time of writing, may get into them.
  EXPECT_EQ(Read(File("a")), Read(File("b")));
  EXPECT_LT(fs::file_size(File("a")), repetitive.size()) << "repetitive data is packed";

  const auto bundle = AssetBundle::OpenFile(File("a"), "levels", error);
  ASSERT_TRUE(bundle) << error;
  EXPECT_EQ(bundle->name(), "levels");
  std::vector<std::string> names;
  for (const auto& [path, bytes] : entries) names.push_back(path);
  // The map is sorted by path, so this also requires the bundle to list its entries in that order.
  EXPECT_EQ(bundle->Entries(), names);
  for (const auto& [path, bytes] : entries) {
    std::string got;
    ASSERT_TRUE(bundle->ReadEntry(path, got)) << path;
    EXPECT_EQ(got, bytes) << path;
  }
  std::string none;
  EXPECT_FALSE(bundle->ReadEntry("Configs/Missing.json", none));
}

TEST_F(AssetBundleTest, TheSqliteToolListsAndExtractsWhatWeWrite) {
  // The test needs the command line tool, which a machine may lack, so it is skipped there and
  // does not fail.
  if (std::system("command -v sqlite3 > /dev/null 2>&1") != 0) GTEST_SKIP() << "no sqlite3 command here";
  const std::map<std::string, std::string> entries = {{"Texts/en.json", std::string(5000, 'x')},
                                                      {"Configs/a.txt", "plain"}};
  std::string error;
  ASSERT_TRUE(engine::WriteAssetBundle(File("bundle"), entries, error)) << error;
  const fs::path out = dir / "out";
  fs::create_directories(out);
  // The tool extracts into the current directory, hence the cd. The long text covers a packed
  // entry and the short one an entry stored as is.
  const std::string cmd = "cd " + out.string() + " && sqlite3 -Axf " + File("bundle") + " > /dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_EQ(Read((out / "Texts/en.json").string()), entries.at("Texts/en.json"));
  EXPECT_EQ(Read((out / "Configs/a.txt").string()), "plain");
}

TEST_F(AssetBundleTest, ABundleThatIsNotSoundIsRefusedWholeWithTheReason) {
  std::string error;
  ASSERT_TRUE(engine::WriteAssetBundle(File("good"), {{"Configs/x.json", std::string(3000, 'q')}}, error));
  const std::string good = Read(File("good"));
  // In this layout sz is the unpacked size, and data shorter than sz is taken as packed. Five
  // bytes with sz 100 therefore have to inflate, which these do not, and three bytes with sz 1 fit
  // neither form.
  const std::string table = "CREATE TABLE sqlar(name TEXT, mode INT, mtime INT, sz INT, data BLOB);";
  struct Case {
    const char* what;
    // A function and not a string, so that each archive is built when its case runs.
    std::function<std::string()> bytes;
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"empty", [] { return std::string(); }, "not an SQLite archive"},
      {"garbage", [] { return std::string(4096, '\x5a'); }, "not an SQLite archive"},
      {"an HTML error page", [] { return std::string("<html><body>404 Not Found</body></html>"); },
       "not an SQLite archive"},
      {"truncated", [&] { return good.substr(0, good.size() / 2); }, "corrupt"},
      {"no archive table", [&] { return Handmade("CREATE TABLE t(x);"); }, "not an SQLite archive"},
      {"a path that climbs out", [&] { return Handmade(table + "INSERT INTO sqlar VALUES('../evil',33188,0,1,'x');"); },
       "would leave the bundle"},
      {"a path from the root", [&] { return Handmade(table + "INSERT INTO sqlar VALUES('/etc/x',33188,0,1,'x');"); },
       "would leave the bundle"},
      {"a climb in the middle",
       [&] { return Handmade(table + "INSERT INTO sqlar VALUES('a/../../b',33188,0,1,'x');"); },
       "would leave the bundle"},
      {"a backslash path", [&] { return Handmade(table + "INSERT INTO sqlar VALUES('..\\\\x',33188,0,1,'x');"); },
       "would leave the bundle"},
      {"a link", [&] { return Handmade(table + "INSERT INTO sqlar VALUES('a',41471,0,1,'x');"); },
       "not a plain file"},
      {"packed data that does not inflate",
       [&] { return Handmade(table + "INSERT INTO sqlar VALUES('a',33188,0,100,x'0102030405');"); }, "corrupt"},
      {"a size below the data", [&] { return Handmade(table + "INSERT INTO sqlar VALUES('a',33188,0,1,'xyz');"); },
       "corrupt"},
      {"a negative size", [&] { return Handmade(table + "INSERT INTO sqlar VALUES('a',33188,0,-5,'x');"); },
       "bad size"},
      {"a huge size", [&] { return Handmade(table + "INSERT INTO sqlar VALUES('a',33188,0,9e15,'x');"); },
       "bad size"},
      {"a name twice",
       [&] {
         // The handmade table has no primary key, so SQLite itself accepts the second row and the
         // reader has to notice it.
         return Handmade(table + "INSERT INTO sqlar VALUES('a',33188,0,1,'x');INSERT INTO sqlar VALUES('a',33188,0,1,'y');");
       },
       "appears twice"},
  };
  for (const Case& c : cases) {
    // Cleared so that a reason left by the previous case cannot pass for this one's.
    error.clear();
    EXPECT_FALSE(AssetBundle::FromBytes("configs", c.bytes(), error)) << c.what;
    // Refusal alone is not enough: the reason must fit the case, or a file turned away for some
    // other fault would pass unnoticed.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
  error.clear();
  EXPECT_FALSE(AssetBundle::OpenFile(File("absent"), "absent", error));
  EXPECT_EQ(error, "no such file");
  // Directory rows, as `sqlite3 -A` stores them, are no entries and no error.
  const auto withDir = AssetBundle::FromBytes(
      "x", Handmade(table + "INSERT INTO sqlar VALUES('Configs',16877,0,0,NULL);INSERT INTO sqlar VALUES('Configs/a',33188,0,1,'x');"),
      error);
  ASSERT_TRUE(withDir) << error;
  // The directory row disappears from the list, while the file inside that directory keeps its
  // full path.
  EXPECT_EQ(withDir->Entries(), std::vector<std::string>{"Configs/a"});
}

TEST_F(AssetBundleTest, TheWriterRefusesEntriesThatWouldLeaveTheFolder) {
  std::string error;
  // The writer applies the path rule as well, so a bad name is stopped before it reaches a bundle.
  EXPECT_FALSE(engine::WriteAssetBundle(File("x"), {{"../up", "x"}}, error));
  EXPECT_NE(error.find("unsafe entry"), std::string::npos);
}

// Makes a string as long as a SHA-256 in hex. With a letter outside the hex digits it serves as a
// hash of the right length that must still be refused.
std::string Hash(char c) { return std::string(64, c); }

TEST_F(AssetBundleTest, ManifestDependenciesComeFirstAndOnceThroughEveryPath) {
  // levels needs configs and audio; audio needs configs too (a diamond).
  const std::string json = R"({"bundles": [
    {"name": "levels", "dependencies": ["audio", "configs"], "sha256": ")" + Hash('a') + R"("},
    {"name": "audio", "dependencies": ["configs"], "sha256": ")" + Hash('b') + R"("},
    {"name": "configs", "sha256": ")" + Hash('c') + R"("},
    {"name": "sdk", "dependencies": [], "sha256": ")" + Hash('d') + R"(", "bytes": 10}]})";
  std::string error;
  const auto manifest = AssetBundleManifest::Parse(json, error);
  ASSERT_TRUE(manifest) << error;
  // The list of all bundles keeps the order of the file, which is not the loading order.
  EXPECT_EQ(manifest->GetAllAssetBundles(), (std::vector<std::string>{"levels", "audio", "configs", "sdk"}));
  // Each bundle comes after those it needs. Audio is named first but needs configs, so configs
  // goes ahead of it, and the second mention of configs adds nothing. The bundle asked about is
  // not in its own list.
  EXPECT_EQ(manifest->GetAllDependencies("levels"), (std::vector<std::string>{"configs", "audio"}));
  EXPECT_EQ(manifest->GetAllDependencies("audio"), std::vector<std::string>{"configs"});
  EXPECT_TRUE(manifest->GetAllDependencies("sdk").empty());
  // An unknown name gives the same empty list as a bundle without dependencies, so Find is the
  // call that can tell them apart.
  EXPECT_TRUE(manifest->GetAllDependencies("unknown").empty());
  EXPECT_EQ(manifest->Find("sdk")->bytes, 10u);
  // What we write, we read.
  const auto again = AssetBundleManifest::Parse(manifest->ToJson(), error);
  ASSERT_TRUE(again) << error;
  // Written out and parsed again, the manifest must give the same dependencies in the same order.
  EXPECT_EQ(again->GetAllDependencies("levels"), manifest->GetAllDependencies("levels"));
  EXPECT_EQ(again->Find("audio")->sha256, Hash('b'));
}

TEST_F(AssetBundleTest, AManifestThatCannotBeLoadedInOrderIsRefused) {
  // Builds one manifest entry. The dependencies are pasted in as raw JSON, so callers bring their
  // own quotes, and an empty string makes an empty list.
  const auto one = [](const std::string& name, const std::string& deps, const std::string& hash) {
    return R"({"name": ")" + name + R"(", "dependencies": [)" + deps + R"(], "sha256": ")" + hash + R"("})";
  };
  const std::string h = Hash('e');
  // The refusals cover the outer shape, the names, the hashes, the size and the dependency graph.
  // A loop is caught at any of the lengths tried: a bundle naming itself, and a needing b needing
  // c needing a, both end in "depends on itself".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"not json", "not JSON"},
      {"[]", "no \"bundles\""},
      {R"({"bundles": 3})", "no \"bundles\""},
      {R"({"bundles": [)" + one("a", R"("ghost")", h) + "]}", "\"ghost\", which is not listed"},
      {R"({"bundles": [)" + one("a", R"("a")", h) + "]}", "depends on itself"},
      {R"({"bundles": [)" + one("a", R"("b")", h) + "," + one("b", R"("c")", h) + "," + one("c", R"("a")", h) + "]}",
       "depends on itself"},
      {R"({"bundles": [)" + one("a", "", h) + "," + one("a", "", h) + "]}", "listed twice"},
      {R"({"bundles": [)" + one("../a", "", h) + "]}", "usable name"},
      {R"({"bundles": [)" + one("a", R"("../b")", h) + "]}", "bad dependency"},
      {R"({"bundles": [)" + one("a", "", "abc") + "]}", "no SHA-256"},
      {R"({"bundles": [)" + one("a", "", Hash('G')) + "]}", "no SHA-256"},
      {R"({"bundles": [{"name": "a", "sha256": ")" + h + R"(", "bytes": -1}]})", "bad size"},
  };
  for (const auto& [json, reason] : cases) {
    std::string error;
    EXPECT_FALSE(AssetBundleManifest::Parse(json, error)) << json;
    EXPECT_NE(error.find(reason), std::string::npos) << json << ": " << error;
  }
}

TEST_F(AssetBundleTest, TheHashIsSha256) {
  // Well-known digests pin both the algorithm and the form of the result, lowercase hex, so hashes
  // made by other tools can be compared as plain text.
  EXPECT_EQ(engine::Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(engine::Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
}

TEST_F(AssetBundleTest, AnOpenedBundleServesResourcesAndTheFolderCanBeSwitchedOff) {
  fs::create_directories(dir / "res/Configs");
  // Three kinds of asset are set up: one in the folder alone, one in the bundle alone and one in
  // both with different text, so that the text loaded tells where it came from.
  std::ofstream(dir / "res/Configs/OnDisk.txt") << "from the folder";
  std::ofstream(dir / "res/Configs/Both.txt") << "folder copy";
  engine::Resources::SetRoot((dir / "res").string());
  std::string error;
  ASSERT_TRUE(engine::WriteAssetBundle(File("configs"),
                                       {{"Configs/Both.txt", "bundle copy"}, {"Configs/InBundle.json", "{}"}}, error));
  engine::Resources::AddSource(AssetBundle::OpenFile(File("configs"), "configs", error));

  EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Configs/Both")->text, "bundle copy") << "bundles come first";
  EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Configs/InBundle")->text, "{}");
  EXPECT_EQ(engine::Resources::Load<engine::TextAsset>("Configs/OnDisk")->text, "from the folder");
  // The list merges both sources, names the shared asset once and drops the file extensions, the
  // form in which Load takes its paths.
  EXPECT_EQ(engine::Resources::ListPaths("Configs"),
            (std::vector<std::string>{"Configs/Both", "Configs/InBundle", "Configs/OnDisk"}));

  engine::Resources::SetFolderEnabled(false);
  // With the folder off, an asset that exists just there can no longer be loaded, found or listed.
  // The shared one stays, served by the bundle.
  EXPECT_FALSE(engine::Resources::TryLoad<engine::TextAsset>("Configs/OnDisk"));
  EXPECT_TRUE(engine::Resources::FindFile("Configs/OnDisk", {".txt"}).empty());
  EXPECT_EQ(engine::Resources::ListPaths("Configs"), (std::vector<std::string>{"Configs/Both", "Configs/InBundle"}));
  std::string bytes;
  // The path names the bundle file itself, which does exist one level above the root.
  EXPECT_FALSE(engine::Resources::ReadFile("../configs", {""}, bytes)) << "paths stay inside";
}

}  // namespace
