#pragma once

#include "engine/core/asset.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/platform/resources.h"
#include "engine/tween/tween.h"

#include <fmt/format.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

/// Small helpers shared by the whole game: the tab-separated table reader the level
/// catalogue uses, folder loads, the tween-driven deferred call and tree walks.
class TarnTools {
 public:
  TarnTools() = delete;

  /// Reads a table of `key<delimiter>value` lines. Lines end at "\n", "\r" or "\r\n"; a line
  /// that splits into exactly two fields is an entry, every other line is skipped. K and V
  /// are int (decimal, 32-bit, surrounding blanks and a sign allowed) or std::string (taken
  /// as is). A field that does not parse, or a key seen before, stops the reader: the error
  /// names the table and the line, and the result is empty.
  template <class K, class V>
  static std::optional<std::map<K, V>> TXT2Dictionary(const engine::TextAsset* text, std::string_view delimiters);
  template <class K, class V>
  static std::optional<std::map<K, V>> TXT2Dictionary(const std::shared_ptr<engine::TextAsset>& text,
                                                      std::string_view delimiters) {
    return TXT2Dictionary<K, V>(text.get(), delimiters);
  }

  /// Every resource of type T under the resource folder `path`, in path order.
  template <class T>
  static std::vector<std::shared_ptr<T>> LoadResources(const std::string& path) {
    return engine::Resources::LoadAll<T>(path);
  }

  /// Runs `action` once after `duration` seconds of scaled game time: a tween of a dummy
  /// value from 0 to 0 carries it, so it waits while the time scale is 0. With a `link`
  /// the call is dropped silently if that object is destroyed first (a panel that closes,
  /// a scene that unloads). The handle may be killed to cancel the call.
  static engine::TweenPtr DelayTo(std::function<void()> action, float duration, const engine::Object* link = nullptr);

  /// Calls `fn` on `root` and then, depth first in child order, on every descendant,
  /// inactive ones included. T is engine::GameObject, engine::Transform or a component type
  /// (then objects without one are passed over, and each component found is visited).
  template <class T = engine::GameObject>
  static void OperationRecursively(engine::GameObject& root, const std::function<void(T&)>& fn);

  /// Writes `dictionary` as a table the reader takes back: one "{key}\t{value}" line per
  /// entry. False, with an error, when the file cannot be written or a key or value holds a
  /// tab or a line break (the table would not read back as written).
  template <class K, class V>
  static bool Dictionary2TXT(const std::map<K, V>& dictionary, const std::string& savePath);

  /// Copies the text file at `txtPath` byte for byte into savePath + fileName + ".byte".
  /// `fileName` must be a plain file name (no folders). False, with an error, on failure.
  static bool TxT2Byte(const std::string& txtPath, const std::string& savePath, const std::string& fileName);

  // Pieces of the table reader, public for the tests of the rules.
  /// Splits at "\n", "\r" and "\r\n"; a leading byte-order mark is dropped.
  static std::vector<std::string_view> SplitLines(std::string_view text);
  /// Splits at every character of `delimiters`; empty fields count.
  static std::vector<std::string_view> SplitFields(std::string_view line, std::string_view delimiters);
  /// Decimal 32-bit integer with optional surrounding blanks and one leading sign.
  static std::optional<int> ParseInt(std::string_view field);

 private:
  template <class T>
  static bool ParseField(std::string_view field, T& out);
  static bool WriteFile(const std::string& path, std::string_view bytes);
};

// ---------------------------------------------------------------------------------------

template <class T>
bool TarnTools::ParseField(std::string_view field, T& out) {
  if constexpr (std::is_same_v<T, int>) {
    auto v = ParseInt(field);
    if (!v) return false;
    out = *v;
    return true;
  } else {
    static_assert(std::is_same_v<T, std::string>, "tables hold int or std::string fields");
    out = std::string(field);
    return true;
  }
}

template <class K, class V>
std::optional<std::map<K, V>> TarnTools::TXT2Dictionary(const engine::TextAsset* text, std::string_view delimiters) {
  if (!text) {
    engine::Log::Error("TXT2Dictionary: no table to read");
    return std::nullopt;
  }
  if (delimiters.empty()) {
    engine::Log::Errorf("TXT2Dictionary: table \"{}\": no delimiter given", text->name);
    return std::nullopt;
  }
  std::map<K, V> table;
  std::map<K, int> lineOf;
  const std::vector<std::string_view> lines = SplitLines(text->text);
  for (size_t i = 0; i < lines.size(); ++i) {
    const int lineNo = static_cast<int>(i) + 1;
    const std::vector<std::string_view> parts = SplitFields(lines[i], delimiters);
    if (parts.size() != 2) continue;
    K key{};
    V value{};
    if (!ParseField(parts[0], key)) {
      engine::Log::Errorf("TXT2Dictionary: table \"{}\" line {}: key \"{}\" is not a whole number", text->name, lineNo,
                          parts[0]);
      return std::nullopt;
    }
    if (!ParseField(parts[1], value)) {
      engine::Log::Errorf("TXT2Dictionary: table \"{}\" line {}: value \"{}\" is not a whole number", text->name,
                          lineNo, parts[1]);
      return std::nullopt;
    }
    if (auto seen = lineOf.find(key); seen != lineOf.end()) {
      engine::Log::Errorf("TXT2Dictionary: table \"{}\" line {}: key \"{}\" was already given on line {}", text->name,
                          lineNo, parts[0], seen->second);
      return std::nullopt;
    }
    lineOf.emplace(key, lineNo);
    table.emplace(std::move(key), std::move(value));
  }
  return table;
}

template <class T>
void TarnTools::OperationRecursively(engine::GameObject& root, const std::function<void(T&)>& fn) {
  if constexpr (std::is_same_v<T, engine::GameObject>) {
    fn(root);
  } else if constexpr (std::is_same_v<T, engine::Transform>) {
    fn(root.transform());
  } else {
    for (T* c : root.GetComponents<T>()) fn(*c);
  }
  // By index and with weak handles: the function may add or destroy objects as it goes.
  std::vector<engine::Ref<engine::GameObject>> children;
  for (const auto& child : root.children()) children.emplace_back(child.get());
  for (const auto& child : children) {
    if (engine::GameObject* c = child.Get()) OperationRecursively<T>(*c, fn);
  }
}

template <class K, class V>
bool TarnTools::Dictionary2TXT(const std::map<K, V>& dictionary, const std::string& savePath) {
  std::string out;
  for (const auto& [key, value] : dictionary) {
    std::string line = fmt::format("{}\t{}", key, value);
    // A tab or line break inside a field would read back as a different table.
    if (line.find_first_of("\r\n") != std::string::npos || line.find('\t') != line.rfind('\t')) {
      engine::Log::Errorf("Dictionary2TXT: entry \"{}\" holds a tab or a line break; nothing written to {}", key,
                          savePath);
      return false;
    }
    out += line;
    out += '\n';
  }
  return WriteFile(savePath, out);
}
