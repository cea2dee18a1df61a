#include "engine/platform/player_prefs.h"

#include <mutex>

namespace engine {
namespace {

struct Binding {
  std::mutex mutex;
  std::shared_ptr<PrefsStore> store;
};

Binding& Current() {
  static Binding binding;
  return binding;
}

}  // namespace

void PlayerPrefs::Use(std::shared_ptr<PrefsStore> store) {
  Binding& b = Current();
  std::lock_guard lock(b.mutex);
  b.store = std::move(store);
}

std::shared_ptr<PrefsStore> PlayerPrefs::Store() {
  Binding& b = Current();
  std::lock_guard lock(b.mutex);
  if (!b.store) b.store = PrefsStore::CreateInMemory();
  // Handed out by value so a store rebound meanwhile stays alive until this call is done.
  return b.store;
}

}  // namespace engine
