#pragma once

#include "engine/core/log.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/json_text.h"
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
/// `error` naming the resource path, the field and what is wrong, on bad JSON (numbers past
/// a double's range and nesting past kMaxJsonNesting included) or a bad field.
template <class T>
std::shared_ptr<T> ReadJsonAsset(const FieldList<T>& fields, std::string_view resourcePath, std::string_view jsonText,
                                 std::string& error) {
  nlohmann::json doc;
  JsonTextError problem;
  if (!ParseJsonText(jsonText, JsonTextOptions{}, doc, problem)) {
    error = std::string(resourcePath) + ": ";
    // A syntax error carries its line and column; the others say which field they are in.
    const std::string place = problem.kind == JsonTextError::Kind::Syntax ? "" : DescribeJsonPlace(problem);
    if (!place.empty()) error += "field " + place + ": ";
    error = PrintableText(error + problem.message);
    return nullptr;
  }
  auto asset = std::make_shared<T>();
  std::string why;
  if (!ReadFields(fields, doc, *asset, why)) {
    error = PrintableText(std::string(resourcePath) + ": " + why);
    return nullptr;
  }
  return asset;
}

/// Lets Resources::Load<T>(path) read `<path>.json` through `fromJson`; failures are logged.
template <class T>
void RegisterJsonAssetLoader(
    std::function<std::shared_ptr<T>(std::string_view path, std::string_view text, std::string& error)> fromJson) {
  Resources::RegisterLoader<T>([fromJson = std::move(fromJson)](const std::string& path) -> std::shared_ptr<Asset> {
    std::string text;
    if (!Resources::ReadFile(path, {".json"}, text)) return nullptr;
    std::string error;
    auto asset = fromJson(path, text, error);
    if (!asset) Log::Error(error);
    return asset;
  });
}

}  // namespace engine
