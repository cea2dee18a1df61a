/*
 * Implements how a routine records what it is waiting for, and how its coroutine frame is owned.
 * Each await_suspend fills the WaitState in the awaiting routine's promise and returns, leaving
 * the coroutine suspended until something resumes its handle. Awaiting another Routine hands that
 * one to the runtime as a child.
 */
#include "engine/core/routine.h"

#include "engine/core/component.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

#include <exception>

namespace engine {

void Routine::promise_type::unhandled_exception() {
  // A routine's failure must not cross the frame loop: log it and end the routine.
  try {
    // Rethrows the exception in flight so that the handlers below can tell its type.
    throw;
  } catch (const std::exception& e) {
    Log::Errorf("routine ended by an exception: {}", e.what());
  } catch (...) {
    Log::Error("routine ended by an unknown exception");
  }
}

Routine& Routine::operator=(Routine&& o) noexcept {
  // Without this check a self-move would destroy the frame it is meant to keep.
  if (this != &o) {
    if (handle_) handle_.destroy();
    handle_ = o.handle_;
    o.handle_ = {};
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

void Routine::await_suspend(Handle parent) {
  auto& p = parent.promise();
  p.wait = {};
  p.wait.kind = detail::WaitState::Kind::Child;
  // Ownership of the child moves into StartRoutine. With no owner nothing is started and child
  // stays 0, meaning none.
  p.wait.child = p.owner ? p.runtime->StartRoutine(*p.owner, std::move(*this)) : 0;
}

namespace {
Runtime& RuntimeOf(Routine::Handle h) {
  return h.promise().runtime ? *h.promise().runtime : Runtime::Current();
}
}  // namespace

void NextFrame::await_suspend(Routine::Handle h) const {
  auto& w = h.promise().wait;
  // Resetting first drops what an earlier wait left behind, such as a predicate and its captures.
  w = {};
  w.kind = detail::WaitState::Kind::NextFrame;
  w.frame = RuntimeOf(h).time().frameCount;
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  auto& w = h.promise().wait;
  w = {};
  w.kind = detail::WaitState::Kind::Seconds;
  // Stores an absolute deadline: waiting 0.5 seconds at game time 10 gives 10.5.
  w.until = RuntimeOf(h).time().time + seconds;
}

void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  auto& w = h.promise().wait;
  w = {};
  w.kind = detail::WaitState::Kind::Realtime;
  w.until = RuntimeOf(h).time().unscaledTime + seconds;
}

void WaitForFixedUpdate::await_suspend(Routine::Handle h) const {
  auto& w = h.promise().wait;
  w = {};
  w.kind = detail::WaitState::Kind::FixedUpdate;
}

void WaitUntil::await_suspend(Routine::Handle h) const {
  auto& w = h.promise().wait;
  w = {};
  w.kind = detail::WaitState::Kind::Until;
  w.predicate = predicate;
}

void Wait::await_suspend(Routine::Handle h) const {
  auto& w = h.promise().wait;
  w = {};
  w.kind = detail::WaitState::Kind::Async;
  w.op = op;
}

}  // namespace engine
