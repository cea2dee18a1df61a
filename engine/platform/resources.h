#pragma once

#include "engine/core/asset.h"
#include "engine/core/async_operation.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Runtime;

/// An asynchronous load; `asset` is set when it completes (null when the path is missing).
class ResourceRequest final : public AsyncOperation {
 public:
  std::shared_ptr<Asset> asset;
  template <class T>
  std::shared_ptr<T> Get() const {
    return std::dynamic_pointer_cast<T>(asset);
  }
};
using ResourceRequestPtr = std::shared_ptr<ResourceRequest>;

/// Somewhere besides the resources folder that holds resource files (an opened asset
/// bundle). Entries are named as files under the folder would be: "Configs/LevelConfig.json".
class ResourceSource {
 public:
  virtual ~ResourceSource() = default;
  /// The bytes of `entry`; false when the source has no such entry.
  virtual bool ReadEntry(const std::string& entry, std::string& bytes) const = 0;
  virtual bool HasEntry(const std::string& entry) const = 0;
  /// Every entry, sorted.
  virtual std::vector<std::string> Entries() const = 0;
};

/// Assets by resource path ("Configs/LevelPassTime", "Prefabs/Explosion"): text files under
/// the resources folder, templates registered by code, and any asset type with a registered
/// loader. Paths have no extension. Loaded assets are cached until ClearCache.
class Resources {
 public:
  using Loader = std::function<std::shared_ptr<Asset>(const std::string& path)>;

  /// The folder text assets are read from.
  static void SetRoot(std::string folder);
  static const std::string& Root();
  /// The file behind `path` in the resources folder with the first extension that exists,
  /// or "" when none does (always "" while the folder is switched off).
  static std::string FindFile(std::string_view path, const std::vector<std::string>& extensions);

  /// Sources are asked before the folder, in the order added; a path is served by the first
  /// that holds it. Adding or clearing one empties the cache.
  static void AddSource(std::shared_ptr<const ResourceSource> source);
  static void ClearSources();
  /// Off, the resources folder is not consulted at all (a build playing from bundles only).
  static void SetFolderEnabled(bool on);
  static bool FolderEnabled();
  /// The bytes behind `path` with the first extension any source (then the folder) holds.
  static bool ReadFile(std::string_view path, const std::vector<std::string>& extensions, std::string& bytes);
  /// Whether ReadFile would find `path`, without reading it.
  static bool Exists(std::string_view path, const std::vector<std::string>& extensions);

  /// Registers a code-built template under a path; its name is the path's last element.
  static void RegisterTemplate(const std::string& path, Template::Builder builder);
  /// Registers a ready asset under a path (configuration tables built in code, tests).
  static void RegisterAsset(const std::string& path, std::shared_ptr<Asset> asset);
  /// Registers how assets of type T are made from a path (e.g. clips from WAV files).
  template <class T>
  static void RegisterLoader(Loader loader) {
    RegisterLoaderFor(std::type_index(typeid(T)), std::move(loader));
  }
  /// Every path registered, held by a source or found on disk under `folder`, sorted.
  static std::vector<std::string> ListPaths(std::string_view folder);

  /// The asset at `path`, or null with an error log ("Failed to load resource ...").
  template <class T>
  static std::shared_ptr<T> Load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(LoadAs(path, std::type_index(typeid(T)), TypeLabel<T>()));
  }
  /// As Load, without the error log: for callers asking whether a path holds a T.
  template <class T>
  static std::shared_ptr<T> TryLoad(std::string_view path) {
    return std::dynamic_pointer_cast<T>(LoadAs(path, std::type_index(typeid(T)), TypeLabel<T>(), true));
  }
  /// Every asset of type T under `folder`, sorted by path.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    for (const std::string& p : ListPaths(folder)) {
      if (auto a = std::dynamic_pointer_cast<T>(LoadAs(p, std::type_index(typeid(T)), TypeLabel<T>(), true))) {
        out.push_back(std::move(a));
      }
    }
    return out;
  }
  /// Loads on the runtime's clock: the request completes at the end of a later frame.
  template <class T>
  static ResourceRequestPtr LoadAsync(Runtime& rt, std::string_view path) {
    return LoadAsyncAs(rt, path, std::type_index(typeid(T)), TypeLabel<T>());
  }

  static void ClearCache();
  /// Forgets registrations, sources and cache, and switches the folder back on; for tests.
  static void Reset();

 private:
  template <class T>
  static const char* TypeLabel() {
    return typeid(T).name();
  }
  static void RegisterLoaderFor(std::type_index type, Loader loader);
  static std::shared_ptr<Asset> LoadAs(std::string_view path, std::type_index type, const char* label,
                                       bool quiet = false);
  static ResourceRequestPtr LoadAsyncAs(Runtime& rt, std::string_view path, std::type_index type, const char* label);
};

}  // namespace engine
