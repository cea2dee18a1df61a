/*
 * Turns input changes that arrive between frames into state that stays fixed for a whole frame.
 * The Queue methods only append to lists; BeginFrame replays them in arrival order, works out
 * which keys and buttons went down or up, and then derives the filtered axes from the raw ones.
 * The static Input functions forward to the InputState of the current runtime.
 */
#include "engine/core/input.h"

#include "engine/core/runtime.h"

#include <algorithm>
#include <cmath>

namespace engine {

void InputState::QueueKey(KeyCode key, bool down) { queuedKeys_.push_back({key, down}); }

void InputState::QueuePointer(const PointerEvent& e) { queuedPointers_.push_back(e); }

void InputState::QueuePadConnected(bool connected) {
  queuedPad_.push_back({PadChange::Kind::Connected, 0, connected ? 1.0f : 0.0f});
}

void InputState::QueuePadButton(GamepadButton button, bool down) {
  const auto i = static_cast<size_t>(button);
  // The index is used unchecked when the queue is replayed, so bad values have to be stopped here.
  if (i >= kPadButtons) return;
  queuedPad_.push_back({PadChange::Kind::Button, static_cast<int>(i), down ? 1.0f : 0.0f});
}

void InputState::QueuePadAxis(GamepadAxis axis, float value) {
  const auto i = static_cast<size_t>(axis);
  // NaN would pass through the clamp below unchanged, so it is dropped first.
  if (i >= kPadAxes || std::isnan(value)) return;
  const float lo = IsTrigger(axis) ? 0.0f : -1.0f;
  queuedPad_.push_back({PadChange::Kind::Axis, static_cast<int>(i), std::clamp(value, lo, 1.0f)});
}

// Rescales what lies beyond the dead zone. With a zone of 0.2, a raw 0.6 gives (0.6 - 0.2) / (1 -
// 0.2) = 0.5, and -0.6 gives -0.5.
float InputState::DeadZoned(size_t axis) const {
  const float v = rawAxes_[axis];
  const bool trigger = IsTrigger(static_cast<GamepadAxis>(axis));
  // The 0.99 cap keeps the divisor below from reaching zero.
  const float zone = std::clamp(trigger ? triggerDeadZone : stickDeadZone, 0.0f, 0.99f);
  const float magnitude = std::fabs(v);
  if (magnitude <= zone) return 0.0f;
  return std::copysign((magnitude - zone) / (1.0f - zone), v);
}

// Held buttons get a release edge, so code waiting for the button to come up still sees it. Only
// raw axes are zeroed here; BeginFrame filters them afterwards.
void InputState::DisconnectPad() {
  for (size_t i = 0; i < kPadButtons; ++i) {
    if (padHeld_[i]) padReleased_[i] = true;
    padHeld_[i] = false;
  }
  rawAxes_.fill(0.0f);
  padConnected_ = false;
}

void InputState::BeginFrame() {
  pressed_.fill(false);
  released_.fill(false);
  // A down and an up queued in the same frame set both edges and leave the key not held, so a
  // quick tap is not lost. A repeated down while held sets no new edge.
  for (const KeyChange& c : queuedKeys_) {
    const size_t i = Index(c.key);
    // Slot 0 stands for None and for out-of-range keys; skipping it keeps their queries false.
    if (i == 0) continue;
    if (c.down && !held_[i]) pressed_[i] = true;
    if (!c.down && held_[i]) released_[i] = true;
    held_[i] = c.down;
  }
  queuedKeys_.clear();
  frameEvents_ = std::move(queuedPointers_);
  // A moved-from vector has unspecified contents, so it is emptied explicitly.
  queuedPointers_.clear();

  padPressed_.fill(false);
  padReleased_.fill(false);
  // Must run before axes_ is recomputed at the end, or both arrays would hold the same frame.
  lastAxes_ = axes_;
  for (const PadChange& c : queuedPad_) {
    const auto i = static_cast<size_t>(c.index);
    switch (c.kind) {
      case PadChange::Kind::Connected:
        if (c.value > 0.0f) {
          padConnected_ = true;
        } else {
          DisconnectPad();
        }
        break;
      case PadChange::Kind::Button: {
        padConnected_ = true;
        const bool down = c.value > 0.0f;
        if (down && !padHeld_[i]) padPressed_[i] = true;
        if (!down && padHeld_[i]) padReleased_[i] = true;
        padHeld_[i] = down;
        break;
      }
      case PadChange::Kind::Axis:
        padConnected_ = true;
        rawAxes_[i] = c.value;
        break;
    }
  }
  queuedPad_.clear();
  for (size_t i = 0; i < kPadAxes; ++i) axes_[i] = DeadZoned(i);
}

// Queues releases instead of clearing state, so the next BeginFrame produces the usual release
// edges.
void InputState::ReleaseAll() {
  for (size_t i = 1; i < kCount; ++i) {
    if (held_[i]) queuedKeys_.push_back({static_cast<KeyCode>(i), false});
  }
  for (size_t i = 0; i < kPadButtons; ++i) {
    if (padHeld_[i]) queuedPad_.push_back({PadChange::Kind::Button, static_cast<int>(i), 0.0f});
  }
  for (size_t i = 0; i < kPadAxes; ++i) {
    if (rawAxes_[i] != 0.0f) queuedPad_.push_back({PadChange::Kind::Axis, static_cast<int>(i), 0.0f});
  }
}

bool InputState::anyKey() const { return std::any_of(held_.begin() + 1, held_.end(), [](bool b) { return b; }); }

bool InputState::anyPadPressed() const {
  for (size_t i = 0; i < kPadButtons; ++i) {
    if (padPressed_[i]) return true;
  }
  for (size_t i = 0; i < kPadAxes; ++i) {
    // Compares filtered values, so a stick held outside its dead zone counts only in the frame it
    // leaves it.
    if (axes_[i] != 0.0f && lastAxes_[i] == 0.0f) return true;
  }
  return false;
}

bool InputState::RumblePad(float low, float high, int milliseconds) const {
  if (!padConnected_ || milliseconds <= 0 || !rumbler_) return false;
  return rumbler_(std::clamp(low, 0.0f, 1.0f), std::clamp(high, 0.0f, 1.0f), milliseconds);
}

bool Input::GetKey(KeyCode key) { return Runtime::Current().input().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return Runtime::Current().input().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Runtime::Current().input().GetKeyUp(key); }
bool Input::anyKey() { return Runtime::Current().input().anyKey(); }

bool Input::padConnected() { return Runtime::Current().input().padConnected(); }
bool Input::GetPadButton(GamepadButton button) { return Runtime::Current().input().GetPadButton(button); }
bool Input::GetPadButtonDown(GamepadButton button) { return Runtime::Current().input().GetPadButtonDown(button); }
bool Input::GetPadButtonUp(GamepadButton button) { return Runtime::Current().input().GetPadButtonUp(button); }
float Input::GetPadAxis(GamepadAxis axis) { return Runtime::Current().input().GetPadAxis(axis); }

bool Input::RumblePad(float low, float high, int milliseconds) {
  Runtime* rt = Runtime::CurrentOrNull();
  return rt && rt->input().RumblePad(low, high, milliseconds);
}

}  // namespace engine
