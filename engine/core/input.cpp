#include "engine/core/input.h"

#include "engine/core/runtime.h"

#include <algorithm>

namespace engine {

void InputState::QueueKey(KeyCode key, bool down) { queuedKeys_.push_back({key, down}); }

void InputState::QueuePointer(const PointerEvent& e) { queuedPointers_.push_back(e); }

void InputState::BeginFrame() {
  pressed_.fill(false);
  released_.fill(false);
  for (const KeyChange& c : queuedKeys_) {
    const size_t i = Index(c.key);
    if (i == 0) continue;
    if (c.down && !held_[i]) pressed_[i] = true;
    if (!c.down && held_[i]) released_[i] = true;
    held_[i] = c.down;
  }
  queuedKeys_.clear();
  frameEvents_ = std::move(queuedPointers_);
  queuedPointers_.clear();
}

void InputState::ReleaseAll() {
  for (size_t i = 1; i < kCount; ++i) {
    if (held_[i]) queuedKeys_.push_back({static_cast<KeyCode>(i), false});
  }
}

bool InputState::anyKey() const { return std::any_of(held_.begin() + 1, held_.end(), [](bool b) { return b; }); }

bool Input::GetKey(KeyCode key) { return Runtime::Current().input().GetKey(key); }
bool Input::GetKeyDown(KeyCode key) { return Runtime::Current().input().GetKeyDown(key); }
bool Input::GetKeyUp(KeyCode key) { return Runtime::Current().input().GetKeyUp(key); }
bool Input::anyKey() { return Runtime::Current().input().anyKey(); }

}  // namespace engine
