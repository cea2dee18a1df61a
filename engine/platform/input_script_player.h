#pragma once

#include "engine/platform/input_script.h"

#include <glm/vec2.hpp>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class Runtime;

/// Plays a parsed input script into a runtime on the unscaled clock: keys go down and up,
/// taps and presses become pointer events at the centre of the UI object named by path,
/// and pad lines drive the runtime's game controller as if one were plugged in. The
/// scripted pad's rumble is written to the trace ("pad_rumble": low, high, ms).
class InputScriptPlayer {
 public:
  /// Where on screen (window pixels) an object can be pressed; null when it cannot.
  using Locator = std::function<std::optional<glm::vec2>(GameObject&)>;

  explicit InputScriptPlayer(std::vector<InputScriptEvent> events) : events_(std::move(events)) {}

  /// The UI toolkit installs how objects are located on screen.
  static void SetLocator(Locator locator);

  /// Queues every event due at `unscaledTime` (call before each frame). False once a
  /// script error happened; `error()` then says "input script line N: ...".
  bool Feed(Runtime& rt, double unscaledTime);
  const std::string& error() const { return error_; }
  bool finished() const { return next_ >= events_.size() && pendingUps_.empty(); }

 private:
  bool PointerAt(Runtime& rt, const InputScriptEvent& e, glm::vec2& out);
  void FeedPad(Runtime& rt, const InputScriptEvent& e);
  void ConnectPad(Runtime& rt);

  std::vector<InputScriptEvent> events_;
  size_t next_ = 0;
  std::string error_;
  // Taps lift on the frame after they press, so the UI sees a real click.
  struct PendingUp {
    int pointerId;
    glm::vec2 position;
  };
  std::vector<PendingUp> pendingUps_;
  std::map<std::string, PendingUp> held_;
  int nextPointerId_ = 100;
  bool padConnected_ = false;
};

}  // namespace engine
