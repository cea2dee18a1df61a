// The asset bundle reader and the manifest reader over input from anywhere: a bundle comes
// from the file server or a player's folder. The first byte picks what the rest is:
//
//   'M'   a manifest ("AssetBundleManifest" text)
//   'E'   entries for a bundle our writer makes, "path<TAB>data" per line ("%XX" any byte),
//         which is then damaged: the line "@offset:bytes" overwrites the file there
//   else  the whole input is the bundle file itself
//
// Whatever opens must be whole and safe: every entry a path inside the bundle that reads
// back, every manifest loadable in order (dependencies listed, first, once, never the bundle
// itself) and the same after writing it out again.

#include "engine/platform/asset_bundle.h"
#include "fuzz/fuzz_support.h"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>

namespace {

std::string Decode(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '%' && i + 2 < s.size()) {
      const std::string hex(s.substr(i + 1, 2));
      char* end = nullptr;
      const long v = std::strtol(hex.c_str(), &end, 16);
      if (end == hex.c_str() + 2) {
        out += static_cast<char>(v);
        i += 2;
        continue;
      }
    }
    out += s[i];
  }
  return out;
}

void CheckBundle(const std::string& bytes) {
  std::string error;
  const auto bundle = engine::AssetBundle::FromBytes("fuzzed", bytes, error);
  if (!bundle) {
    FUZZ_CHECK(!error.empty(), "a refused bundle says why");
    return;
  }
  for (const std::string& entry : bundle->Entries()) {
    FUZZ_CHECK(engine::IsSafeBundleEntry(entry), "entry " + fuzz::Shown(entry) + " would leave the bundle");
    std::string data;
    FUZZ_CHECK(bundle->ReadEntry(entry, data), "a listed entry reads");
    FUZZ_CHECK(bundle->HasEntry(entry), "a listed entry is held");
  }
}

void CheckManifest(const std::string& json) {
  std::string error;
  const auto manifest = engine::AssetBundleManifest::Parse(json, error);
  if (!manifest) {
    FUZZ_CHECK(!error.empty(), "a refused manifest says why");
    return;
  }
  const std::vector<std::string> names = manifest->GetAllAssetBundles();
  const std::set<std::string> known(names.begin(), names.end());
  FUZZ_CHECK(known.size() == names.size(), "bundle names are unique");
  for (const std::string& name : names) {
    FUZZ_CHECK(engine::IsSafeBundleName(name), "bundle name " + fuzz::Shown(name));
    const std::vector<std::string> deps = manifest->GetAllDependencies(name);
    std::set<std::string> seen;
    for (const std::string& d : deps) {
      FUZZ_CHECK(known.count(d), "dependency " + fuzz::Shown(d) + " is listed");
      FUZZ_CHECK(d != name, "a bundle never needs itself");
      FUZZ_CHECK(seen.insert(d).second, "each dependency once");
      // Everything d needs comes before it.
      for (const std::string& dd : manifest->GetAllDependencies(d)) {
        FUZZ_CHECK(seen.count(dd), "dependencies of dependencies come first");
      }
    }
  }
  const auto again = engine::AssetBundleManifest::Parse(manifest->ToJson(), error);
  FUZZ_CHECK(again, "a written manifest reads back: " + error);
  FUZZ_CHECK(again->GetAllAssetBundles() == names, "the same bundles after a round trip");
}

void CheckDamaged(std::string_view text) {
  std::map<std::string, std::string> entries;
  std::vector<std::pair<size_t, std::string>> damage;
  std::istringstream in{std::string(text)};
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] == '@') {
      const size_t colon = line.find(':');
      if (colon == std::string::npos) continue;
      damage.emplace_back(std::strtoul(line.substr(1, colon - 1).c_str(), nullptr, 10), Decode(line.substr(colon + 1)));
      continue;
    }
    const size_t tab = line.find('\t');
    if (tab == std::string::npos) continue;
    entries[Decode(line.substr(0, tab))] = Decode(line.substr(tab + 1));
  }
  static const std::string file = (std::filesystem::temp_directory_path() /
                                   ("rampline_fuzz_bundle_" + std::to_string(::getpid()))).string();
  std::string error;
  const bool written = engine::WriteAssetBundle(file, entries, error);
  bool safe = true;
  for (const auto& [path, data] : entries) safe = safe && engine::IsSafeBundleEntry(path);
  FUZZ_CHECK(written == safe, "the writer takes exactly the safe entries: " + error);
  if (!written) return;
  std::string bytes;
  FUZZ_CHECK(engine::AssetBundle::ReadWholeFile(file, bytes, error), "our own file reads");
  if (damage.empty()) {
    const auto bundle = engine::AssetBundle::FromBytes("own", bytes, error);
    FUZZ_CHECK(bundle, "our own bundle opens: " + error);
    for (const auto& [path, data] : entries) {
      std::string got;
      FUZZ_CHECK(bundle->ReadEntry(path, got) && got == data, "entry " + fuzz::Shown(path) + " reads back");
    }
    return;
  }
  for (const auto& [offset, patch] : damage) {
    if (bytes.empty()) break;
    const size_t at = offset % bytes.size();
    bytes.replace(at, std::min(patch.size(), bytes.size() - at), patch.substr(0, bytes.size() - at));
  }
  CheckBundle(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::QuietLogs();
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input[0] == 'M') {
    CheckManifest(std::string(input.substr(1)));
  } else if (input[0] == 'E') {
    CheckDamaged(input.substr(1));
  } else {
    CheckBundle(std::string(input));
  }
  return 0;
}
