#pragma once

#include "engine/core/gamepad.h"
#include "engine/core/key_code.h"

#include <glm/vec2.hpp>

#include <array>
#include <functional>
#include <vector>

namespace engine {

/// One pointer change: the mouse is pointer 0, each touch finger its own id.
struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Down;
  int pointerId = 0;
  glm::vec2 position{0.0f};  ///< window pixels, origin top-left
};

/// Keyboard, pointer and game controller state of one runtime, fed by the window or by a
/// script between frames and latched at the start of each frame.
///
/// There is one pad: the first controller connected. Its buttons latch like keys (held /
/// pressed / released); its axes keep this frame's and last frame's values, so a reader
/// can tell when a stick or trigger crossed a threshold.
class InputState {
 public:
  /// Queues a key change for the next frame.
  void QueueKey(KeyCode key, bool down);
  void QueuePointer(const PointerEvent& e);
  /// Queues the pad being plugged in or pulled out; pulling it out lets go of every button
  /// and centres every axis. A button or axis change also means a pad is there.
  void QueuePadConnected(bool connected);
  void QueuePadButton(GamepadButton button, bool down);
  /// Raw axis value: sticks in [-1, 1], triggers in [0, 1]; clamped to that range.
  void QueuePadAxis(GamepadAxis axis, float value);
  /// Applies queued changes; called by the runtime at the start of a frame.
  void BeginFrame();
  /// Lets go of every key and pad button and centres the pad's axes on the next frame
  /// (focus lost: the ups will never arrive).
  void ReleaseAll();

  bool GetKey(KeyCode key) const { return held_[Index(key)]; }
  bool GetKeyDown(KeyCode key) const { return pressed_[Index(key)]; }
  bool GetKeyUp(KeyCode key) const { return released_[Index(key)]; }
  bool anyKey() const;
  /// Pointer changes of this frame, in order.
  const std::vector<PointerEvent>& PointerEvents() const { return frameEvents_; }

  bool padConnected() const { return padConnected_; }
  bool GetPadButton(GamepadButton b) const { return padHeld_[PadIndex(b)]; }
  bool GetPadButtonDown(GamepadButton b) const { return padPressed_[PadIndex(b)]; }
  bool GetPadButtonUp(GamepadButton b) const { return padReleased_[PadIndex(b)]; }
  /// This frame's value with the dead zone taken out: 0 inside it, the rest of the travel
  /// stretched back to the full range, so a stick just past the dead zone reads near 0.
  float GetPadAxis(GamepadAxis a) const { return axes_[AxisIndex(a)]; }
  /// GetPadAxis as it read last frame.
  float GetPadAxisLastFrame(GamepadAxis a) const { return lastAxes_[AxisIndex(a)]; }
  /// The value as the pad sent it, no dead zone.
  float GetPadAxisRaw(GamepadAxis a) const { return rawAxes_[AxisIndex(a)]; }
  /// True when any pad button went down or any axis left its dead zone this frame.
  bool anyPadPressed() const;

  /// Fraction of a stick's travel (each axis on its own) that reads as centred.
  float stickDeadZone = 0.2f;
  /// Fraction of a trigger's travel that reads as released.
  float triggerDeadZone = 0.05f;

  /// Makes the pad rumble: motor strengths in [0, 1] for `milliseconds`; false when it
  /// could not. Set by whoever supplies the pad (the window, an input script).
  using Rumbler = std::function<bool(float low, float high, int milliseconds)>;
  void SetRumbler(Rumbler rumbler) { rumbler_ = std::move(rumbler); }
  /// Rumbles the pad; false when none is connected, it cannot rumble or `milliseconds` ≤ 0.
  bool RumblePad(float low, float high, int milliseconds) const;

 private:
  static constexpr size_t kCount = static_cast<size_t>(KeyCode::Count);
  static constexpr size_t kPadButtons = static_cast<size_t>(GamepadButton::Count);
  static constexpr size_t kPadAxes = static_cast<size_t>(GamepadAxis::Count);
  static size_t Index(KeyCode k) { return static_cast<size_t>(k) < kCount ? static_cast<size_t>(k) : 0; }
  // Out-of-range buttons and axes read from a spare slot that is never set.
  static size_t PadIndex(GamepadButton b) {
    return static_cast<size_t>(b) < kPadButtons ? static_cast<size_t>(b) : kPadButtons;
  }
  static size_t AxisIndex(GamepadAxis a) { return static_cast<size_t>(a) < kPadAxes ? static_cast<size_t>(a) : kPadAxes; }
  float DeadZoned(size_t axis) const;
  void DisconnectPad();

  struct KeyChange {
    KeyCode key;
    bool down;
  };
  struct PadChange {
    enum class Kind { Connected, Button, Axis };
    Kind kind;
    int index;  // button or axis
    float value;
  };
  std::vector<KeyChange> queuedKeys_;
  std::vector<PointerEvent> queuedPointers_;
  std::vector<PointerEvent> frameEvents_;
  std::vector<PadChange> queuedPad_;
  std::array<bool, kCount> held_{};
  std::array<bool, kCount> pressed_{};
  std::array<bool, kCount> released_{};
  bool padConnected_ = false;
  std::array<bool, kPadButtons + 1> padHeld_{};
  std::array<bool, kPadButtons + 1> padPressed_{};
  std::array<bool, kPadButtons + 1> padReleased_{};
  std::array<float, kPadAxes + 1> rawAxes_{};
  std::array<float, kPadAxes + 1> axes_{};
  std::array<float, kPadAxes + 1> lastAxes_{};
  Rumbler rumbler_;
};

/// Static access to the current runtime's input, in the engine's usual names.
class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();

  static bool padConnected();
  static bool GetPadButton(GamepadButton button);
  static bool GetPadButtonDown(GamepadButton button);
  static bool GetPadButtonUp(GamepadButton button);
  /// Dead zone taken out (see InputState::GetPadAxis).
  static float GetPadAxis(GamepadAxis axis);
  /// Rumbles the current runtime's pad: motor strengths in [0, 1] for `milliseconds`.
  /// False when there is no runtime, no pad, or the pad cannot rumble.
  static bool RumblePad(float low, float high, int milliseconds);
};

}  // namespace engine
