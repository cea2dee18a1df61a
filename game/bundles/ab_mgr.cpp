/*
 * Opens asset bundles from the local folder or a server, checks them against the manifest and
 * registers them with engine::Resources. The main bundle comes first, because it carries the
 * manifest that lists the other bundles with their dependencies and hashes. A full load then walks
 * the whole list, while a page load opens one bundle after its dependencies; both meet in Accept
 * and share abPageDic. There a missing key means not requested, a null value means a fetch is
 * under way, and a pointer means open. Routines wait by polling this shared state each frame, so a
 * failure has to change it too.
 */
#include "game/bundles/ab_mgr.h"

#include "engine/core/log.h"
#include "game/sdk/kx_http_request.h"

#include <fmt/format.h>

#include <algorithm>
#include <filesystem>
#include <utility>

namespace {

// Shared by all managers and copied into each one's paths by the constructor, so a changed setting
// reaches only managers built afterwards.
struct Settings {
  std::string server;
  std::string streamingAssets = "StreamingAssets";
  int downloads = 0;
};

// Built on first call, so the settings can be written before any manager exists.
Settings& S() {
  static Settings s;
  return s;
}

// rfind from position 0 can only match at the start, which makes it a prefix test. It is
// case-sensitive; "StreamingAssets" fails it and is read as a folder.
bool IsHttp(const std::string& base) { return base.rfind("http://", 0) == 0 || base.rfind("https://", 0) == 0; }

// Drops the last extension only and uses forward slashes: "ui/panel.prefab" gives "ui/panel",
// "a/b.tar.gz" gives "a/b.tar".
std::string WithoutExtension(const std::string& entry) {
  return std::filesystem::path(entry).replace_extension().generic_string();
}

// A bundle download is far larger than a service's answer, and may take a while on a
// phone's connection; the frame loop never waits for it either way.
KxHttpRequest::Limits DownloadLimits() {
  KxHttpRequest::Limits limits;
  limits.connectTimeoutMs = 5000;
  limits.totalTimeoutMs = 120000;
  // A body may be as large as the largest bundle allowed, so the request layer does not cut off
  // one that could still be opened.
  limits.maxBodyBytes = engine::AssetBundle::kMaxBytes;
  return limits;
}

}  // namespace

ABMgr* ABMgr::instance = nullptr;

// The first manager built takes the instance slot at once; Awake later takes it without asking, so
// the last one awakened holds it.
ABMgr::ABMgr() {
  if (!instance) instance = this;
  pagePath_ = S().streamingAssets;
  std::string server = S().server;
  while (!server.empty() && server.back() == '/') server.pop_back();
  webPath_ = server.empty() ? std::string() : server + kRemotePath;
}

ABMgr::~ABMgr() {
  // Another manager may have taken the slot since; destroying this one must not clear that.
  if (instance == this) instance = nullptr;
}

void ABMgr::Awake() { instance = this; }

void ABMgr::Update() {
  // Only bundles counted by a full load are in abPageList, so page loads alone do not finish it.
  // The test is for equality, so each bundle must be listed once.
  if (abPageList.size() == kExpectedBundles) isDone = true;
}

void ABMgr::SetServerSetting(std::string url) { S().server = std::move(url); }
void ABMgr::SetStreamingAssetsSetting(std::string folder) { S().streamingAssets = std::move(folder); }
int ABMgr::DownloadsInFlight() { return S().downloads; }

void ABMgr::ResetStaticState() {
  S() = Settings{};
  instance = nullptr;
}

// The callback is neither kept nor called, so nothing may wait for it.
void ABMgr::init(std::function<void()> /*callback*/) { engine::Log::Info("不是web，直接return"); }

void ABMgr::Start() {
  if (!pendingFullLoad_) return;
  pendingFullLoad_ = false;
  StartFullLoad(remote_);
}

// On an inactive component the request is only noted, and Start runs it with the same source.
// remote_ is kept for RetryFullLoad as well.
void ABMgr::StartFullLoad(bool remote) {
  remote_ = remote;
  if (!isActiveAndEnabled()) {
    pendingFullLoad_ = true;
    return;
  }
  StartCoroutine(remote ? loadMainPack({}) : loadMainPackLocal({}));
}

void ABMgr::RetryFullLoad() {
  // Must come before the new load: Fail keeps the first reason it gets, so an old one would hide
  // the new. Bundles already open stay open and are counted without reopening.
  ClearFailure();
  StartFullLoad(remote_);
}

void ABMgr::ClearFailure() {
  failure_.clear();
  failedBundle_.clear();
  mainFailed_ = false;
  // Without a main bundle the flag has to drop along with mainFailed_. Otherwise PageRoutine would
  // skip starting the load and wait for a result that nobody is producing.
  if (!mainPage) isAnsycLoadMainPage = false;
}

// Null covers both "not requested" and "still being fetched"; callers that must tell them apart
// look at abPageDic.count.
std::shared_ptr<engine::AssetBundle> ABMgr::Page(const std::string& name) const {
  const auto it = abPageDic.find(name);
  return it == abPageDic.end() ? nullptr : it->second;
}

int ABMgr::OpenCount(const std::string& name) const {
  const auto it = openCount_.find(name);
  return it == openCount_.end() ? 0 : it->second;
}

// The first failure wins, since later ones are often only its consequences. An empty failure_
// means none so far, so `why` should not be empty.
void ABMgr::Fail(const std::string& bundle, const std::string& why) {
  if (!failure_.empty()) return;
  failure_ = why;
  failedBundle_ = bundle;
}

void ABMgr::MainFailed(const std::string& where, const std::string& why) {
  // Releases page routines waiting for the main bundle. failure_ is left alone here; the full
  // loads call Fail themselves.
  mainFailed_ = true;
  engine::Log::Error("主AB包加载失败！");
  engine::Log::Warningf("main bundle {}: {}", where, why);
}

void ABMgr::PageFailed(const std::string& where, const std::string& why) {
  engine::Log::Error("加载AB包失败: " + where);
  engine::Log::Warningf("bundle {}: {}", where, why);
}

// Needs abManifest, so the main bundle must have been accepted before. The hash is compared before
// the bytes are parsed, and on each failure the result is null with the reason in `error`.
std::shared_ptr<engine::AssetBundle> ABMgr::Verify(const std::string& name, const std::string& bytes,
                                                   std::string& error) {
  if (!engine::IsSafeBundleName(name)) {
    error = "not a bundle name";
    return nullptr;
  }
  const engine::AssetBundleManifest::Bundle* listed = abManifest ? abManifest->Find(name) : nullptr;
  if (!listed) {
    error = abManifest ? "the manifest does not list it" : "the manifest is not loaded";
    return nullptr;
  }
  if (engine::Sha256Hex(bytes) != listed->sha256) {
    error = fmt::format("its SHA-256 does not match the manifest ({} bytes, {} listed)", bytes.size(), listed->bytes);
    return nullptr;
  }
  return engine::AssetBundle::FromBytes(name, bytes, error);
}

std::shared_ptr<engine::AssetBundle> ABMgr::OpenLocal(const std::string& name, std::string& error) {
  if (!engine::IsSafeBundleName(name)) {
    error = "not a bundle name";
    return nullptr;
  }
  std::string bytes;
  if (!engine::AssetBundle::ReadWholeFile(pagePath_ + "/" + name, bytes, error)) return nullptr;
  // The main bundle cannot be checked against the manifest, because the manifest is still inside
  // it.
  if (name == MainABPageName) return engine::AssetBundle::FromBytes(name, bytes, error);
  return Verify(name, bytes, error);
}

// Takes a non-null bundle; callers test that first. Members change only after the manifest has
// parsed, so a failed attempt leaves the manager as it was and can be repeated.
bool ABMgr::AcceptMain(std::shared_ptr<engine::AssetBundle> bundle, std::string& error) {
  std::string json;
  if (!bundle->ReadEntry(kManifestName, json)) {
    error = std::string("no ") + kManifestName + " in it";
    return false;
  }
  auto manifest = engine::AssetBundleManifest::Parse(json, error);
  if (!manifest) {
    error = std::string(kManifestName) + ": " + error;
    return false;
  }
  mainPage = std::move(bundle);
  abManifest = std::move(manifest);
  ++openCount_[MainABPageName];
  openOrder_.push_back(MainABPageName);
  return true;
}

// Replaces the null placeholder, if there was one, which is what ends the wait of routines polling
// Page(name). fullLoad decides whether the bundle counts towards isDone at once; a later full load
// adds those opened by page loads.
void ABMgr::Accept(const std::string& name, std::shared_ptr<engine::AssetBundle> bundle, bool fullLoad) {
  abPageDic[name] = bundle;
  ++openCount_[name];
  openOrder_.push_back(name);
  engine::Resources::AddSource(bundle);
  if (fullLoad) abPageList.push_back(std::move(bundle));
}

// Names the first listed bundle that is not open; only when all are open is their number compared.
// A manifest of another length would keep Update from ever setting isDone, so that is reported as
// a failure.
void ABMgr::CheckComplete() {
  for (const std::string& name : allstr) {
    if (!Page(name)) {
      Fail(name, "the bundle did not load");
      return;
    }
  }
  if (allstr.size() != kExpectedBundles) {
    const std::string why = fmt::format("the manifest lists {} bundles; this build needs {}", allstr.size(),
                                        kExpectedBundles);
    engine::Log::Error("bundles: " + why);
    Fail(MainABPageName, why);
  }
}

// Runs through without suspending, so all files are read in one go. One bad bundle does not stop
// the rest. The callback runs even then, but not when the main bundle fails.
engine::Routine ABMgr::loadMainPackLocal(std::function<void()> callback) {
  const std::string path = pagePath_ + "/" + MainABPageName;
  engine::Log::Info("uri:" + path);
  if (!mainPage) {
    std::string error;
    auto main = OpenLocal(MainABPageName, error);
    if (!main || !AcceptMain(std::move(main), error)) {
      MainFailed(path, error);
      Fail(MainABPageName, error);
      co_return;
    }
  }
  allstr = abManifest->GetAllAssetBundles();
  for (const std::string& name : allstr) {
    const std::string full = pagePath_ + "/" + name;
    if (const auto opened = Page(name)) {
      // Opened earlier by a page load: it counts towards this load without opening again.
      if (std::find(abPageList.begin(), abPageList.end(), opened) == abPageList.end()) abPageList.push_back(opened);
      continue;
    }
    // Page was null, so an existing key means an asynchronous load is fetching it; opening it here
    // too would register it twice.
    if (abPageDic.count(name)) continue;
    std::string error;
    if (auto bundle = OpenLocal(name, error)) {
      Accept(name, std::move(bundle), true);
    } else {
      PageFailed(full, error);
      Fail(name, error);
    }
  }
  if (callback) callback();
  CheckComplete();
}

// Fetches one bundle at a time, each after the previous has ended. The callback is not used on
// this path.
engine::Routine ABMgr::loadMainPack(std::function<void()> /*callback*/) {
  const std::string url = webPath_ + "/" + MainABPageName;
  engine::Log::Info("uri:" + url);
  if (webPath_.empty()) {
    MainFailed(url, "no bundle server is set");
    Fail(MainABPageName, "no bundle server is set");
    co_return;
  }
  std::shared_ptr<Fetch> fetch;
  std::string error;
  if (!mainPage) {
    fetch = StartFetch(webPath_, MainABPageName);
    // The raw pointer stays valid because `fetch` lives in the coroutine frame until the wait is
    // over.
    co_await engine::WaitUntil([f = fetch.get()] { return f->done; });
    engine::Log::Infof("main bundle download done: {} ({} bytes)", fetch->ok, fetch->bytes.size());
    error = fetch->error;
    auto main = fetch->ok ? engine::AssetBundle::FromBytes(MainABPageName, fetch->bytes, error) : nullptr;
    if (!main || !AcceptMain(std::move(main), error)) {
      MainFailed(url, error);
      Fail(MainABPageName, error);
      co_return;
    }
    engine::Log::Info(mainPage->name());
  }
  allstr = abManifest->GetAllAssetBundles();
  for (std::size_t i = 0; i < allstr.size(); ++i) {
    if (const auto opened = Page(allstr[i])) {
      if (std::find(abPageList.begin(), abPageList.end(), opened) == abPageList.end()) abPageList.push_back(opened);
      continue;
    }
    if (abPageDic.count(allstr[i])) continue;
    fetch = StartFetch(webPath_, allstr[i]);
    co_await engine::WaitUntil([f = fetch.get()] { return f->done; });
    // Also clears the text left by the previous bundle; Verify overwrites it if the download
    // succeeded but the check fails.
    error = fetch->error;
    auto bundle = fetch->ok ? Verify(allstr[i], fetch->bytes, error) : nullptr;
    if (!bundle) {
      PageFailed(webPath_ + "/" + allstr[i], error);
      Fail(allstr[i], error);
      continue;
    }
    engine::Log::Info(allstr[i] + "--" + webPath_);
    Accept(allstr[i], std::move(bundle), true);
  }
  CheckComplete();
}

// Opens everything before returning. Callers see success through Page(name), as failures are only
// logged and do not reach failure_.
void ABMgr::LoadABPage(const std::string& name) {
  if (!mainPage) {
    const std::string path = pagePath_ + "/" + MainABPageName;
    std::string error;
    auto main = OpenLocal(MainABPageName, error);
    if (!main || !AcceptMain(std::move(main), error)) {
      MainFailed(path, error);
      return;
    }
    engine::Log::Info(mainPage->name());
  }
  const std::string full = pagePath_ + "/" + name;
  if (!abManifest->Find(name)) {
    if (!abPageDic.count(name)) PageFailed(full, "the manifest does not list it");
    return;
  }
  for (const std::string& dep : abManifest->GetAllDependencies(name)) {
    // Skips dependencies that are open and those still being fetched. With "a" still null, it is
    // passed over here, and the check below then refuses to open `name`.
    if (abPageDic.count(dep)) continue;
    std::string error;
    if (auto bundle = OpenLocal(dep, error)) {
      Accept(dep, std::move(bundle), false);
    } else {
      PageFailed(pagePath_ + "/" + dep, error);
    }
  }
  if (abPageDic.count(name)) return;
  // Its content may name what the missing bundle holds: better nothing than half of it.
  for (const std::string& dep : abManifest->GetAllDependencies(name)) {
    if (!Page(dep)) {
      PageFailed(full, "a bundle it needs (" + dep + ") is not loaded");
      return;
    }
  }
  std::string error;
  if (auto bundle = OpenLocal(name, error)) {
    Accept(name, std::move(bundle), false);
  } else {
    PageFailed(full, error);
  }
}

// The returned Fetch is shared with the HTTP callbacks, so they can still write to it if the
// waiting routine is gone.
std::shared_ptr<ABMgr::Fetch> ABMgr::StartFetch(const std::string& base, const std::string& name) {
  auto fetch = std::make_shared<Fetch>();
  const std::string where = base + "/" + name;
  if (IsHttp(base)) {
    ++S().downloads;
    KxHttpRequest::GetRequest(where,
                              HttpRequestCallBack(
                                  [fetch](const std::string& body) {
                                    --S().downloads;
                                    fetch->ok = true;
                                    fetch->bytes = body;
                                    // Set last: waiting routines look only at `done` and then read
                                    // the other fields.
                                    fetch->done = true;
                                  },
                                  [fetch](const std::string& error) {
                                    --S().downloads;
                                    fetch->error = error;
                                    fetch->done = true;
                                  }),
                              DownloadLimits());
  } else {
    // Read now; the routine waiting on it resumes on a later frame, as after a download.
    fetch->ok = engine::AssetBundle::ReadWholeFile(where, fetch->bytes, fetch->error);
    fetch->done = true;
  }
  return fetch;
}

void ABMgr::LoadABFromFileAsync(const std::string& base, const std::string& name, bool isMain) {
  StartCoroutine(AsyncOpenRoutine(base, name, isMain));
}

// The strings are taken by value because the routine outlives the call; references to the caller's
// strings could dangle after the first suspension.
engine::Routine ABMgr::AsyncOpenRoutine(std::string base, std::string name, bool isMain) {
  // The placeholder goes in before the fetch starts, so a second request for the same name waits
  // instead of fetching again. For the main bundle isAnsycLoadMainPage does this job.
  if (!isMain) abPageDic[name] = nullptr;
  const std::shared_ptr<Fetch> fetch = StartFetch(base, name);
  co_await engine::WaitUntil([f = fetch.get()] { return f->done; });
  const std::string where = base + "/" + name;
  std::string error = fetch->error;
  if (isMain) {
    auto main = fetch->ok ? engine::AssetBundle::FromBytes(name, fetch->bytes, error) : nullptr;
    if (!main || !AcceptMain(std::move(main), error)) MainFailed(where, error);
    co_return;
  }
  auto bundle = fetch->ok ? Verify(name, fetch->bytes, error) : nullptr;
  if (!bundle) {
    // Not present any more, so a later request may try again.
    abPageDic.erase(name);
    PageFailed(where, error);
    co_return;
  }
  Accept(name, std::move(bundle), false);
}

void ABMgr::LoadABPageAsync(const std::string& name, std::function<void()> callback) {
  ieList.push_back(StartCoroutine(PageRoutine(name, std::move(callback))));
}

// Every local that lives across a co_await sits at the routine's top level: g++ 12
// mishandles ones declared in blocks that a suspension crosses.
engine::Routine ABMgr::PageRoutine(std::string name, std::function<void()> callback) {
  if (!mainPage && !isAnsycLoadMainPage) {
    isAnsycLoadMainPage = true;
    // A failure left from an earlier attempt would satisfy the wait below at once, before the new
    // load had an answer.
    mainFailed_ = false;
    LoadABFromFileAsync(pagePath_, MainABPageName, true);
  }
  // The dependencies are the manifest's to tell, so the main bundle comes first.
  co_await engine::WaitUntil([this] { return mainPage || mainFailed_; });
  const std::string full = pagePath_ + "/" + name;
  // False as well when the main bundle failed. The dependency list then stays empty, both later
  // waits are met at once, and the routine goes straight to the callback.
  const bool listed = mainPage && abManifest->Find(name);
  if (mainPage && !listed) PageFailed(full, "the manifest does not list it");
  std::vector<std::string> deps;
  if (listed) deps = abManifest->GetAllDependencies(name);
  for (const std::string& dep : deps) {
    if (!abPageDic.count(dep)) LoadABFromFileAsync(pagePath_, dep, false);
  }
  // Each dependency must be settled, not necessarily open. With "a" open and "b" null it waits; if
  // "b" fails, its key is erased, the wait ends and "b" is found missing below.
  co_await engine::WaitUntil([this, &deps] {
    return std::all_of(deps.begin(), deps.end(), [this](const std::string& d) { return Page(d) || !Requested(d); });
  });
  std::string missing;
  for (const std::string& dep : deps) {
    if (!Page(dep)) {
      missing = dep;
      break;
    }
  }
  if (!missing.empty()) PageFailed(full, "a bundle it needs (" + missing + ") is not loaded");
  const bool loadSelf = listed && missing.empty();
  // If another request is already fetching this bundle, only the wait below is needed.
  if (loadSelf && !abPageDic.count(name)) LoadABFromFileAsync(pagePath_, name, false);
  co_await engine::WaitUntil([this, &name, loadSelf] { return !loadSelf || Page(name) || !Requested(name); });
  // Runs after failure too, so the caller has to check Page(name) itself.
  if (callback) callback();
}

// `res` is compared whole, with its folders but without extension. A bundle that is not open gives
// false silently; an open one lacking the resource is logged as an error.
bool ABMgr::HoldsResource(const std::string& name, const std::string& res) const {
  const auto bundle = Page(name);
  if (!bundle) return false;
  for (const std::string& entry : bundle->Entries()) {
    if (WithoutExtension(entry) == res) return true;
  }
  engine::Log::Errorf("bundle {} holds no resource \"{}\"", name, res);
  return false;
}

// Entries differing only in extension give the same name twice: "ui/a.png" and "ui/a.prefab" both
// yield "ui/a". The list is empty when the bundle is not open.
std::vector<std::string> ABMgr::ResourcesOf(const std::string& name) const {
  std::vector<std::string> out;
  if (const auto bundle = Page(name)) {
    for (const std::string& entry : bundle->Entries()) out.push_back(WithoutExtension(entry));
  }
  return out;
}
