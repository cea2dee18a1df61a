/*
 * Queues completion callbacks until Complete sets done_ and runs them; one added afterwards, even
 * from inside a callback, runs immediately.
 */
#include "engine/core/async_operation.h"

namespace engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
  if (done_) {
    fn(*this);
  } else {
    callbacks_.push_back(std::move(fn));
  }
}

void AsyncOperation::Complete() {
  if (done_) return;
  done_ = true;
  auto callbacks = std::move(callbacks_);
  for (auto& fn : callbacks) fn(*this);
}

}  // namespace engine
