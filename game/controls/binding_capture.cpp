/*
 * Waits for the first fresh press after a capture has begun and returns it as a binding. Begin
 * arms it, Poll checks one frame's input at a time, and the first hit disarms it, so another
 * capture needs a new Begin.
 */
#include "game/controls/binding_capture.h"

#include "engine/core/input.h"

void BindingCapture::Begin(Action action, Devices devices, std::int64_t frame) {
  listening_ = true;
  action_ = action;
  devices_ = devices;
  begunAt_ = frame;
}

std::optional<Binding> BindingCapture::Poll(const engine::InputState& in, std::int64_t frame) {
  if (!listening_ || frame <= begunAt_) return std::nullopt;
  std::optional<Binding> got;
  if (devices_ != Devices::Pad) {
    for (int k = 1; k < static_cast<int>(engine::KeyCode::Count) && !got; ++k) {
      if (in.GetKeyDown(static_cast<engine::KeyCode>(k))) got = Binding::Key(static_cast<engine::KeyCode>(k));
    }
  }
  if (devices_ != Devices::Keyboard) {
    for (int b = 0; b < static_cast<int>(engine::GamepadButton::Count) && !got; ++b) {
      if (in.GetPadButtonDown(static_cast<engine::GamepadButton>(b)))
        got = Binding::Pad(static_cast<engine::GamepadButton>(b));
    }
    for (int a = 0; a < static_cast<int>(engine::GamepadAxis::Count) && !got; ++a) {
      const auto axis = static_cast<engine::GamepadAxis>(a);
      for (const int direction : {1, -1}) {
        const Binding candidate = Binding::Axis(axis, direction);
        // valid() drops the -1 direction of triggers. WasPressed wants a crossing in this frame,
        // so a stick already held over is ignored until it goes back and is pushed again.
        if (candidate.valid() && WasPressed(candidate, in)) {
          got = candidate;
          break;
        }
      }
    }
  }
  if (got) listening_ = false;
  return got;
}
