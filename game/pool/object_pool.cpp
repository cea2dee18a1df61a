/*
 * Decides which manager is the shared one, through instance_, which Awake claims and OnDestroy
 * gives up.
 */
#include "game/pool/object_pool.h"

namespace Tarn::ObjectPool {

engine::Ref<ObjectPoolManager> ObjectPoolManager::instance_;

void ObjectPoolManager::Awake() {
  if (ObjectPoolManager* shared = instance_.Get(); shared && shared != this) {
    engine::Destroy(&gameObject());
    return;
  }
  instance_ = this;
  pools.clear();
  engine::DontDestroyOnLoad(&gameObject());
}

void ObjectPoolManager::OnDestroy() {
  // A duplicate that removed itself in Awake also ends up here and must not clear the survivor's
  // reference.
  if (instance_.Get() == this) instance_.Reset();
}

}  // namespace Tarn::ObjectPool
