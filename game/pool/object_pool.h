#pragma once

// A pool of scene objects made from one template, so things the game creates and drops
// again and again (impact puffs, splinters) are switched off and handed out again instead
// of being built and destroyed each time. The pool bounds only what it keeps idle: `Get`
// always hands something out, and a release beyond `MaxCount` idle ones destroys the
// object instead of keeping it.

#include <deque>
#include <fmt/format.h>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <utility>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"

namespace Tarn::ObjectPool {

/// A pooled component may implement this to hear when it is handed out and taken back.
class IPoolable {
 public:
  virtual ~IPoolable() = default;
  virtual void OnSpawn() = 0;
  virtual void OnDespawn() = 0;
};

/// Idle instances of `T`, oldest first. `T` is a component on the template's root.
template <class T>
class ObjectPool {
 public:
  ObjectPool(engine::TemplatePtr templ, int defaultCount, int maxCount)
      : ObjectPool(std::move(templ), defaultCount, maxCount, nullptr) {}
  ObjectPool(engine::TemplatePtr templ, int defaultCount, int maxCount, engine::Transform* parent)
      : template_(std::move(templ)), parent(parent ? &parent->gameObject() : nullptr), DefaultCount(defaultCount), MaxCount(maxCount) {}

  /// The oldest idle instance, or a new one when none is idle; switched on, and told.
  /// Null only when the template cannot make a `T` (logged).
  T* Get() {
    T* item = nullptr;
    while (!poolQueue.empty() && !item) {
      // An idle instance destroyed behind the pool's back (its scene went) is skipped.
      item = poolQueue.front().Get();
      poolQueue.pop_front();
    }
    if (!item) item = Make();
    if (!item) return nullptr;
    item->gameObject().SetActive(true);
    if (auto* p = dynamic_cast<IPoolable*>(item)) p->OnSpawn();
    return item;
  }

  /// Takes `obj` back: idle and switched off, or destroyed when `MaxCount` are idle already.
  void Release(T* obj) {
    if (!obj) return;
    if (static_cast<int>(poolQueue.size()) >= MaxCount) {
      engine::Destroy(&obj->gameObject());
      return;
    }
    if (auto* p = dynamic_cast<IPoolable*>(obj)) p->OnDespawn();
    obj->gameObject().SetActive(false);
    poolQueue.emplace_back(obj);
  }

  const engine::TemplatePtr& templ() const { return template_; }
  int idleCount() const { return static_cast<int>(poolQueue.size()); }
  /// Instances this pool has built, handed out or idle or destroyed since.
  int madeCount() const { return made_; }

  std::deque<engine::Ref<T>> poolQueue;
  /// The object new instances are made under; may be empty.
  engine::Ref<engine::GameObject> parent;
  /// Kept as given: the pool starts empty and builds on demand.
  int DefaultCount = 0;
  /// The most idle instances kept.
  int MaxCount = 0;

 private:
  T* Make() {
    if (!template_) {
      engine::Log::Error("object pool: no template to make an instance from");
      return nullptr;
    }
    engine::GameObject* under = parent.Get();
    engine::GameObject* go = engine::Instantiate(*template_, under ? &under->transform() : nullptr);
    if (!go) return nullptr;
    T* item = go->GetComponent<T>();
    if (!item) {
      engine::Log::Errorf("object pool: template \"{}\" has no {} on its root", template_->name, typeid(T).name());
      engine::Destroy(go);
      return nullptr;
    }
    ++made_;
    return item;
  }

  engine::TemplatePtr template_;
  int made_ = 0;
};

/// The pools of the whole run, one per component type. The first manager becomes the
/// shared one and survives scene changes; a later one removes its own object.
class ObjectPoolManager : public engine::Component {
 public:
  /// The shared manager, or null before one woke.
  static ObjectPoolManager* _Instance() { return instance_.Get(); }
  /// Forgets the shared manager (tests start each world fresh).
  static void ResetStaticState() { instance_.Reset(); }

  template <class T>
  ObjectPool<T>& CreatePool(engine::TemplatePtr templ, int defaultCount, int maxCount) {
    return CreatePool<T>(std::move(templ), nullptr, defaultCount, maxCount);
  }
  /// Replaces any earlier pool of `T`; the earlier pool's instances are no longer tracked.
  template <class T>
  ObjectPool<T>& CreatePool(engine::TemplatePtr templ, engine::Transform* parent, int defaultCount, int maxCount) {
    auto pool = std::make_shared<ObjectPool<T>>(std::move(templ), defaultCount, maxCount, parent);
    ObjectPool<T>& ref = *pool;
    pools[std::type_index(typeid(T))] = std::shared_ptr<void>(pool, pool.get());
    return ref;
  }

  template <class T>
  ObjectPool<T>* PoolOf() const {
    const auto it = pools.find(std::type_index(typeid(T)));
    return it == pools.end() ? nullptr : static_cast<ObjectPool<T>*>(it->second.get());
  }

  template <class T>
  T* Get() {
    ObjectPool<T>* pool = PoolOf<T>();
    if (!pool) {
      engine::Log::Error(fmt::format("No pool found for type {0}. Make sure to create a pool first.", TypeName<T>()));
      return nullptr;
    }
    return pool->Get();
  }

  template <class T>
  void Release(T* obj) {
    if (!obj) return;
    if (ObjectPool<T>* pool = PoolOf<T>()) {
      pool->Release(obj);
      return;
    }
    engine::Log::Error(fmt::format("No pool found for type {0}. Cannot release object.", TypeName<T>()));
    engine::Destroy(&obj->gameObject());
  }

  std::map<std::type_index, std::shared_ptr<void>> pools;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  template <class T>
  static std::string TypeName() {
    if constexpr (requires { T::kPoolName; }) {
      return std::string(T::kPoolName);
    } else {
      return typeid(T).name();
    }
  }
  static engine::Ref<ObjectPoolManager> instance_;
};

}  // namespace Tarn::ObjectPool
