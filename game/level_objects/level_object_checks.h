#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

// Settings a level object cannot work without. A document that leaves one out reads
// cleanly (a left-out field keeps its default), so the level build asks here and reports
// each gap the way a broken document is reported, naming the file, the object and the
// field. A gap leaves an object that simply does nothing, and the level is still built; a
// reference the object is nothing without (a saw path with no saw) refuses the level, so a
// designer never rides a level with a trap quietly missing from it.
namespace level_objects {

/// One gap: the field, and what is wrong with it and what the object does about it
/// ("not set; the lift has nothing to raise").
struct SettingProblem {
  std::string field;
  std::string what;
  /// The object is nothing without this setting: the level is refused, not built.
  bool refuses = false;
};

/// Checks a component of type `type` (given as the component) for gaps.
using SettingCheck = std::function<std::vector<SettingProblem>(const engine::Component&)>;

/// Registers the check for components of `type`, replacing an earlier one.
void RegisterSettingCheck(std::type_index type, std::string typeName, SettingCheck check);

template <class T, class F>
void RegisterSettingCheck(std::string typeName, F check) {
  RegisterSettingCheck(std::type_index(typeid(T)), std::move(typeName),
                       [check](const engine::Component& c) { return check(static_cast<const T&>(c)); });
}

/// What the checks found in one tree, one line a problem:
///   `<source>: object "<Root/Child>": <Type> field "<field>": <what>`
/// with object paths from `root` as a document names them, in tree order.
struct SettingReport {
  std::vector<std::string> gaps;       ///< reported; the level is still built
  std::vector<std::string> refusals;   ///< the level must not be built
};

/// Runs every registered check over the tree under `root`.
SettingReport CheckSettings(const engine::GameObject& root, std::string_view source);

/// Every line of `CheckSettings`, gaps and refusals together, in tree order.
std::vector<std::string> SettingProblems(const engine::GameObject& root, std::string_view source);

}  // namespace level_objects
