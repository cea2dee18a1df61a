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
// field; the level is still built and the object simply does nothing.
namespace level_objects {

/// One gap: the field, and what is wrong with it and what the object does about it
/// ("not set; the lift has nothing to raise").
struct SettingProblem {
  std::string field;
  std::string what;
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

/// Every gap of every checked component in the tree under `root`, one line each:
///   `<source>: object "<Root/Child>": <Type> field "<field>": <what>`
/// with object paths from `root` as a document names them.
std::vector<std::string> SettingProblems(const engine::GameObject& root, std::string_view source);

}  // namespace level_objects
