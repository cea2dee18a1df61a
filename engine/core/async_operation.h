#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace engine {

/// Something that finishes on a later frame (a scene or resource load). Completion
/// callbacks run on the main thread at the point of the frame where the work finishes.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  bool isDone() const { return done_; }
  /// 0 to 1.
  float progress() const { return done_ ? 1.0f : progress_; }
  /// Runs at completion, or at once when already complete.
  void OnCompleted(std::function<void(AsyncOperation&)> fn);

  // Used by whoever performs the work.
  void SetProgress(float p) { progress_ = p; }
  void Complete();

 private:
  bool done_ = false;
  float progress_ = 0.0f;
  std::vector<std::function<void(AsyncOperation&)>> callbacks_;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace engine
