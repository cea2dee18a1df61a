/*
 * Plays parsed script events into the runtime's input queue as time passes. Each call to Feed
 * first lifts the pointers left down by earlier taps, then queues the events that have come due,
 * looking up screen positions for taps and presses through a locator shared by all players. The
 * first failure is kept as an error, and later calls then return false without queuing anything.
 */
#include "engine/platform/input_script_player.h"

#include "engine/core/runtime.h"
#include "engine/platform/trace.h"

#include <fmt/format.h>

namespace engine {
namespace {
InputScriptPlayer::Locator& GlobalLocator() {
  static InputScriptPlayer::Locator locator;
  return locator;
}
}  // namespace

void InputScriptPlayer::SetLocator(Locator locator) { GlobalLocator() = std::move(locator); }

bool InputScriptPlayer::PointerAt(Runtime& rt, const InputScriptEvent& e, glm::vec2& out) {
  GameObject* go = rt.Find(e.target);
  if (!go) {
    error_ = fmt::format("input script line {}: no active object at \"{}\"", e.line, EscapeForMessage(e.target));
    return false;
  }
  const Locator& locate = GlobalLocator();
  // Having no locator installed ends in the same "not on screen" error as a locator that finds no
  // position.
  std::optional<glm::vec2> p = locate ? locate(*go) : std::nullopt;
  if (!p) {
    error_ = fmt::format("input script line {}: \"{}\" is not on screen", e.line, EscapeForMessage(e.target));
    return false;
  }
  out = *p;
  return true;
}

void InputScriptPlayer::ConnectPad(Runtime& rt) {
  InputState& in = rt.input();
  in.QueuePadConnected(true);
  // No motors here: what a test can check is that the game asked.
  in.SetRumbler([](float low, float high, int milliseconds) {
    Trace::Event("pad_rumble", {{"low", low}, {"high", high}, {"ms", milliseconds}});
    return true;
  });
  padConnected_ = true;
}

void InputScriptPlayer::FeedPad(Runtime& rt, const InputScriptEvent& e) {
  InputState& in = rt.input();
  if (e.kind == InputScriptEvent::Kind::PadDisconnect) {
    if (!padConnected_) return;
    in.QueuePadConnected(false);
    in.SetRumbler(nullptr);
    padConnected_ = false;
    return;
  }
  // The connection is queued ahead of the button or axis change that needs it. A repeated "pad
  // connect" does nothing.
  if (!padConnected_) ConnectPad(rt);
  if (e.kind == InputScriptEvent::Kind::PadButton) in.QueuePadButton(e.padButton, e.value > 0.0f);
  if (e.kind == InputScriptEvent::Kind::PadAxis) in.QueuePadAxis(e.padAxis, e.value);
}

bool InputScriptPlayer::Feed(Runtime& rt, double unscaledTime) {
  if (!error_.empty()) return false;
  InputState& in = rt.input();
  // A tap's Up waits for the next call, so Down and Up never share one; a script ending in a tap
  // needs one more call.
  for (const PendingUp& up : pendingUps_) {
    in.QueuePointer({PointerEvent::Type::Up, up.pointerId, up.position});
  }
  pendingUps_.clear();
  // The slack absorbs rounding in summed frame times: ten steps of 0.1 give slightly less than 1,
  // yet an event at 1 still runs then.
  while (next_ < events_.size() && events_[next_].time <= unscaledTime + 1e-9) {
    const InputScriptEvent& e = events_[next_++];
    switch (e.kind) {
      case InputScriptEvent::Kind::KeyDown: in.QueueKey(e.key, true); break;
      case InputScriptEvent::Kind::KeyUp: in.QueueKey(e.key, false); break;
      case InputScriptEvent::Kind::Tap: {
        glm::vec2 p;
        if (!PointerAt(rt, e, p)) return false;
        const int id = nextPointerId_++;
        in.QueuePointer({PointerEvent::Type::Down, id, p});
        pendingUps_.push_back({id, p});
        break;
      }
      case InputScriptEvent::Kind::Press: {
        glm::vec2 p;
        if (!PointerAt(rt, e, p)) return false;
        // A second press of a held path is ignored, though its object must still be found.
        if (held_.count(e.target)) break;
        const int id = nextPointerId_++;
        in.QueuePointer({PointerEvent::Type::Down, id, p});
        held_[e.target] = {id, p};
        break;
      }
      case InputScriptEvent::Kind::Release: {
        // Release uses the stored pointer and position, so it works even if the object has moved
        // or gone. Taps are not recorded here and cannot be released.
        auto it = held_.find(e.target);
        if (it == held_.end()) {
          error_ = fmt::format("input script line {}: release of \"{}\" that was never pressed", e.line,
                               EscapeForMessage(e.target));
          return false;
        }
        in.QueuePointer({PointerEvent::Type::Up, it->second.pointerId, it->second.position});
        held_.erase(it);
        break;
      }
      case InputScriptEvent::Kind::PadConnect:
      case InputScriptEvent::Kind::PadDisconnect:
      case InputScriptEvent::Kind::PadButton:
      case InputScriptEvent::Kind::PadAxis:
        FeedPad(rt, e);
        break;
    }
  }
  return true;
}

}  // namespace engine
