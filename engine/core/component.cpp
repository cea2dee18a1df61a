/*
 * Forwards a component's requests for routines, timed calls and state changes to the Runtime of
 * its game object, passing itself as the owner. Apart from SetEnabled and the named-method table,
 * these methods need gameObject_, which is null until GameObject attaches the component, so they
 * cannot be used in a constructor.
 */
#include "engine/core/component.h"

#include "engine/core/runtime.h"

namespace engine {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name; }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Before attachment only the flag is stored; attaching runs the refresh that takes it into
  // account.
  if (gameObject_) gameObject_->runtime().RefreshComponent(*this);
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return gameObject_->runtime().StartRoutine(*this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { gameObject_->runtime().StopRoutine(handle); }

void Component::StopAllCoroutines() { gameObject_->runtime().StopRoutinesOf(*this); }

void Component::Invoke(const std::string& method, float seconds) {
  Runtime& rt = gameObject_->runtime();
  rt.AddInvoke(*this, method, rt.time().time + std::max(0.0f, seconds), -1.0f);
}

void Component::InvokeRepeating(const std::string& method, float seconds, float repeatSeconds) {
  Runtime& rt = gameObject_->runtime();
  // A zero or negative interval becomes -1, the value Invoke passes for its single call.
  rt.AddInvoke(*this, method, rt.time().time + std::max(0.0f, seconds), repeatSeconds > 0.0f ? repeatSeconds : -1.0f);
}

// A null method name stands for all of this component's invokes, here and in IsInvoking.
void Component::CancelInvoke() { gameObject_->runtime().CancelInvokes(*this, nullptr); }

void Component::CancelInvoke(const std::string& method) { gameObject_->runtime().CancelInvokes(*this, &method); }

bool Component::IsInvoking() const { return gameObject_->runtime().HasInvoke(*this, nullptr); }

bool Component::IsInvoking(const std::string& method) const { return gameObject_->runtime().HasInvoke(*this, &method); }

void Component::RegisterMethod(const std::string& method, std::function<void()> fn) { methods_[method] = std::move(fn); }

// False also when the name is registered with an empty function.
bool Component::CallNamed(const std::string& method) {
  auto it = methods_.find(method);
  if (it == methods_.end() || !it->second) return false;
  auto fn = it->second;  // the call may re-register or destroy
  fn();
  return true;
}

}  // namespace engine
