/*
 * Turns extensionless resource paths into assets, with one process-wide registry as the shared
 * state behind the static functions. A load looks first at registered assets, then at the cache,
 * then runs the loader for the requested type or the built-in text reading. Raw bytes come from
 * the added sources before the resources folder. Asynchronous requests take the same route, run by
 * a service at the end of a later frame. The registry has no lock, so callers must not use it from
 * several threads at once.
 */
#include "engine/platform/resources.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace engine {
namespace fs = std::filesystem;

namespace {

// The cache key includes the type, so one path loaded as two types holds two separate assets.
struct Registry {
  std::string root = "resources";
  std::map<std::string, std::shared_ptr<Asset>> registered;
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Asset>> cache;
  std::map<std::type_index, Resources::Loader> loaders;
  std::vector<std::shared_ptr<const ResourceSource>> sources;
  bool folderEnabled = true;
};

// Built on first use, so code running during static initialisation elsewhere can already register
// assets.
Registry& Reg() {
  static Registry r;
  return r;
}

// Order decides: with both "A.txt" and "A.json" in the folder, "A" reads the .txt. The final ""
// lets a path that already carries its extension match as written.
const std::vector<std::string> kTextExtensions = {".txt", ".json", ".bytes", ".csv", ".tsv", ""};

// Makes "/Configs/Level/" and "Configs/Level" the same key. Doubled slashes inside the path stay,
// so "a//b" and "a/b" are cached apart.
std::string Normalise(std::string_view path) {
  std::string p(path);
  while (!p.empty() && p.front() == '/') p.erase(p.begin());
  while (!p.empty() && p.back() == '/') p.pop_back();
  return p;
}

// __cxa_demangle allocates its result with malloc, hence the free; on failure it returns null and
// the raw name is used.
std::string Demangle(const char* name) {
  int status = 0;
  char* out = abi::__cxa_demangle(name, nullptr, nullptr, &status);
  std::string result = (status == 0 && out) ? out : name;
  std::free(out);
  return result;
}

std::string LastElement(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Resource paths come from data files; keep them inside the resources folder.
bool IsSafe(const std::string& path) {
  if (path.empty()) return false;
  // Compares whole path elements, so "a/../b" is refused while "a..b" passes.
  for (const auto& part : fs::path(path)) {
    if (part == "..") return false;
  }
  // Joining an absolute path onto the root with `/` would discard the root.
  return fs::path(path).is_relative();
}

std::shared_ptr<Asset> LoadTextFile(const std::string& path) {
  std::string bytes;
  if (!Resources::ReadFile(path, kTextExtensions, bytes)) return nullptr;
  auto asset = std::make_shared<TextAsset>();
  asset->name = LastElement(path);
  asset->text = std::move(bytes);
  return asset;
}

// The source entry behind `path` with the first extension held; null when none holds it.
const ResourceSource* FindInSources(const std::string& p, const std::vector<std::string>& extensions,
                                    std::string& entry) {
  // Source order outranks extension order: a .json in the first source beats a .txt in the second.
  // The returned pointer is owned by the registry and must be used before the sources change.
  for (const auto& source : Reg().sources) {
    for (const std::string& ext : extensions) {
      if (source->HasEntry(p + ext)) {
        entry = p + ext;
        return source.get();
      }
    }
  }
  return nullptr;
}

// Completes asynchronous requests at the end of a frame after the one they were made in.
class ResourceService final : public Service {
 public:
  explicit ResourceService(Runtime& rt) : rt_(rt) {
    hook_ = rt_.AddHook(Phase::EndOfFrame, [this] { Pump(); });
  }
  // The hook captures `this`, so it must not outlive the service.
  ~ResourceService() override { rt_.RemoveHook(hook_); }

  void Queue(ResourceRequestPtr req, std::function<std::shared_ptr<Asset>()> work) {
    pending_.push_back({std::move(req), std::move(work), rt_.time().frameCount});
  }

 private:
  struct Pending {
    ResourceRequestPtr req;
    std::function<std::shared_ptr<Asset>()> work;
    std::int64_t frame;
  };
  void Pump() {
    std::vector<Pending> ready;
    // A request made at frame count 10 stays queued while the count is 10 and runs once it reads
    // 11. The stable partition keeps requests in the order they were made.
    auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                       [&](const Pending& p) { return p.frame >= rt_.time().frameCount; });
    // Due requests leave `pending_` before any work runs, since a loader or completion may call
    // Queue and grow the vector.
    std::move(split, pending_.end(), std::back_inserter(ready));
    pending_.erase(split, pending_.end());
    for (Pending& p : ready) {
      // The asset is set before Complete so that whatever reacts to completion sees it; a failed
      // load completes with null.
      p.req->asset = p.work();
      p.req->Complete();
    }
  }

  Runtime& rt_;
  Runtime::HookId hook_;
  std::vector<Pending> pending_;
};

}  // namespace

void Resources::SetRoot(std::string folder) {
  Reg().root = std::move(folder);
  // Cached assets may come from the old root. Registered ones don't depend on it and stay.
  Reg().cache.clear();
}

const std::string& Resources::Root() { return Reg().root; }

std::string Resources::FindFile(std::string_view path, const std::vector<std::string>& extensions) {
  const std::string p = Normalise(path);
  if (!IsSafe(p) || !Reg().folderEnabled) return {};
  for (const std::string& ext : extensions) {
    const fs::path candidate = fs::path(Reg().root) / (p + ext);
    std::error_code ec;
    // The error_code overload reports an inaccessible candidate as false instead of throwing.
    if (fs::is_regular_file(candidate, ec)) return candidate.string();
  }
  return {};
}

void Resources::AddSource(std::shared_ptr<const ResourceSource> source) {
  if (!source) return;
  Reg().sources.push_back(std::move(source));
  Reg().cache.clear();
}

void Resources::ClearSources() {
  Reg().sources.clear();
  Reg().cache.clear();
}

void Resources::SetFolderEnabled(bool on) {
  Reg().folderEnabled = on;
  Reg().cache.clear();
}

bool Resources::FolderEnabled() { return Reg().folderEnabled; }

bool Resources::ReadFile(std::string_view path, const std::vector<std::string>& extensions, std::string& bytes) {
  const std::string p = Normalise(path);
  if (!IsSafe(p)) return false;
  std::string entry;
  // The first source holding the entry settles the result: if its read fails, the folder is not
  // tried.
  if (const ResourceSource* source = FindInSources(p, extensions, entry)) return source->ReadEntry(entry, bytes);
  const std::string file = FindFile(p, extensions);
  if (file.empty()) return false;
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  // An empty file sets the fail bit on `ss`, not on `in`, so it counts as a successful read of
  // zero bytes.
  ss << in.rdbuf();
  bytes = ss.str();
  return !in.bad();
}

bool Resources::Exists(std::string_view path, const std::vector<std::string>& extensions) {
  const std::string p = Normalise(path);
  if (!IsSafe(p)) return false;
  std::string entry;
  return FindInSources(p, extensions, entry) || !FindFile(p, extensions).empty();
}

void Resources::RegisterTemplate(const std::string& path, Template::Builder builder) {
  const std::string p = Normalise(path);
  Reg().registered[p] = std::make_shared<Template>(LastElement(p), std::move(builder));
}

void Resources::RegisterAsset(const std::string& path, std::shared_ptr<Asset> asset) {
  const std::string p = Normalise(path);
  if (asset && asset->name.empty()) asset->name = LastElement(p);
  // Replaces any earlier registration. The cache needs no clearing, because LoadAs checks for a
  // matching registration first.
  Reg().registered[p] = std::move(asset);
}

void Resources::RegisterLoaderFor(std::type_index type, Loader loader) { Reg().loaders[type] = std::move(loader); }

std::vector<std::string> Resources::ListPaths(std::string_view folder) {
  Registry& r = Reg();
  const std::string f = Normalise(folder);
  // The set sorts the paths and merges duplicates: "A.txt" and "A.json" are listed once, as "A".
  std::set<std::string> out;
  // The trailing slash keeps "Configs" from matching "ConfigsOld/x"; an empty folder matches
  // everything.
  const std::string prefix = f.empty() ? "" : f + "/";
  for (const auto& [path, asset] : r.registered) {
    if (path.rfind(prefix, 0) == 0) out.insert(path);
  }
  for (const auto& source : r.sources) {
    for (const std::string& entry : source->Entries()) {
      if (entry.rfind(prefix, 0) == 0) out.insert(fs::path(entry).replace_extension().generic_string());
    }
  }
  // IsSafe refuses an empty path, but here it means the whole root.
  if ((IsSafe(f) || f.empty()) && r.folderEnabled) {
    const fs::path dir = fs::path(Reg().root) / f;
    std::error_code ec;
    if (fs::is_directory(dir, ec)) {
      for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
           it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        fs::path rel = fs::relative(it->path(), Reg().root, ec);
        rel.replace_extension();
        out.insert(rel.generic_string());
      }
    }
  }
  return {out.begin(), out.end()};
}

std::shared_ptr<Asset> Resources::LoadAs(std::string_view rawPath, std::type_index type, const char* label,
                                         bool quiet) {
  Registry& r = Reg();
  const std::string path = Normalise(rawPath);
  auto reg = r.registered.find(path);
  if (reg != r.registered.end() && reg->second) {
    const Asset& a = *reg->second;
    // typeid on the reference gives the dynamic type. The match is exact, except that asking for
    // Asset accepts any registered type.
    if (std::type_index(typeid(a)) == type || type == std::type_index(typeid(Asset))) return reg->second;
  }
  const auto key = std::make_pair(path, type);
  if (auto c = r.cache.find(key); c != r.cache.end()) return c->second;

  std::shared_ptr<Asset> asset;
  // A loader registered for TextAsset takes the place of the built-in reading.
  if (auto l = r.loaders.find(type); l != r.loaders.end()) {
    if (IsSafe(path)) asset = l->second(path);
  } else if (type == std::type_index(typeid(TextAsset))) {
    asset = LoadTextFile(path);
  }
  // Failures are not cached, so the next call looks again.
  if (!asset) {
    if (!quiet) Log::Errorf("Failed to load resource \"{}\" as {}", path, Demangle(label));
    return nullptr;
  }
  if (asset->name.empty()) asset->name = LastElement(path);
  r.cache[key] = asset;
  return asset;
}

ResourceRequestPtr Resources::LoadAsyncAs(Runtime& rt, std::string_view path, std::type_index type,
                                          const char* label) {
  auto req = std::make_shared<ResourceRequest>();
  // The work runs in a later frame, when the caller's string_view may no longer be valid, so it
  // captures a copy.
  std::string p(path);
  rt.GetService<ResourceService>().Queue(req, [p, type, label] { return LoadAs(p, type, label); });
  return req;
}

void Resources::ClearCache() { Reg().cache.clear(); }

// The root folder is kept.
void Resources::Reset() {
  Registry& r = Reg();
  r.registered.clear();
  r.cache.clear();
  r.loaders.clear();
  r.sources.clear();
  r.folderEnabled = true;
}

}  // namespace engine
