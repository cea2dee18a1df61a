#pragma once

#include "engine/core/async_operation.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

namespace engine {

class Component;
class Runtime;

/// Identifies a running routine so it can be stopped; 0 is "none".
using RoutineHandle = std::uint64_t;

namespace detail {

struct WaitState {
  enum class Kind { NextFrame, Seconds, Realtime, FixedUpdate, Until, Async, Child };
  Kind kind = Kind::NextFrame;
  double until = 0.0;          // Seconds: game time; Realtime: realtime since start-up
  std::int64_t frame = 0;      // NextFrame: the frame the wait began in
  std::function<bool()> predicate;
  AsyncOperationPtr op;
  RoutineHandle child = 0;
};

}  // namespace detail

/// A timed routine: a C++20 coroutine started with Component::StartCoroutine.
///
///   Routine Blink() { co_await WaitForSeconds{0.5f}; ... }
///
/// @warning A routine is owned by the component that started it and stops (its frame is
/// destroyed) when that component is disabled or destroyed: never let it touch locals of
/// the caller by reference.
class Routine {
 public:
  struct promise_type {
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();

    detail::WaitState wait;
    Runtime* runtime = nullptr;
    Component* owner = nullptr;
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
  Routine& operator=(Routine&& o) noexcept;
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine();

  /// Gives up ownership of the coroutine frame (the scheduler takes it).
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // Awaiting a routine inside another runs it as a child and resumes when it ends.
  bool await_ready() const noexcept { return false; }
  void await_suspend(Handle parent);
  void await_resume() const noexcept {}

 private:
  Handle handle_{};
};

/// Resumes on the next frame.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes once `seconds` of scaled game time have passed (never while the time scale is 0).
struct WaitForSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes once `seconds` of unscaled time have passed.
struct WaitForSecondsRealtime {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes after the next physics step.
struct WaitForFixedUpdate {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

// The waits that hold a std::function or a shared_ptr have real constructors: g++ 12
// destroys a braced aggregate temporary twice when it is awaited directly
// (co_await Wait{op}), which frees the operation under the routine's feet.

/// Resumes on the first frame (from the next one on) where `predicate` is true.
struct WaitUntil {
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  std::function<bool()> predicate;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

/// Resumes once the operation is done.
struct Wait {
  explicit Wait(AsyncOperationPtr o) : op(std::move(o)) {}
  AsyncOperationPtr op;
  bool await_ready() const noexcept { return !op || op->isDone(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};

}  // namespace engine
