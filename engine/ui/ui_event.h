#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace engine {

/// A list of listeners a widget calls (onClick, onValueChanged). Listeners may add or
/// remove listeners while being called; changes apply from the next Invoke.
template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;
  using ListenerId = int;

  /// Returns an id for RemoveListener.
  ListenerId AddListener(Listener fn) {
    listeners_.emplace_back(nextId_, std::move(fn));
    return nextId_++;
  }
  void RemoveListener(ListenerId id) {
    std::erase_if(listeners_, [&](const auto& l) { return l.first == id; });
  }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }

  void Invoke(Args... args) const {
    const auto copy = listeners_;
    for (const auto& [id, fn] : copy) {
      if (fn) fn(args...);
    }
  }

 private:
  std::vector<std::pair<ListenerId, Listener>> listeners_;
  ListenerId nextId_ = 1;
};

}  // namespace engine
