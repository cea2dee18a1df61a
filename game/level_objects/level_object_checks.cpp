/*
 * Keeps a table of setting checks by component type and runs them over an object tree, turning
 * each problem into a line of text. Walk gathers the lines, CheckSettings sorts them into refusals
 * and gaps, and SettingProblems returns them as one list. A check has to be registered before the
 * tree is examined, since a component whose type has no entry is passed over silently.
 */
#include "game/level_objects/level_object_checks.h"

#include "engine/core/component.h"
#include "engine/core/game_object.h"

#include <fmt/format.h>

#include <map>
#include <utility>

namespace level_objects {
namespace {

struct Entry {
  std::string typeName;
  SettingCheck check;
};

// The map is built at the first call, so a check can be registered however early in the program's
// start.
std::map<std::type_index, Entry>& Checks() {
  static std::map<std::type_index, Entry> checks;
  return checks;
}

// The root as its document names it: an instance is "<file name>(Clone)".
std::string RootName(const engine::GameObject& root) {
  constexpr std::string_view kClone = "(Clone)";
  std::string name = root.name;
  // "Saw(Clone)" becomes "Saw", while a root named just "(Clone)" keeps its name, because the
  // result would be empty. Only one suffix is removed.
  if (name.size() > kClone.size() && name.ends_with(kClone)) name.resize(name.size() - kClone.size());
  return name;
}

struct Line {
  std::string text;
  bool refuses;
};

void Walk(const engine::GameObject& go, const std::string& path, std::string_view source, std::vector<Line>& out) {
  for (const auto& c : go.components()) {
    // Matches the exact runtime type: a class derived from a checked one is not covered and needs
    // its own registration.
    const auto it = Checks().find(std::type_index(typeid(*c)));
    if (it == Checks().end()) continue;
    for (const SettingProblem& p : it->second.check(*c)) {
      out.push_back({fmt::format("{}: object \"{}\": {} field \"{}\": {}", source, path, it->second.typeName,
                                 p.field, p.what),
                     p.refuses});
    }
  }
  // An object's own problems come before those of its children, depth first, and the path grows by
  // one name at each level, as in "Root/Child".
  for (const auto& child : go.children()) Walk(*child, path + "/" + child->name, source, out);
}

std::vector<Line> Lines(const engine::GameObject& root, std::string_view source) {
  std::vector<Line> out;
  Walk(root, RootName(root), source, out);
  return out;
}

}  // namespace

void RegisterSettingCheck(std::type_index type, std::string typeName, SettingCheck check) {
  Checks().insert_or_assign(type, Entry{std::move(typeName), std::move(check)});
}

SettingReport CheckSettings(const engine::GameObject& root, std::string_view source) {
  SettingReport report;
  // Each line goes to just one of the two lists, and both keep tree order.
  for (Line& line : Lines(root, source)) (line.refuses ? report.refusals : report.gaps).push_back(std::move(line.text));
  return report;
}

std::vector<std::string> SettingProblems(const engine::GameObject& root, std::string_view source) {
  std::vector<std::string> out;
  for (Line& line : Lines(root, source)) out.push_back(std::move(line.text));
  return out;
}

}  // namespace level_objects
