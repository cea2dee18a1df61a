#pragma once

#include "engine/core/component.h"

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

/// Where an animator is in its current state.
struct AnimatorStateInfo {
  std::string name;
  float length = 0.0f;          ///< seconds
  float normalizedTime = 0.0f;  ///< 0 at entry, 1 per completed pass (keeps counting when looping)
  bool loop = true;
  bool IsName(std::string_view n) const { return name == n; }
};

/// A state machine of named, timed states driven by parameters, standing in for the
/// animation controller of the usual engines: it keeps time and state, and others (code,
/// tweens) read it to pose things. Disable it to freeze it.
class Animator final : public Component {
 public:
  /// Playback speed multiplier.
  float speed = 1.0f;
  bool useUnscaledTime = false;

  /// Adds a state `lengthSeconds` long; the first one added is the entry state.
  void AddState(std::string name, float lengthSeconds, bool loop = true);
  bool HasState(std::string_view name) const;
  /// Goes to `state` at once; an unknown name is logged and ignored.
  void Play(std::string_view state, float normalizedTime = 0.0f);
  /// Leaves `from` (any state when empty) for `to` once bool `parameter` equals `value`.
  void AddTransition(std::string from, std::string to, std::string parameter, bool value = true);
  /// Goes to `to` when a non-looping `from` state completes.
  void AddExitTransition(std::string from, std::string to);

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
  const std::string& currentState() const;

  void SetBool(const std::string& name, bool value);
  bool GetBool(const std::string& name) const;
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const;
  /// A bool that resets itself once a transition uses it.
  void SetTrigger(const std::string& name) {
    triggers_.push_back(name);
    SetBool(name, true);
  }
  void ResetTrigger(const std::string& name) { SetBool(name, false); }

  /// Called with the new state's name on every state change.
  std::function<void(const std::string&)> onStateChanged;

  /// Advances by `seconds` (Update calls this with the frame's time).
  void Advance(float seconds);

 protected:
  void Update() override;

 private:
  struct State {
    std::string name;
    float length;
    bool loop;
  };
  struct Transition {
    std::string from, to, parameter;
    bool value;
    bool onExit;
  };
  const State* Find(std::string_view name) const;
  void Enter(const State& s, float normalizedTime);
  void ApplyTransitions();

  std::vector<State> states_;
  std::vector<Transition> transitions_;
  std::unordered_map<std::string, bool> bools_;
  std::unordered_map<std::string, float> floats_;
  std::vector<std::string> triggers_;
  int current_ = -1;
  float time_ = 0.0f;
};

}  // namespace engine
