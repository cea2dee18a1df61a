/*
 * Keeps one list of inputs per action and enforces which actions may share an input. Bind changes
 * a list only after Check accepts the input, whereas Defaults and Set store lists as given,
 * without that check. Resetting a single action goes through Bind, so inputs other actions hold
 * stay with them.
 */
#include "game/controls/control_bindings.h"

#include <algorithm>

#include "game/controls/default_bindings.h"

namespace {

// A negative value becomes a huge size_t, so one comparison covers both ends.
bool InRange(Action a) { return static_cast<std::size_t>(a) < kActionCount; }

}  // namespace

ControlBindings ControlBindings::Defaults() {
  ControlBindings b;
  for (const ActionInfo& a : AllActions())
    b.bindings_[static_cast<std::size_t>(a.action)] = DefaultBindingsOf(a.action);
  return b;
}

const std::vector<Binding>& ControlBindings::Of(Action action) const {
  // Static, so the reference returned for an out-of-range action stays valid.
  static const std::vector<Binding> kNone;
  return InRange(action) ? bindings_[static_cast<std::size_t>(action)] : kNone;
}

bool ControlBindings::IsReserved(const Binding& b) {
  // The window takes F11 for fullscreen before the game sees it.
  return b.kind == Binding::Kind::Key && b.key == engine::KeyCode::F11;
}

BindResult ControlBindings::Check(Action action, const Binding& b) const {
  BindResult r;
  r.binding = b;
  if (!InRange(action) || !b.valid()) {
    r.refusal = BindRefusal::Invalid;
    return r;
  }
  if (IsReserved(b)) {
    r.refusal = BindRefusal::Reserved;
    return r;
  }
  for (const ActionInfo& other : AllActions()) {
    // The action's own list is skipped, so binding an input it already has is accepted. The first
    // clash in action order is the one reported.
    if (other.action == action || MayShareInput(action, other.action)) continue;
    const auto& theirs = Of(other.action);
    if (std::find(theirs.begin(), theirs.end(), b) != theirs.end()) {
      r.refusal = BindRefusal::Clash;
      r.clashesWith = other.action;
      return r;
    }
  }
  return r;
}

BindResult ControlBindings::Bind(Action action, const Binding& b, const std::optional<Binding>& replacing) {
  BindResult r = Check(action, b);
  if (!r.ok()) return r;
  auto& mine = bindings_[static_cast<std::size_t>(action)];
  const auto already = std::find(mine.begin(), mine.end(), b);
  // With [A, B], replacing A by C gives [C, B], and replacing A by B gives [B]. If `replacing` is
  // not in the list, the call acts as a plain addition.
  const auto old = replacing ? std::find(mine.begin(), mine.end(), *replacing) : mine.end();
  if (old != mine.end()) {
    if (already != mine.end() && already != old) {
      // Already bound elsewhere in the list: the replaced slot goes, nothing is doubled.
      mine.erase(old);
    } else {
      *old = b;
    }
  } else if (already == mine.end()) {
    mine.push_back(b);
  }
  return r;
}

bool ControlBindings::Unbind(Action action, const Binding& b) {
  if (!InRange(action)) return false;
  auto& mine = bindings_[static_cast<std::size_t>(action)];
  const auto it = std::find(mine.begin(), mine.end(), b);
  if (it == mine.end()) return false;
  mine.erase(it);
  return true;
}

void ControlBindings::Set(Action action, std::vector<Binding> bindings) {
  if (InRange(action)) bindings_[static_cast<std::size_t>(action)] = std::move(bindings);
}

void ControlBindings::ResetToDefaults() { *this = Defaults(); }

std::vector<BindResult> ControlBindings::ResetToDefaults(Action action) {
  std::vector<BindResult> refused;
  if (!InRange(action)) return refused;
  // Emptied first so that only defaults remain. A default that clashes with another action's input
  // is returned as refused, and the list may end up shorter than the defaults.
  bindings_[static_cast<std::size_t>(action)].clear();
  for (const Binding& b : DefaultBindingsOf(action)) {
    BindResult r = Bind(action, b);
    if (!r.ok()) refused.push_back(r);
  }
  return refused;
}

// Can give several actions, for instance Pause and Back on the same key.
std::vector<Action> ControlBindings::ActionsBoundTo(const Binding& b) const {
  std::vector<Action> out;
  for (const ActionInfo& a : AllActions()) {
    const auto& theirs = Of(a.action);
    if (std::find(theirs.begin(), theirs.end(), b) != theirs.end()) out.push_back(a.action);
  }
  return out;
}
