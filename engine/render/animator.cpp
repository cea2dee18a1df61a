/*
 * Runs a clock over named, timed states and switches between them on request, when a bool is set
 * or when a one-shot ends. Every switch goes through Enter, which stores index and time before
 * calling onStateChanged. SetBool tries the parameter transitions at once, while Advance takes the
 * exit transitions. The current state is kept as an index, -1 until a state is added, so it
 * survives growth of states_.
 */
#include "engine/render/animator.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <algorithm>

namespace engine {

void Animator::AddState(std::string name, float lengthSeconds, bool loop) {
  if (Find(name)) {
    Log::Warningf("animator: state \"{}\" added twice on {}", name, gameObject().Path());
    return;
  }
  states_.push_back({std::move(name), std::max(lengthSeconds, 0.0f), loop});
  // Entering the first state also fires onStateChanged, if it is set by then.
  if (current_ < 0) Enter(states_.back(), 0.0f);
}

bool Animator::HasState(std::string_view name) const { return Find(name) != nullptr; }

const Animator::State* Animator::Find(std::string_view name) const {
  for (const State& s : states_) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void Animator::Enter(const State& s, float normalizedTime) {
  // The index comes from the address, so s must be an element of states_, not a copy.
  current_ = static_cast<int>(&s - states_.data());
  time_ = normalizedTime * s.length;
  if (onStateChanged) onStateChanged(s.name);
}

void Animator::Play(std::string_view state, float normalizedTime) {
  const State* s = Find(state);
  if (!s) {
    Log::Warningf("animator: no state \"{}\" on {}", state, gameObject().Path());
    return;
  }
  Enter(*s, normalizedTime);
}

void Animator::AddTransition(std::string from, std::string to, std::string parameter, bool value) {
  transitions_.push_back({std::move(from), std::move(to), std::move(parameter), value, false});
}

void Animator::AddExitTransition(std::string from, std::string to) {
  transitions_.push_back({std::move(from), std::move(to), {}, true, true});
}

const std::string& Animator::currentState() const {
  static const std::string none;
  return current_ >= 0 ? states_[static_cast<size_t>(current_)].name : none;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  (void)layer;  // one layer
  AnimatorStateInfo info;
  if (current_ < 0) return info;
  const State& s = states_[static_cast<size_t>(current_)];
  info.name = s.name;
  info.length = s.length;
  info.loop = s.loop;
  // time_ is not wrapped for loops: 5 s into a 2 s loop gives 2.5. A zero-length state reports 1,
  // as completed.
  info.normalizedTime = s.length > 0.0f ? time_ / s.length : 1.0f;
  return info;
}

void Animator::SetBool(const std::string& name, bool value) {
  bools_[name] = value;
  ApplyTransitions();
}

bool Animator::GetBool(const std::string& name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

float Animator::GetFloat(const std::string& name) const {
  auto it = floats_.find(name);
  return it == floats_.end() ? 0.0f : it->second;
}

// The first match in the order added wins, and at most one transition fires per call. A parameter
// never set reads as false, so a transition waiting for false can fire when some other bool is
// set.
void Animator::ApplyTransitions() {
  if (current_ < 0) return;
  const std::string& cur = states_[static_cast<size_t>(current_)].name;
  for (const Transition& t : transitions_) {
    // Skipping t.to == cur keeps an any-state transition from restarting the state it leads to.
    if (t.onExit || (!t.from.empty() && t.from != cur) || t.to == cur) continue;
    if (GetBool(t.parameter) != t.value) continue;
    const State* target = Find(t.to);
    if (!target) continue;
    // A trigger is spent by the transition it fires.
    auto trig = std::find(triggers_.begin(), triggers_.end(), t.parameter);
    if (trig != triggers_.end()) {
      // Written directly, because SetBool would evaluate the transitions again in the middle of
      // this one.
      bools_[t.parameter] = false;
      triggers_.erase(trig);
    }
    Enter(*target, 0.0f);
    return;
  }
}

void Animator::Advance(float seconds) {
  if (current_ < 0) return;
  time_ += seconds * speed;
  const State& s = states_[static_cast<size_t>(current_)];
  if (!s.loop && s.length > 0.0f && time_ >= s.length) {
    for (const Transition& t : transitions_) {
      if (t.onExit && t.from == s.name) {
        if (const State* target = Find(t.to)) {
          // Time past the end is dropped: a 1 s state that reaches 1.02 starts its successor at 0.
          Enter(*target, 0.0f);
          return;
        }
      }
    }
    time_ = s.length;  // a finished one-shot holds its last pose
  }
}

void Animator::Update() {
  const TimeState& t = gameObject().runtime().time();
  Advance(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

}  // namespace engine
