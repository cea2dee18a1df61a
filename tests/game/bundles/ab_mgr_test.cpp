// The bundle manager against real archives in a scratch StreamingAssets folder and against
// a file server on the loopback address: full loads, page loads with their dependencies,
// the asynchronous loads, and every way a bundle can fail to arrive.
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/platform/asset_bundle.h"
#include "engine/platform/resources.h"
#include "game/bundles/ab_mgr.h"
#include "game/sdk/kx_http_request.h"
#include "game/sdk/kx_utils.h"
#include "tests/game/sdk/local_http_server.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Entries = std::map<std::string, std::string>;

// One bundle to be written. `name` is both its file name in the scratch folder and its name in the
// manifest, and `entries` maps paths inside the bundle to their text.
struct BundlePlan {
  std::string name;
  Entries entries;
  std::vector<std::string> dependencies;
};

// The shape of the game's own set: levels need configs and audio.
std::vector<BundlePlan> GameLikePlan() {
  // The order is the manifest order, and tests compare against it. "levels" stands last so that
  // pop_back takes away the one bundle with dependencies and leaves a set that is complete in
  // itself. Four is also the count the full load insists on.
  return {
      {"configs", {{"Configs/Alpha.txt", "alpha"}}, {}},
      {"audio", {{"Audio/Beep.txt", "beep"}}, {}},
      {"sdk", {{"KxConfig/Sdk.txt", "sdk"}}, {}},
      {"levels", {{"Prefabs/Level/One.txt", "one"}, {"Prefabs/Level/Two.json", "{\"two\": 2}"}}, {"configs", "audio"}},
  };
}

// Gives a test its own scratch folder, log capture and, on demand, a runtime with one manager. The
// usual order is Write, then any damage to the files, then Manager, then the load under test.
// Tests that go through several cases drop the runtime and write the bundles again for each.
class ABMgrTest : public ::testing::Test {
 public:  // the tables' spoilers reach into the fixture
  void SetUp() override {
    // These settings and loaded sources are static and would carry over from the previous test in
    // the same process.
    KxUtils::ResetStaticState();
    KxHttpRequest::ResetStaticState();
    ABMgr::ResetStaticState();
    engine::Resources::Reset();
    // With the folder off, a resource that can be read must have come out of a bundle.
    engine::Resources::SetFolderEnabled(false);
    // The process ID and the test name keep test processes running side by side out of each
    // other's folders.
    dir = fs::temp_directory_path() / ("rampline_abmgr_" + std::to_string(::getpid()) + "_" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
    ABMgr::SetStreamingAssetsSetting(dir.string());
    log = std::make_shared<engine::CaptureSink>();
    engine::Log::AddSink(log);
  }
  void TearDown() override {
    // The runtime goes first, so its objects are gone before the static state and the files they
    // work with are cleared.
    rt.reset();
    engine::Log::RemoveSink(log);
    KxHttpRequest::ResetStaticState();
    ABMgr::ResetStaticState();
    engine::Resources::Reset();
    fs::remove_all(dir);
  }

  // Writes every bundle of `plan` and the main bundle listing them (with `extraListed`
  // named in the manifest but never written).
  void Write(const std::vector<BundlePlan>& plan, const std::vector<std::string>& extraListed = {}) {
    engine::AssetBundleManifest manifest;
    std::string error;
    for (const BundlePlan& b : plan) {
      const std::string file = (dir / b.name).string();
      ASSERT_TRUE(engine::WriteAssetBundle(file, b.entries, error)) << error;
      std::string bytes;
      ASSERT_TRUE(engine::AssetBundle::ReadWholeFile(file, bytes, error));
      // The hash and size are taken from the file as read back from disk, so the manifest
      // describes exactly what a load will find. Damage done after Write therefore shows up as a
      // mismatch.
      manifest.bundles.push_back({b.name, b.dependencies, engine::Sha256Hex(bytes), bytes.size()});
    }
    // These have a manifest entry and no file behind it, so a load gets as far as the name and
    // then has nothing to open.
    for (const std::string& name : extraListed) manifest.bundles.push_back({name, {}, std::string(64, '0'), 0});
    // Written last because the manifest needs the hashes of the other bundles. The main bundle is
    // the file "Android", and nothing lists a hash for it.
    ASSERT_TRUE(engine::WriteAssetBundle((dir / "Android").string(), {{"AssetBundleManifest", manifest.ToJson()}},
                                         error))
        << error;
  }
  ABMgr& Manager() {
    // The runtime must exist before the game object is created. Later calls return the same
    // manager until a test drops both.
    if (!rt) rt = std::make_unique<engine::Runtime>();
    if (!mgr) mgr = engine::GameObject::Create("ABMgr")->AddComponent<ABMgr>();
    return *mgr;
  }
  void Frames(int n) {
    // Needs the runtime, so Manager has to be called first.
    for (int i = 0; i < n; ++i) rt->Tick(1.0 / 60.0);
  }
  // Frames with real time between them until `done` holds (a server thread is answering).
  bool RunUntil(const std::function<bool()>& done, double seconds = 10.0) {
    // The limit is real time, not a number of frames, because the answers come from another
    // thread. A failing load thus ends the wait after ten seconds by default and does not hang the
    // test.
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      rt->Tick(1.0 / 60.0);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  static std::string Text(const std::string& path) {
    const auto a = engine::Resources::TryLoad<engine::TextAsset>(path);
    // A missing resource becomes a text of its own, so tests can compare it like any other result
    // and need no null check.
    return a ? a->text : "<none>";
  }
  // Replaces bundle `name` with an archive whose one entry is `entry`, and lists its true
  // hash, so only the entry itself is wrong.
  void Handmade(const std::string& name, const std::string& entry) {
    const std::string file = (dir / name).string();
    // sqlite3_open would reopen an existing file with its contents. Removing it first lets CREATE
    // TABLE run on an empty database.
    fs::remove(file);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // In the sqlar format, sz is the unpacked size. Here it is 1, the length of 'x', which marks
    // the data as stored uncompressed.
    const std::string sql = "CREATE TABLE sqlar(name TEXT PRIMARY KEY, mode INT, mtime INT, sz INT, data BLOB);"
                            "INSERT INTO sqlar VALUES('" + entry + "', 33188, 0, 1, 'x');";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    // Closed before the file is read back for its hash, so the bytes are the finished database.
    sqlite3_close(db);
    std::string bytes, error, json;
    ASSERT_TRUE(engine::AssetBundle::ReadWholeFile(file, bytes, error));
    const auto main = engine::AssetBundle::OpenFile((dir / "Android").string(), "Android", error);
    ASSERT_TRUE(main && main->ReadEntry("AssetBundleManifest", json));
    auto manifest = engine::AssetBundleManifest::Parse(json, error);
    ASSERT_TRUE(manifest);
    for (auto& b : manifest->bundles) {
      if (b.name != name) continue;
      // Without the new hash and size, the load would stop at the hash check and never get to look
      // at the entry's path.
      b.sha256 = engine::Sha256Hex(bytes);
      b.bytes = bytes.size();
    }
    ASSERT_TRUE(engine::WriteAssetBundle((dir / "Android").string(), {{"AssetBundleManifest", manifest->ToJson()}},
                                         error));
  }
  void Corrupt(const std::string& name, std::size_t keep) {
    std::string bytes, error;
    // Read in full before the file is opened for writing, since opening with trunc empties it. The
    // manifest is left alone and keeps the old hash. A `keep` beyond the size would leave the file
    // as it was.
    ASSERT_TRUE(engine::AssetBundle::ReadWholeFile((dir / name).string(), bytes, error));
    std::ofstream((dir / name).string(), std::ios::binary | std::ios::trunc) << bytes.substr(0, keep);
  }

  fs::path dir;
  std::shared_ptr<engine::CaptureSink> log;
  std::unique_ptr<engine::Runtime> rt;
  // Not owned: the component lives in the runtime. A test that resets `rt` must also set this to
  // null, or Manager would hand out a pointer to a destroyed object.
  ABMgr* mgr = nullptr;
};

TEST_F(ABMgrTest, TheLocalFullLoadOpensEveryBundleInManifestOrderAndIsDoneOnTheNextFrame) {
  Write(GameLikePlan());
  ABMgr& m = Manager();
  bool called = false;
  // A local load has nothing to wait for, so the coroutine runs to its end inside this call and
  // the callback fires before any frame. isDone follows one frame later, so code that polls it
  // sees the result after the callback.
  m.StartCoroutine(m.loadMainPackLocal([&] { called = true; }));
  EXPECT_TRUE(called) << "the local load runs to its end at once";
  EXPECT_FALSE(m.isDone) << "the flag is raised by the next frame";
  Frames(1);
  EXPECT_TRUE(m.isDone);
  EXPECT_FALSE(m.failed());
  EXPECT_EQ(m.allstr, (std::vector<std::string>{"configs", "audio", "sdk", "levels"}));
  ASSERT_EQ(m.abPageList.size(), 4u);
  EXPECT_EQ(m.abPageList[3]->name(), "levels");
  EXPECT_TRUE(log->Contains("uri:" + (dir / "Android").string()));
  // Their content is served by resource path, the folder switched off.
  EXPECT_EQ(Text("Configs/Alpha"), "alpha");
  EXPECT_EQ(Text("Prefabs/Level/Two"), "{\"two\": 2}");
  EXPECT_EQ(engine::Resources::ListPaths("Prefabs/Level"),
            (std::vector<std::string>{"Prefabs/Level/One", "Prefabs/Level/Two"}));
}

TEST_F(ABMgrTest, OnlyExactlyFourBundlesMakeTheLoadDoneAndAnyOtherCountIsReportedNotAwaited) {
  for (const int count : {3, 5}) {
    SCOPED_TRACE(count);
    rt.reset();
    mgr = nullptr;
    std::vector<BundlePlan> plan = GameLikePlan();
    // Removes "levels", so the three bundles left need nothing that is absent. The count alone is
    // what makes this load fail.
    if (count == 3) plan.pop_back();
    if (count == 5) plan.push_back({"extra", {{"Extra/E.txt", "e"}}, {}});
    Write(plan);
    ABMgr& m = Manager();
    m.StartCoroutine(m.loadMainPackLocal({}));
    Frames(3);
    // The bundles are still opened, one page for each listed, and the failure is about the number:
    // "lists 3 bundles" in the first round, "lists 5 bundles" in the second.
    EXPECT_EQ(m.abPageList.size(), static_cast<std::size_t>(count));
    EXPECT_FALSE(m.isDone);
    ASSERT_TRUE(m.failed());
    EXPECT_NE(m.failure().find("lists " + std::to_string(count) + " bundles"), std::string::npos) << m.failure();
    // Opened bundles are registered in the static resources. They are dropped here so the next
    // round does not start with those of this one.
    engine::Resources::ClearSources();
  }
}

TEST_F(ABMgrTest, EveryWayALocalBundleCanBeWrongStopsTheLoadWithTheBundleNamed) {
  // `spoil` runs after the bundles are written and before the manager exists. A broken bundle and
  // a broken main bundle are logged with different texts, so the row gives the log line apart from
  // the reason, which is looked for inside failure().
  struct Case {
    const char* what;
    std::function<void(ABMgrTest&)> spoil;
    const char* bundle;  // the one the failure names
    const char* logged;  // the line of the manager's texts
    const char* reason;
  };
  const std::vector<Case> cases = {
      {"a missing bundle", [](ABMgrTest& t) { fs::remove(t.dir / "audio"); }, "audio", "加载AB包失败: ", "no such file"},
      {"a truncated bundle", [](ABMgrTest& t) { t.Corrupt("levels", 3000); }, "levels", "加载AB包失败: ",
       "does not match"},
      {"a bundle changed after the build",
       [](ABMgrTest& t) {
         std::string error;
         // The new file is a valid bundle in itself. Only the manifest, which still holds the hash
         // of the old one, shows that it changed.
         ASSERT_TRUE(engine::WriteAssetBundle((t.dir / "sdk").string(), {{"KxConfig/Sdk.txt", "other"}}, error));
       },
       "sdk", "加载AB包失败: ", "SHA-256 does not match"},
      {"a path inside a bundle that leaves it", [](ABMgrTest& t) { t.Handmade("levels", "../../outside.txt"); },
       "levels", "加载AB包失败: ", "would leave the bundle"},
      {"a missing main bundle", [](ABMgrTest& t) { fs::remove(t.dir / "Android"); }, "Android", "主AB包加载失败！",
       "no such file"},
      {"a corrupt main bundle", [](ABMgrTest& t) { t.Corrupt("Android", 50); }, "Android", "主AB包加载失败！",
       "not an SQLite archive"},
      {"a main bundle without a manifest",
       [](ABMgrTest& t) {
         std::string error;
         ASSERT_TRUE(engine::WriteAssetBundle((t.dir / "Android").string(), {{"Other", "x"}}, error));
       },
       "Android", "主AB包加载失败！", "no AssetBundleManifest"},
      {"a manifest that is not JSON",
       [](ABMgrTest& t) {
         std::string error;
         ASSERT_TRUE(engine::WriteAssetBundle((t.dir / "Android").string(), {{"AssetBundleManifest", "{oops"}}, error));
       },
       "Android", "主AB包加载失败！", "not JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt.reset();
    mgr = nullptr;
    engine::Resources::ClearSources();
    log->Clear();
    // Rewrites the whole set, which undoes the damage from the previous round. Together with the
    // new manager and the cleared sources and log, this keeps the cases apart.
    Write(GameLikePlan());
    c.spoil(*this);
    ABMgr& m = Manager();
    m.StartCoroutine(m.loadMainPackLocal({}));
    Frames(3);
    EXPECT_FALSE(m.isDone);
    ASSERT_TRUE(m.failed());
    EXPECT_EQ(m.failedBundle(), c.bundle);
    EXPECT_NE(m.failure().find(c.reason), std::string::npos) << m.failure();
    EXPECT_TRUE(log->Contains(c.logged));
    // The spoiled bundle never reaches the resources.
    if (std::string(c.bundle) != "Android") EXPECT_EQ(m.Page(c.bundle), nullptr);
  }
}

TEST_F(ABMgrTest, AManifestNamingAnAbsentBundleFailsOnThatBundleAndRetryingLoadsOnlyWhatIsMissing) {
  Write(GameLikePlan());
  // Renamed, not deleted, so the same bytes can come back later and still match the hash in the
  // manifest.
  fs::rename(dir / "levels", dir / "levels.away");
  ABMgr& m = Manager();
  m.StartCoroutine(m.loadMainPackLocal({}));
  Frames(2);
  ASSERT_TRUE(m.failed());
  EXPECT_EQ(m.failedBundle(), "levels");
  EXPECT_TRUE(log->Contains("加载AB包失败: " + (dir / "levels").string()));
  // "levels" is last in the manifest, so the three before it are already open and stay open after
  // the failure.
  EXPECT_EQ(m.abPageList.size(), 3u);

  // The bundle turns up: another try opens it alone and the load completes.
  fs::rename(dir / "levels.away", dir / "levels");
  m.RetryFullLoad();
  Frames(1);
  EXPECT_FALSE(m.failed()) << m.failure();
  EXPECT_TRUE(m.isDone);
  // One open for each name, the main bundle included, shows that the retry kept what the first try
  // had opened.
  for (const char* name : {"Android", "configs", "audio", "sdk", "levels"}) EXPECT_EQ(m.OpenCount(name), 1) << name;
}

TEST_F(ABMgrTest, ABundleListedButNeverShippedIsNamedByTheFailure) {
  // The manifest lists four bundles and three are on disk. The count is therefore right, and the
  // failure has to come from opening "levels".
  std::vector<BundlePlan> plan = GameLikePlan();
  plan.pop_back();
  Write(plan, {"levels"});
  ABMgr& m = Manager();
  m.StartCoroutine(m.loadMainPackLocal({}));
  Frames(2);
  ASSERT_TRUE(m.failed());
  EXPECT_EQ(m.failedBundle(), "levels");
  EXPECT_FALSE(m.isDone);
}

TEST_F(ABMgrTest, APageLoadOpensItsDependenciesFirstAndEachBundleOnce) {
  Write(GameLikePlan());
  ABMgr& m = Manager();
  m.LoadABPage("levels");
  // The main bundle comes first because its manifest tells which dependencies "levels" has. "sdk"
  // is not among them and stays closed.
  EXPECT_EQ(m.openOrder(), (std::vector<std::string>{"Android", "configs", "audio", "levels"}));
  EXPECT_TRUE(m.abPageList.empty()) << "page loads do not count towards the full load";
  m.LoadABPage("levels");
  m.LoadABPage("audio");
  EXPECT_EQ(m.openOrder().size(), 4u);
  for (const char* name : {"Android", "configs", "audio", "levels"}) EXPECT_EQ(m.OpenCount(name), 1) << name;

  // A full load afterwards opens only what is left, and still completes.
  m.StartCoroutine(m.loadMainPackLocal({}));
  Frames(1);
  EXPECT_TRUE(m.isDone);
  EXPECT_EQ(m.OpenCount("levels"), 1);
  // Three of the four bundles were open already, so "sdk" is the only one this load opens and ends
  // up last. isDone shows that bundles opened by page loads count once a full load runs.
  EXPECT_EQ(m.openOrder().back(), "sdk");
}

TEST_F(ABMgrTest, APageLoadAfterTheFullLoadOpensNothingNew) {
  Write(GameLikePlan());
  ABMgr& m = Manager();
  m.StartCoroutine(m.loadMainPackLocal({}));
  // `auto` makes this a copy, so bundles opened by the calls below cannot change it.
  const auto opened = m.openOrder();
  m.LoadABPage("levels");
  m.LoadABPage("sdk");
  EXPECT_EQ(m.openOrder(), opened);
}

TEST_F(ABMgrTest, APageWhoseDependencyIsMissingIsNotOpenedAtAll) {
  Write(GameLikePlan());
  fs::remove(dir / "audio");
  ABMgr& m = Manager();
  m.LoadABPage("levels");
  EXPECT_EQ(m.Page("levels"), nullptr) << "its content would point at sounds that are not there";
  // The dependency that could be loaded stays open. The failure holds back the page that needs
  // both and does not undo the rest.
  EXPECT_NE(m.Page("configs"), nullptr);
  EXPECT_EQ(Text("Prefabs/Level/One"), "<none>");
  EXPECT_TRUE(log->Contains("a bundle it needs (audio) is not loaded"));
  m.LoadABPage("../Android");
  // Joining paths does not normalise them, so the expected text keeps the "..", just as the log
  // line must.
  EXPECT_TRUE(log->Contains("加载AB包失败: " + (dir / "../Android").string()));
}

TEST_F(ABMgrTest, ResourcesComeOutOfTheNamedBundleOnly) {
  Write(GameLikePlan());
  ABMgr& m = Manager();
  // No page load comes before this, so LoadABPageRes must open the bundle and its dependencies
  // itself.
  EXPECT_EQ(m.LoadABPageRes<engine::TextAsset>("levels", "Prefabs/Level/One")->text, "one");
  // "configs" is open by now as a dependency, and Configs/Alpha could be read by its plain path.
  // Asking through "levels" must still give null and a log line that names both.
  EXPECT_EQ(m.LoadABPageRes<engine::TextAsset>("levels", "Configs/Alpha"), nullptr)
      << "a dependency's resource is not the bundle's";
  EXPECT_TRUE(log->Contains("bundle levels holds no resource \"Configs/Alpha\""));
  const auto all = m.LoadABPageAllRes<engine::TextAsset>("levels");
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->text, "one");
  EXPECT_EQ(all[1]->name, "Two");
  const auto copy = m.LoadABPageMa<engine::TextAsset>("levels", "Prefabs/Level/One");
  ASSERT_TRUE(copy);
  // Writes to the object from LoadABPageMa, which has to be separate from the one the bundle
  // serves. The reload below must still read "one".
  copy->text = "changed";
  EXPECT_EQ(m.LoadABPageRes<engine::TextAsset>("levels", "Prefabs/Level/One")->text, "one") << "a copy, not the asset";
}

TEST_F(ABMgrTest, AsynchronousLoads) {
  // One set of requests made within a single frame. `opened` is compared without regard to order,
  // and `absent` lists pages that must have no bundle in the end.
  struct Case {
    const char* what;
    std::vector<std::string> requests;  // LoadABPageAsync, in this order, in one frame
    std::function<void(ABMgrTest&)> spoil;
    std::vector<std::string> opened;  // openOrder at the end
    std::vector<std::string> absent;  // not opened
  };
  const std::vector<Case> cases = {
      {"one page", {"levels"}, nullptr, {"Android", "configs", "audio", "levels"}, {"sdk"}},
      {"the same page twice", {"levels", "levels"}, nullptr, {"Android", "configs", "audio", "levels"}, {}},
      {"a page and its dependency", {"audio", "levels"}, nullptr, {"Android", "audio", "configs", "levels"}, {}},
      {"a page with no dependencies", {"sdk"}, nullptr, {"Android", "sdk"}, {"levels"}},
      {"a page the manifest does not list", {"ghost"}, nullptr, {"Android"}, {"ghost"}},
      {"a missing dependency", {"levels"}, [](ABMgrTest& t) { fs::remove(t.dir / "configs"); }, {"Android", "audio"},
       {"configs", "levels"}},
      {"a corrupt page", {"sdk"}, [](ABMgrTest& t) { t.Corrupt("sdk", 200); }, {"Android"}, {"sdk"}},
      {"a missing main bundle", {"levels"}, [](ABMgrTest& t) { fs::remove(t.dir / "Android"); }, {}, {"levels"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt.reset();
    mgr = nullptr;
    engine::Resources::ClearSources();
    Write(GameLikePlan());
    if (c.spoil) c.spoil(*this);
    ABMgr& m = Manager();
    int callbacks = 0;
    for (const std::string& r : c.requests) m.LoadABPageAsync(r, [&callbacks] { ++callbacks; });
    EXPECT_TRUE(m.openOrder().empty()) << "nothing opens in the frame of the request";
    Frames(10);
    // A failed load calls back too, so a caller cannot take the callback as a sign of success and
    // has to look at Page.
    EXPECT_EQ(callbacks, static_cast<int>(c.requests.size())) << "every request is answered, loaded or not";
    // Loads running side by side may finish in any order; what holds is each once, and
    // every bundle after all it depends on.
    std::vector<std::string> order = m.openOrder(), expected = c.opened;
    std::sort(order.begin(), order.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(order, expected);
    for (const std::string& name : m.openOrder()) {
      EXPECT_EQ(m.OpenCount(name), 1) << name;
      // Without the main bundle there is no manifest, and so no dependencies to check the order
      // against.
      if (!m.abManifest) continue;
      // Gives a bundle's position in the opening order. For "levels", both "configs" and "audio"
      // must have a smaller one.
      const auto at = [&](const std::string& n) {
        return std::find(m.openOrder().begin(), m.openOrder().end(), n) - m.openOrder().begin();
      };
      for (const std::string& dep : m.abManifest->GetAllDependencies(name)) EXPECT_LT(at(dep), at(name)) << name;
    }
    for (const std::string& name : c.absent) EXPECT_EQ(m.Page(name), nullptr) << name;
    EXPECT_TRUE(m.abPageList.empty());
  }
}

TEST_F(ABMgrTest, LoadFromFileAsyncMarksTheBundleAsComingAtOnce) {
  Write(GameLikePlan());
  ABMgr& m = Manager();
  // The last argument marks this as the main bundle, which ends up in mainPage. It is loaded first
  // here and checked before "sdk" is asked for.
  m.LoadABFromFileAsync(dir.string(), "Android", true);
  Frames(2);
  ASSERT_TRUE(m.mainPage);
  m.LoadABFromFileAsync(dir.string(), "sdk", false);
  // Between the request and the opening the two calls disagree: Requested is already true while
  // Page still gives null. Code that needs the content has to go by Page.
  EXPECT_TRUE(m.Requested("sdk"));
  EXPECT_EQ(m.Page("sdk"), nullptr) << "a placeholder until it is open";
  Frames(2);
  EXPECT_NE(m.Page("sdk"), nullptr);
  EXPECT_EQ(Text("KxConfig/Sdk"), "sdk");
}

TEST_F(ABMgrTest, InitOnlySaysThisIsNoWebBuild) {
  ABMgr& m = Manager();
  bool called = false;
  m.init([&] { called = true; });
  // init logs its line and returns without the callback, so nothing may wait for it in this build.
  EXPECT_FALSE(called);
  EXPECT_TRUE(log->Contains("不是web，直接return"));
  EXPECT_EQ(ABMgr::instance, &m);
}

// The file server: the scratch folder served under the remote path.
class ABMgrRemoteTest : public ABMgrTest {
 protected:
  // Takes the files as they are at this moment, so Write has to come first and later changes on
  // disk are not served.
  void Serve() {
    for (const auto& entry : fs::directory_iterator(dir)) {
      std::string bytes, error;
      ASSERT_TRUE(engine::AssetBundle::ReadWholeFile(entry.path().string(), bytes, error));
      server.Route(std::string(ABMgr::kRemotePath) + "/" + entry.path().filename().string(),
                   [bytes](const httplib::Request&, httplib::Response& res) {
                     res.set_content(bytes, "application/octet-stream");
                   });
    }
    ABMgr::SetServerSetting(server.base());
  }
  // A member of the fixture, so it is destroyed after TearDown has ended the runtime and its
  // requests.
  LocalHttpServer server;
};

TEST_F(ABMgrRemoteTest, TheRemoteFullLoadDownloadsEveryBundleWithoutHoldingUpAFrame) {
  Write(GameLikePlan());
  Serve();
  ABMgr& m = Manager();
  EXPECT_EQ(m.webPath(), "http://127.0.0.1:" + std::to_string(server.port()) + ABMgr::kRemotePath);
  m.StartCoroutine(m.loadMainPack({}));
  // Plain frames would not do here, since the server answers on its own thread and in real time.
  // Waiting for failure as well ends a broken load early, with its reason printed.
  ASSERT_TRUE(RunUntil([&] { return m.isDone || m.failed(); })) << m.failure();
  EXPECT_TRUE(m.isDone) << m.failure();
  EXPECT_EQ(m.openOrder(), (std::vector<std::string>{"Android", "configs", "audio", "sdk", "levels"}));
  EXPECT_TRUE(log->Contains("uri:" + m.webPath() + "/Android"));
  EXPECT_TRUE(log->Contains("levels--" + m.webPath()));
  EXPECT_EQ(Text("Audio/Beep"), "beep");
}

TEST_F(ABMgrRemoteTest, WhatAServerCanGetWrongStopsTheRemoteLoad) {
  struct Case {
    const char* what;
    std::string path;  // under the remote path
    int status;
    std::string body;
    const char* bundle;
    const char* reason;
  };
  // Garbage is caught in two ways. The main bundle has no listed hash, so it is recognised by its
  // format; the others are checked against the hash in the manifest, which 5000 letters cannot
  // match.
  const std::vector<Case> cases = {
      {"a missing bundle", "/audio", 404, "not here", "audio", "404"},
      {"a missing main bundle", "/Android", 404, "not here", "Android", "404"},
      {"garbage for the main bundle", "/Android", 200, "<html>hello</html>", "Android", "not an SQLite archive"},
      {"garbage for a bundle", "/levels", 200, std::string(5000, 'z'), "levels", "SHA-256 does not match"},
      {"a server error", "/sdk", 500, "", "sdk", "500"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    rt.reset();
    mgr = nullptr;
    engine::Resources::ClearSources();
    KxHttpRequest::ResetStaticState();
    Write(GameLikePlan());
    Serve();
    // Comes after Serve so that it replaces the good answer for this one path. The other files are
    // still served as written.
    server.Answer(std::string(ABMgr::kRemotePath) + c.path, c.status, c.body);
    ABMgr& m = Manager();
    m.StartFullLoad(/*remote=*/true);
    ASSERT_TRUE(RunUntil([&] { return m.isDone || m.failed(); }));
    EXPECT_FALSE(m.isDone);
    EXPECT_EQ(m.failedBundle(), c.bundle);
    EXPECT_NE(m.failure().find(c.reason), std::string::npos) << m.failure();
    EXPECT_EQ(m.Page(c.bundle), nullptr);
  }
}

TEST_F(ABMgrRemoteTest, WithoutAServerTheRemoteLoadFailsAtOnce) {
  Write(GameLikePlan());
  ABMgr& m = Manager();
  // Serve is not called and SetUp has cleared the server setting. The bundles are in the local
  // folder, yet a remote load must not fall back on them: it fails by the first frame, with no
  // request to wait for.
  m.StartFullLoad(/*remote=*/true);
  Frames(1);
  EXPECT_TRUE(m.failed());
  EXPECT_EQ(m.failure(), "no bundle server is set");
}

}  // namespace
