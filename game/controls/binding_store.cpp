/*
 * Converts a ControlBindings to and from preference strings, one per action. Load sends each
 * stored or default input through ControlBindings::Bind, which applies the clash, reserved and
 * validity rules. Save writes a value for each action, so a Load after it takes no defaults until
 * Clear has deleted the keys or a new action appears.
 */
#include "game/controls/binding_store.h"

#include <string_view>
#include <vector>

#include "engine/core/log.h"
#include "engine/platform/player_prefs.h"
#include "game/controls/default_bindings.h"

namespace {

// The parts are views into `text`, which must outlive them. Blank parts vanish: "Key:A, ,Key:Left"
// gives "Key:A" and "Key:Left".
std::vector<std::string_view> SplitOnCommas(std::string_view text) {
  std::vector<std::string_view> parts;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    std::string_view part = text.substr(0, comma);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    while (!part.empty() && part.back() == ' ') part.remove_suffix(1);
    if (!part.empty()) parts.push_back(part);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return parts;
}

}  // namespace

std::string BindingStore::KeyOf(Action action) { return std::string(kKeyPrefix) + std::string(InfoOf(action).id); }

ControlBindings BindingStore::Load() {
  ControlBindings loaded;
  const auto add = [&loaded](Action action, const Binding& b, std::string_view name, std::string_view from) {
    const BindResult r = loaded.Bind(action, b);
    if (r.refusal == BindRefusal::Clash) {
      engine::Log::Warningf("controls: {} for {} is {}'s already; left out", name, from, InfoOf(r.clashesWith).id);
    } else if (!r.ok()) {
      engine::Log::Warningf("controls: {} for {} cannot be bound; left out", name, from);
    }
  };
  // The player's choices first, in action order, so a clash in the store is settled the
  // same way every time; then the defaults of actions never stored (new since the last
  // save), which give way to what the player chose.
  for (const ActionInfo& a : AllActions()) {
    const std::string key = KeyOf(a.action);
    if (!engine::PlayerPrefs::HasKey(key)) continue;
    // Kept in a local because the views from SplitOnCommas point into it throughout the loop.
    const std::string text = engine::PlayerPrefs::GetString(key);
    for (std::string_view name : SplitOnCommas(text)) {
      const std::optional<Binding> b = BindingFromName(name);
      if (!b) {
        engine::Log::Warningf("controls: \"{}\" in {} is not an input; left out", name, key);
        continue;
      }
      add(a.action, *b, name, key);
    }
  }
  for (const ActionInfo& a : AllActions()) {
    // A key whose value is empty or wholly unusable still counts as stored, so that action stays
    // without inputs.
    if (engine::PlayerPrefs::HasKey(KeyOf(a.action))) continue;
    for (const Binding& b : DefaultBindingsOf(a.action)) add(a.action, b, BindingName(b), a.id);
  }
  return loaded;
}

void BindingStore::Save(const ControlBindings& bindings) {
  for (const ActionInfo& a : AllActions()) {
    std::string text;
    for (const Binding& b : bindings.Of(a.action)) {
      if (!text.empty()) text += ',';
      text += BindingName(b);
    }
    // Written even when empty, since Load would read a missing key as a wish for the defaults.
    engine::PlayerPrefs::SetString(KeyOf(a.action), text);
  }
}

void BindingStore::Clear() {
  for (const ActionInfo& a : AllActions()) engine::PlayerPrefs::DeleteKey(KeyOf(a.action));
}
