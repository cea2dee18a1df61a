#pragma once

#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "game/pool/object_pool.h"

/// A puff of a material (a splash, chips, sparks, grit) where something hit a prop. The
/// puffs come from the shared pool: a prop hit over and over reuses the same few objects
/// instead of building and destroying one each time. The look is the template's
/// ("Prefabs/ImpactPuff"); a puff goes back to the pool when its time is up.
class ImpactPuff : public engine::Component, public Tarn::ObjectPool::IPoolable {
 public:
  static constexpr const char* kTemplatePath = "Prefabs/ImpactPuff";
  static constexpr const char* kPoolName = "ImpactPuff";
  static constexpr int kMaxIdle = 8;
  static constexpr float kLifetime = 1.2f;  ///< seconds

  /// The layer of the prop that was hit: which material the puff shows.
  int material = 0;

  /// A puff of the prop layer's material at `world`; a no-op without the template.
  static ImpactPuff* Show(int propLayer, glm::vec2 world);
  /// The shared pool of puffs, made on first use; null without the template.
  static Tarn::ObjectPool::ObjectPool<ImpactPuff>* Pool();

  void OnSpawn() override;
  void OnDespawn() override {}
  /// Times it has been handed out: the look fires a burst at each new one.
  int spawns() const { return spawns_; }

 protected:
  void Update() override;

 private:
  int spawns_ = 0;
  float age_ = 0.0f;
};
