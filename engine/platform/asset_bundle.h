#pragma once

#include "engine/platform/resources.h"

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

/// A packed resource archive: an SQLite archive (the "sqlar" table that `sqlite3 -A` lists
/// and extracts), each entry a resource file named by its path under the resources folder.
/// A bundle is outside input: opening reads and checks every entry up front (names that
/// stay inside the folder, sizes, compressed data that inflates to its stated size), so a
/// bundle either opens whole or not at all. Once open it serves its entries to Resources.
class AssetBundle final : public ResourceSource {
 public:
  /// Archives past this are refused before they are read: no bundle of ours comes near it.
  static constexpr std::size_t kMaxBytes = std::size_t{256} << 20;

  /// The bundle in `bytes` under `name`; null with `error` saying what is wrong.
  static std::shared_ptr<AssetBundle> FromBytes(std::string name, std::string_view bytes, std::string& error);
  /// Reads `file` and opens it; null with `error` when it is missing, too large or not a bundle.
  static std::shared_ptr<AssetBundle> OpenFile(const std::string& file, std::string name, std::string& error);
  /// The whole file, or false with `error`.
  static bool ReadWholeFile(const std::string& file, std::string& bytes, std::string& error);

  const std::string& name() const { return name_; }
  std::size_t size() const { return entries_.size(); }

  bool ReadEntry(const std::string& entry, std::string& bytes) const override;
  bool HasEntry(const std::string& entry) const override;
  std::vector<std::string> Entries() const override;

 private:
  std::string name_;
  std::map<std::string, std::string> entries_;
};

/// Writes `entries` (path → bytes) as an SQLite archive at `file`, replacing it. The output
/// depends only on the entries: fixed times and modes, entries in path order, data
/// compressed (as `sqlite3 -A` does) only where that makes it smaller. False with `error`.
bool WriteAssetBundle(const std::string& file, const std::map<std::string, std::string>& entries,
                      std::string& error);

/// Whether `entry` may name a file of a bundle: relative, no "..", no empty or "." parts,
/// no backslash or control characters. Anything else could leave the folder it lands in.
bool IsSafeBundleEntry(std::string_view entry);

/// The lower-case hex SHA-256 of `bytes`.
std::string Sha256Hex(std::string_view bytes);

/// The manifest the main bundle holds as its entry "AssetBundleManifest": every bundle
/// name in load order, each with its dependencies and the SHA-256 of its file.
class AssetBundleManifest {
 public:
  struct Bundle {
    std::string name;
    std::vector<std::string> dependencies;
    std::string sha256;
    std::size_t bytes = 0;
  };

  /// Null with `error` on bad JSON, a bad or repeated bundle name, a dependency on a bundle
  /// the manifest does not list (or on itself, directly or not), or a malformed hash.
  static std::shared_ptr<AssetBundleManifest> Parse(std::string_view json, std::string& error);
  std::string ToJson() const;

  /// Every bundle name, in manifest order.
  std::vector<std::string> GetAllAssetBundles() const;
  /// The bundles `name` needs, dependencies of dependencies first, each once; empty for an
  /// unknown name.
  std::vector<std::string> GetAllDependencies(const std::string& name) const;
  /// The listed bundle, or null.
  const Bundle* Find(const std::string& name) const;

  std::vector<Bundle> bundles;
};

/// A bundle name: letters, digits, '_', '-', '.', at most 64, not "." or "..".
bool IsSafeBundleName(std::string_view name);

}  // namespace engine
