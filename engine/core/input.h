#pragma once

#include "engine/core/key_code.h"

#include <glm/vec2.hpp>

#include <array>
#include <vector>

namespace engine {

/// One pointer change: the mouse is pointer 0, each touch finger its own id.
struct PointerEvent {
  enum class Type { Down, Move, Up };
  Type type = Type::Down;
  int pointerId = 0;
  glm::vec2 position{0.0f};  ///< window pixels, origin top-left
};

/// Keyboard and pointer state of one runtime, fed by the window or by a script between
/// frames and latched at the start of each frame.
class InputState {
 public:
  /// Queues a key change for the next frame.
  void QueueKey(KeyCode key, bool down);
  void QueuePointer(const PointerEvent& e);
  /// Applies queued changes; called by the runtime at the start of a frame.
  void BeginFrame();
  void ReleaseAll();

  bool GetKey(KeyCode key) const { return held_[Index(key)]; }
  bool GetKeyDown(KeyCode key) const { return pressed_[Index(key)]; }
  bool GetKeyUp(KeyCode key) const { return released_[Index(key)]; }
  bool anyKey() const;
  /// Pointer changes of this frame, in order.
  const std::vector<PointerEvent>& PointerEvents() const { return frameEvents_; }

 private:
  static constexpr size_t kCount = static_cast<size_t>(KeyCode::Count);
  static size_t Index(KeyCode k) { return static_cast<size_t>(k) < kCount ? static_cast<size_t>(k) : 0; }

  struct KeyChange {
    KeyCode key;
    bool down;
  };
  std::vector<KeyChange> queuedKeys_;
  std::vector<PointerEvent> queuedPointers_;
  std::vector<PointerEvent> frameEvents_;
  std::array<bool, kCount> held_{};
  std::array<bool, kCount> pressed_{};
  std::array<bool, kCount> released_{};
};

/// Static access to the current runtime's input, in the engine's usual names.
class Input {
 public:
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
};

}  // namespace engine
