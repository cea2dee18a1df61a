/*
 * Shows short-lived puffs drawn from one shared pool. Show takes a puff from Pool, gives it the
 * prop's layer and moves it to the hit; Update then counts its age and releases it when its
 * lifetime is over.
 */
#include "game/level_objects/impact_puff.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/resources.h"

// Creates the manager object if there is none, then the pool if the manager lacks one. Without the
// template it returns null and the next call tries the load again.
Tarn::ObjectPool::ObjectPool<ImpactPuff>* ImpactPuff::Pool() {
  using Tarn::ObjectPool::ObjectPoolManager;
  ObjectPoolManager* manager = ObjectPoolManager::_Instance();
  if (!manager) {
    engine::GameObject* go = engine::GameObject::Create("ObjectPoolManager");
    manager = go->AddComponent<ObjectPoolManager>();
  }
  if (!manager) return nullptr;
  if (auto* pool = manager->PoolOf<ImpactPuff>()) return pool;
  engine::TemplatePtr templ = engine::Resources::Load<engine::Template>(kTemplatePath);
  if (!templ) return nullptr;
  return &manager->CreatePool<ImpactPuff>(std::move(templ), 0, kMaxIdle);
}

ImpactPuff* ImpactPuff::Show(int propLayer, glm::vec2 world) {
  auto* pool = Pool();
  if (!pool) return nullptr;
  ImpactPuff* puff = pool->Get();
  if (!puff) return nullptr;
  puff->material = propLayer;
  // The hit gives only x and y; z stays the puff's own, so its depth is not changed.
  const glm::vec3 at = puff->transform().position();
  puff->transform().SetPosition({world.x, world.y, at.z});
  return puff;
}

void ImpactPuff::OnSpawn() {
  transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  age_ = 0.0f;
  ++spawns_;
}

void ImpactPuff::Update() {
  age_ += engine::Time::deltaTime();
  // With steps of 0.5 s the age goes 0.5, 1.0, 1.5, and the third update passes 1.2 and ends the
  // puff.
  if (age_ < kLifetime) return;
  age_ = 0.0f;
  if (auto* pool = Pool()) {
    pool->Release(this);
  } else {
    // With no pool to go back to, the puff is at least switched off.
    gameObject().SetActive(false);
  }
}
