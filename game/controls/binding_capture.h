#pragma once

#include <cstdint>
#include <optional>

#include "game/controls/action.h"
#include "game/controls/binding.h"

namespace engine {
class InputState;
}

// "Press a key for Brake": listens for the next key, pad button or push of a stick or
// trigger, for the controls page to bind.
class BindingCapture {
 public:
  enum class Devices { Any, Keyboard, Pad };

  // Starts listening for `action`. Presses in `frame` itself are not taken: the press
  // that asked for the capture (Enter, A) is still down then.
  void Begin(Action action, Devices devices, std::int64_t frame);
  void Cancel() { listening_ = false; }
  bool listening() const { return listening_; }
  Action action() const { return action_; }
  // What was pressed this frame, ending the capture; nullopt while nothing was. Keys come
  // before pad buttons before axes when several go down in one frame.
  std::optional<Binding> Poll(const engine::InputState& in, std::int64_t frame);

 private:
  bool listening_ = false;
  Action action_ = Action::Count;
  Devices devices_ = Devices::Any;
  std::int64_t begunAt_ = -1;
};
