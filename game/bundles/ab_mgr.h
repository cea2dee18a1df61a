#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/platform/asset_bundle.h"
#include "engine/platform/resources.h"

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Loads the game's asset bundles (see engine/platform/asset_bundle.h) from the local
// StreamingAssets folder or from a file server, each once, dependencies first, and hands
// every opened bundle to Resources, so game code finds their content by resource path as
// it would in the resources folder. The loading screen polls `isDone`.
//
// Bundles are outside input: each is checked against the SHA-256 the manifest gives it
// before it is opened, and a full load that cannot give the game all of its content says
// so through failed() instead of leaving the loading screen waiting for ever.
class ABMgr : public engine::Component {
 public:
  ABMgr();
  ~ABMgr() override;

  static ABMgr* instance;
  static constexpr const char* MainABPageName = "Android";
  static constexpr const char* kManifestName = "AssetBundleManifest";
  // The bundles a build holds besides the main one; isDone waits for exactly this many.
  static constexpr std::size_t kExpectedBundles = 4;
  // Where the bundles sit on the file server, after its address.
  static constexpr const char* kRemotePath = "/file/wechat/MotoGame/v111/wechat.MotoGame.v111.res/StreamingAssets";

  std::shared_ptr<engine::AssetBundle> mainPage;
  std::shared_ptr<engine::AssetBundleManifest> abManifest;
  // Bundles opened by the two full loads, in load order.
  std::vector<std::shared_ptr<engine::AssetBundle>> abPageList;
  bool isDone = false;
  bool isAllDone = false;
  bool startLoadLevelPackage = false;
  std::vector<std::string> allstr;

  // Builds that are not web builds have nothing to do here; the callback is not called.
  void init(std::function<void()> callback);
  // Downloads the main bundle and then every bundle it lists from the file server.
  engine::Routine loadMainPack(std::function<void()> callback);
  // Opens the main bundle and every bundle it lists from StreamingAssets, then calls back.
  engine::Routine loadMainPackLocal(std::function<void()> callback);
  // Opens `name` from StreamingAssets now, after everything it depends on.
  void LoadABPage(const std::string& name);
  // The resource `res` of bundle `name` (opened first if need be), or null.
  template <class T>
  std::shared_ptr<T> LoadABPageRes(const std::string& name, const std::string& res) {
    LoadABPage(name);
    if (!HoldsResource(name, res)) return nullptr;
    return engine::Resources::Load<T>(res);
  }
  // Every resource of type T in bundle `name`, by path.
  template <class T>
  std::vector<std::shared_ptr<T>> LoadABPageAllRes(const std::string& name) {
    LoadABPage(name);
    std::vector<std::shared_ptr<T>> out;
    for (const std::string& res : ResourcesOf(name)) {
      if (auto a = engine::Resources::TryLoad<T>(res)) out.push_back(std::move(a));
    }
    return out;
  }
  // A copy of the resource `res` of bundle `name` that the caller may change freely.
  template <class T>
  std::shared_ptr<T> LoadABPageMa(const std::string& name, const std::string& res) {
    const std::shared_ptr<T> shared = LoadABPageRes<T>(name, res);
    return shared ? std::make_shared<T>(*shared) : nullptr;
  }
  // Opens base/name on a later frame ("http://..." bases are downloaded); the main bundle
  // also sets the manifest.
  void LoadABFromFileAsync(const std::string& base, const std::string& name, bool isMain);
  // Opens `name` and its dependencies asynchronously from StreamingAssets, then calls back.
  void LoadABPageAsync(const std::string& name, std::function<void()> callback);

  // Starts the full load of this build's kind (remote: from the file server), remembering
  // which, so RetryFullLoad can start it again.
  void StartFullLoad(bool remote);
  // After a failure: forgets it and loads again what is still missing.
  void RetryFullLoad();

  // A full load that will not reach isDone: what to show, empty while there is hope.
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }
  // The bundle a failure is about ("Android" for the main one).
  const std::string& failedBundle() const { return failedBundle_; }
  // Forgets a failure so the caller can start a full load again; opened bundles stay.
  void ClearFailure();

  // The opened bundle `name` (null while loading or when it failed).
  std::shared_ptr<engine::AssetBundle> Page(const std::string& name) const;
  // Whether `name` has been asked for (opened, or still loading).
  bool Requested(const std::string& name) const { return abPageDic.count(name) != 0; }
  // How many times `name` has been opened; bundles open once.
  int OpenCount(const std::string& name) const;
  // Bundle names in the order they were opened, main bundle included.
  const std::vector<std::string>& openOrder() const { return openOrder_; }
  const std::string& webPath() const { return webPath_; }
  const std::string& pagePath() const { return pagePath_; }

  // The file server's address ("http://host:port"); the remote base is it + kRemotePath.
  static void SetServerSetting(std::string url);
  // The StreamingAssets folder of this build.
  static void SetStreamingAssetsSetting(std::string folder);
  static void ResetStaticState();
  // Bundle downloads started and not yet answered (a headless run holds its clock for them).
  static int DownloadsInFlight();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  struct Fetch {
    bool done = false;
    bool ok = false;
    std::string bytes;
    std::string error;
  };
  // Starts reading base/name (a file, or a download for an http base). The routines own
  // the result and wait on it through a plain pointer: g++ 12 may destroy an awaited
  // temporary twice, which must not release anything.
  static std::shared_ptr<Fetch> StartFetch(const std::string& base, const std::string& name);
  engine::Routine AsyncOpenRoutine(std::string base, std::string name, bool isMain);
  engine::Routine PageRoutine(std::string name, std::function<void()> callback);
  // The bundle in `bytes` once it matches the manifest; null with `error`.
  std::shared_ptr<engine::AssetBundle> Verify(const std::string& name, const std::string& bytes, std::string& error);
  // Opens a bundle from StreamingAssets now.
  std::shared_ptr<engine::AssetBundle> OpenLocal(const std::string& name, std::string& error);
  // Takes in the main bundle and its manifest; false with `error`.
  bool AcceptMain(std::shared_ptr<engine::AssetBundle> bundle, std::string& error);
  void Accept(const std::string& name, std::shared_ptr<engine::AssetBundle> bundle, bool fullLoad);
  void Fail(const std::string& bundle, const std::string& why);
  void MainFailed(const std::string& where, const std::string& why);
  void PageFailed(const std::string& where, const std::string& why);
  // After a full load: anything short of all the listed bundles is a failure.
  void CheckComplete();
  bool HoldsResource(const std::string& name, const std::string& res) const;
  std::vector<std::string> ResourcesOf(const std::string& name) const;

  std::string webPath_;
  std::string pagePath_;
  std::map<std::string, std::shared_ptr<engine::AssetBundle>> abPageDic;
  std::vector<engine::RoutineHandle> ieList;
  bool isAnsycLoadMainPage = false;
  bool mainFailed_ = false;
  bool remote_ = false;
  // A full load asked for before the object came alive starts at its first frame.
  bool pendingFullLoad_ = false;
  std::string failure_;
  std::string failedBundle_;
  std::map<std::string, int> openCount_;
  std::vector<std::string> openOrder_;
};
