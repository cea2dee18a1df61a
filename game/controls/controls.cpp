/*
 * Holds the game's one set of live bindings and its one input capture in a shared static, and
 * answers action queries by testing those bindings against the current runtime's input. A change
 * is made to the live set first and then saved whole. A capture starts with BeginCapture and is
 * polled at most once a frame through SettleCapture, which both capturing and PollCapture call,
 * until PollCapture hands over the catch.
 */
#include "game/controls/controls.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/core/runtime.h"
#include "engine/ui/ui_navigation.h"
#include "game/controls/binding_store.h"

namespace {

struct State {
  ControlBindings bindings = ControlBindings::Defaults();
  BindingCapture capture;
  std::int64_t caughtFrame = -1;
  std::int64_t polledFrame = -1;
  // Caught and not yet taken by the page.
  std::optional<Binding> caught;
};

State& S() {
  static State s;
  return s;
}

const engine::InputState* CurrentInput() {
  engine::Runtime* rt = engine::Runtime::CurrentOrNull();
  return rt ? &rt->input() : nullptr;
}

// -1 without a runtime: no frame has been seen then.
std::int64_t Frame() {
  engine::Runtime* rt = engine::Runtime::CurrentOrNull();
  return rt ? rt->time().frameCount : -1;
}

// Each input is tested by itself and one match is enough, so with the defaults pressing Right
// while D is held still counts as a press of Throttle. An action with no inputs, or no runtime,
// gives false.
template <class Test>
bool AnyBinding(Action action, Test test) {
  const engine::InputState* in = CurrentInput();
  if (!in) return false;
  const auto& bound = S().bindings.Of(action);
  return std::any_of(bound.begin(), bound.end(), [&](const Binding& b) { return test(b, *in); });
}

}  // namespace

void Controls::Load() { S().bindings = BindingStore::Load(); }

const ControlBindings& Controls::bindings() { return S().bindings; }

bool Controls::Held(Action action) { return AnyBinding(action, IsHeld); }
bool Controls::Pressed(Action action) { return AnyBinding(action, WasPressed); }
bool Controls::Released(Action action) { return AnyBinding(action, WasReleased); }

BindResult Controls::Bind(Action action, const Binding& b, const std::optional<Binding>& replacing) {
  BindResult r = S().bindings.Bind(action, b, replacing);
  if (r.ok()) BindingStore::Save(S().bindings);
  return r;
}

bool Controls::Unbind(Action action, const Binding& b) {
  if (!S().bindings.Unbind(action, b)) return false;
  BindingStore::Save(S().bindings);
  return true;
}

void Controls::ResetToDefaults() {
  S().bindings.ResetToDefaults();
  BindingStore::Save(S().bindings);
}

std::vector<BindResult> Controls::ResetToDefaults(Action action) {
  std::vector<BindResult> refused = S().bindings.ResetToDefaults(action);
  // Saved even when some defaults were refused, since the others are already in place.
  BindingStore::Save(S().bindings);
  return refused;
}

void Controls::BeginCapture(Action action, BindingCapture::Devices devices) {
  S().capture.Begin(action, devices, Frame());
  S().caught.reset();
  S().caughtFrame = -1;
  S().polledFrame = -1;
}

void Controls::CancelCapture() {
  S().capture.Cancel();
  // Drops a catch nobody took but leaves caughtFrame, so cancelling on the frame of a catch still
  // keeps the menus aside until the next frame.
  S().caught.reset();
}

namespace {

// Listens once per frame, whoever asks first: the menus asking whether to stand aside and
// the page asking what was caught see the same frame.
void SettleCapture() {
  State& s = S();
  const std::int64_t frame = Frame();
  if (s.polledFrame == frame) return;
  // Marked before the early return below, so a capture is not polled twice in one frame whichever
  // caller comes first.
  s.polledFrame = frame;
  const engine::InputState* in = CurrentInput();
  if (!in || !s.capture.listening()) return;
  if (std::optional<Binding> got = s.capture.Poll(*in, frame)) {
    s.caught = got;
    s.caughtFrame = frame;
  }
}

}  // namespace

std::optional<Binding> Controls::PollCapture() {
  SettleCapture();
  return std::exchange(S().caught, std::nullopt);
}

bool Controls::capturing() {
  SettleCapture();
  return S().capture.listening() || S().caughtFrame == Frame();
}

bool Controls::MenuHasFocus() {
  const engine::UiNavigation* nav = engine::UiNavigation::current();
  return nav && nav->focused() != nullptr;
}

void Controls::ResetStaticState() { S() = State{}; }
