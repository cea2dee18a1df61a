// Input scripts through ParseInputScript. A script either gives every event or one error
// line, never both; the events must be in time order and well formed, and written back
// out one per line they must read as the same events.

#include "engine/core/key_code.h"
#include "engine/platform/input_script.h"
#include "fuzz/fuzz_support.h"

#include <cmath>

namespace {

using engine::InputScriptEvent;
using Kind = InputScriptEvent::Kind;

// The event as a script line says it; pad presses of a trigger come back as its axis.
std::string Line(const InputScriptEvent& e) {
  switch (e.kind) {
    case Kind::KeyDown: return fmt::format("at {} down {}", e.time, e.target);
    case Kind::KeyUp: return fmt::format("at {} up {}", e.time, e.target);
    case Kind::Tap: return fmt::format("at {} tap {}", e.time, e.target);
    case Kind::Press: return fmt::format("at {} press {}", e.time, e.target);
    case Kind::Release: return fmt::format("at {} release {}", e.time, e.target);
    case Kind::PadConnect: return fmt::format("at {} pad connect", e.time);
    case Kind::PadDisconnect: return fmt::format("at {} pad disconnect", e.time);
    case Kind::PadButton: return fmt::format("at {} pad {} {}", e.time, e.value > 0.5f ? "down" : "up", e.target);
    case Kind::PadAxis: return fmt::format("at {} pad axis {} {}", e.time, e.target, e.value);
  }
  return "?";
}

bool IsKeyEvent(Kind kind) { return kind == Kind::KeyDown || kind == Kind::KeyUp; }

size_t LineCount(std::string_view text) {
  if (text.empty()) return 0;
  size_t n = 1;
  for (size_t i = 0; i + 1 < text.size(); ++i) n += text[i] == '\n';
  return n;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const std::string shown = fuzz::Shown(text);
  const engine::InputScriptResult r = engine::ParseInputScript(text);
  const size_t lines = LineCount(text);
  if (!r.ok) {
    FUZZ_CHECK(r.events.empty(), "events beside an error\n" + shown);
    const std::string prefix = "input script line ";
    FUZZ_CHECK(r.error.rfind(prefix, 0) == 0, r.error + "\n" + shown);
    const size_t n = std::stoul(r.error.substr(prefix.size()));
    FUZZ_CHECK(n >= 1 && n <= lines, r.error + "\n" + shown);
    return 0;
  }
  FUZZ_CHECK(r.error.empty(), r.error);

  std::string again;
  for (size_t i = 0; i < r.events.size(); ++i) {
    const InputScriptEvent& e = r.events[i];
    FUZZ_CHECK(std::isfinite(e.time) && e.time >= 0.0, shown);
    FUZZ_CHECK(e.line >= 1 && static_cast<size_t>(e.line) <= lines, shown);
    if (i > 0) {
      const InputScriptEvent& before = r.events[i - 1];
      FUZZ_CHECK(before.time < e.time || (before.time == e.time && before.line < e.line), "events out of order\n" + shown);
    }
    if (IsKeyEvent(e.kind)) {
      FUZZ_CHECK(e.key != engine::KeyCode::None && e.target == engine::KeyName(e.key), shown);
    } else {
      FUZZ_CHECK(e.key == engine::KeyCode::None && !e.target.empty(), shown);
      FUZZ_CHECK(e.target.find_first_of(" \t\r\v\f\n") == std::string::npos && e.target[0] != '#', shown);
    }
    // The shortest text that reads back to the same double.
    again += Line(e) + "\n";
  }

  const engine::InputScriptResult back = engine::ParseInputScript(again);
  FUZZ_CHECK(back.ok, back.error + "\nwritten back:\n" + fuzz::Shown(again));
  FUZZ_CHECK(back.events.size() == r.events.size(), fuzz::Shown(again));
  for (size_t i = 0; i < r.events.size(); ++i) {
    const InputScriptEvent& a = r.events[i];
    const InputScriptEvent& b = back.events[i];
    FUZZ_CHECK(a.time == b.time && a.kind == b.kind && a.target == b.target && a.key == b.key &&
                   a.padButton == b.padButton && a.padAxis == b.padAxis && a.value == b.value,
               "event " + std::to_string(i) + " reads back differently\n" + fuzz::Shown(again));
  }
  return 0;
}
