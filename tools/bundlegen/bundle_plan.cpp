/*
 * Packs a resources folder into the game's asset bundles. The tree is read into memory, each file
 * is assigned to one bundle or to the player archive, the bundles are written and hashed, and a
 * manifest with their names, dependencies, hashes and sizes goes last into the main bundle.
 * Failures come back as false with a message in error, and whatever was already written stays on
 * disk.
 */
#include "tools/bundlegen/bundle_plan.h"

#include "engine/platform/asset_bundle.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace bundlegen {
namespace fs = std::filesystem;

// Order matters: BuildBundles takes the first spec with a matching folder, and the first spec of
// all for files that no folder claims, so moving configs would move those strays.
const std::vector<BundleSpec>& GameBundles() {
  // The tables every scene reads, the sounds, the services' configuration, and the level
  // and track documents, which place sounds and read the tables.
  static const std::vector<BundleSpec> bundles = {
      {"configs", {"Configs/"}, {}},
      {"audio", {"Audio/"}, {}},
      {"sdk", {"KxConfig/"}, {}},
      {"levels", {"Prefabs/"}, {"configs", "audio"}},
  };
  return bundles;
}

// Adds to files without clearing it, keyed by path relative to root. After a failure the entries
// read so far remain.
bool ReadTree(const std::string& root, std::map<std::string, std::string>& files, std::string& error) {
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    error = root + ": no such folder";
    return false;
  }
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const std::string leaf = it->path().filename().string();
    if (!leaf.empty() && leaf.front() == '.') {
      // Skipping the entry alone would still descend into a hidden folder and pick up its
      // contents.
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file()) continue;
    // Forward slashes on every platform, since the folder prefixes such as "Audio/" are compared
    // as text.
    const std::string rel = fs::relative(it->path(), root, ec).generic_string();
    std::string bytes;
    if (!engine::AssetBundle::ReadWholeFile(it->path().string(), bytes, error)) {
      error = it->path().string() + ": " + error;
      return false;
    }
    files[rel] = std::move(bytes);
  }
  if (ec) {
    error = root + ": " + ec.message();
    return false;
  }
  return true;
}

namespace {

// True only for a match at position 0. The folder's closing slash matters: "Audio/" does not claim
// "AudioOld/a.wav".
bool Under(const std::string& path, const std::string& folder) { return path.rfind(folder, 0) == 0; }

bool ReadBack(const std::string& file, std::string& bytes, std::string& error) {
  if (engine::AssetBundle::ReadWholeFile(file, bytes, error)) return true;
  error = file + ": " + error;
  return false;
}

}  // namespace

bool BuildBundles(const std::string& resourcesRoot, const std::string& outDir, const std::vector<BundleSpec>& bundles,
                  std::string& error) {
  if (bundles.empty()) {
    error = "no bundles to build";
    return false;
  }
  std::map<std::string, std::string> files;
  if (!ReadTree(resourcesRoot, files, error)) return false;
  std::map<std::string, std::map<std::string, std::string>> contents;
  std::map<std::string, std::string> player;
  for (auto& [path, bytes] : files) {
    // Player files are taken out before the bundles are matched, so they cannot fall through to
    // the default bundle.
    if (Under(path, kPlayerFolder)) {
      player[path] = std::move(bytes);
      continue;
    }
    const BundleSpec* home = &bundles.front();
    for (const BundleSpec& b : bundles) {
      if (std::any_of(b.folders.begin(), b.folders.end(), [&](const std::string& f) { return Under(path, f); })) {
        home = &b;
        break;
      }
    }
    contents[home->name][path] = std::move(bytes);
  }
  std::error_code ec;
  fs::create_directories(outDir, ec);
  if (ec) {
    error = outDir + ": " + ec.message();
    return false;
  }
  engine::AssetBundleManifest manifest;
  // Walks the plan rather than the contents, so a bundle that received no files is still written
  // and listed.
  for (const BundleSpec& b : bundles) {
    const std::string file = (fs::path(outDir) / b.name).string();
    if (!engine::WriteAssetBundle(file, contents[b.name], error)) return false;
    std::string bytes;
    // Hash and size are taken from the file as it stands on disk, so the manifest describes the
    // written archive and not the input.
    if (!ReadBack(file, bytes, error)) return false;
    manifest.bundles.push_back({b.name, b.dependencies, engine::Sha256Hex(bytes), bytes.size()});
  }
  // The player archive gets no manifest entry.
  if (!engine::WriteAssetBundle((fs::path(outDir) / kPlayerArchive).string(), player, error)) return false;
  // The manifest goes through its own reader, so a plan with a cycle or an unknown
  // dependency stops the build rather than the game.
  const std::string json = manifest.ToJson();
  if (!engine::AssetBundleManifest::Parse(json, error)) {
    error = "the bundle plan is not a valid manifest: " + error;
    return false;
  }
  // Written last, so an invalid plan or a failed bundle never gets a new main bundle.
  return engine::WriteAssetBundle((fs::path(outDir) / kMainBundle).string(), {{kManifestEntry, json}}, error);
}

}  // namespace bundlegen
