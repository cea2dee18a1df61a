#pragma once

#include "engine/core/log.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/resources.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace engine {

/// Reads a record asset described by `fields` from JSON text (comments allowed). Null, with
/// `error` naming the resource path and what is wrong, on bad JSON or a bad field.
template <class T>
std::shared_ptr<T> ReadJsonAsset(const FieldList<T>& fields, std::string_view resourcePath, std::string_view jsonText,
                                 std::string& error) {
  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(jsonText.begin(), jsonText.end(), nullptr, true, /*ignore_comments=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    // Drop the library's "[json.exception.parse_error.101] " tag: the rest says it all.
    const std::string what = e.what();
    const size_t tagEnd = what.find("] ");
    error = std::string(resourcePath) + ": " + (tagEnd == std::string::npos ? what : what.substr(tagEnd + 2));
    return nullptr;
  }
  auto asset = std::make_shared<T>();
  std::string why;
  if (!ReadFields(fields, doc, *asset, why)) {
    error = std::string(resourcePath) + ": " + why;
    return nullptr;
  }
  return asset;
}

/// Lets Resources::Load<T>(path) read `<path>.json` through `fromJson`; failures are logged.
template <class T>
void RegisterJsonAssetLoader(
    std::function<std::shared_ptr<T>(std::string_view path, std::string_view text, std::string& error)> fromJson) {
  Resources::RegisterLoader<T>([fromJson = std::move(fromJson)](const std::string& path) -> std::shared_ptr<Asset> {
    const std::string file = Resources::FindFile(path, {".json"});
    if (file.empty()) return nullptr;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    std::string error;
    auto asset = fromJson(path, text.str(), error);
    if (!asset) Log::Error(error);
    return asset;
  });
}

}  // namespace engine
