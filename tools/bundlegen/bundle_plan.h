#pragma once

#include <map>
#include <string>
#include <vector>

namespace bundlegen {

/// One bundle of a build: the resource folders it takes and the bundles it needs loaded first.
struct BundleSpec {
  std::string name;
  std::vector<std::string> folders;  ///< "Configs/"; a file goes to the first bundle whose folder it is under
  std::vector<std::string> dependencies;
};

/// The main bundle's name for the only platform the game ships bundles for, and the entry
/// inside it that holds the manifest.
inline constexpr const char* kMainBundle = "Android";
inline constexpr const char* kManifestEntry = "AssetBundleManifest";
/// The archive of what the start-up screen itself shows (its text tables): built into the
/// player, always read from the local folder, not one of the manifest's bundles.
inline constexpr const char* kPlayerArchive = "player";
inline constexpr const char* kPlayerFolder = "Texts/";

/// The game's bundles, in load order. Files under no listed folder land in the first one.
const std::vector<BundleSpec>& GameBundles();

/// Every file under `root` (path relative to it → bytes), hidden files (build stamps) left
/// out; false with `error` when the folder cannot be read.
bool ReadTree(const std::string& root, std::map<std::string, std::string>& files, std::string& error);

/// Packs the files of `resourcesRoot` into `outDir`: one archive per bundle of `bundles`,
/// the player archive, and the main bundle holding the manifest with every bundle's
/// dependencies and SHA-256. The same input gives the same bytes. False with `error`.
bool BuildBundles(const std::string& resourcesRoot, const std::string& outDir, const std::vector<BundleSpec>& bundles,
                  std::string& error);

}  // namespace bundlegen
