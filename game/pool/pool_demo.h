#pragma once

// The pool's demonstration: three kinds of item made from their templates with a key
// (S stones, W woods, C crystals, ten at a time) and put back in their pools by pointing
// at them. Developer content: no shipped scene uses it.

#include <glm/vec2.hpp>

#include "engine/core/asset.h"
#include "engine/core/component.h"
#include "game/pool/object_pool.h"

namespace engine {
class ComponentRegistry;
class Transform;
}  // namespace engine

namespace Tarn::ObjectPool {

/// Where the primary pointer is over the gameplay plane and whether it is held, as of this
/// frame; null when there is no main camera.
struct PointerOnPlane {
  bool held = false;
  bool known = false;
  glm::vec2 world{0.0f};
};
PointerOnPlane PrimaryPointer();

/// A pooled item: handed out at its parent's origin; each frame (only while the pointer is
/// held, unless `kEveryFrame`) it puts itself back in its pool when the pointer is over one
/// of its own colliders, logging that collider's name.
template <class Self, bool kEveryFrame>
class PooledItem : public engine::Component, public IPoolable {
 public:
  void OnSpawn() override;
  void OnDespawn() override {}

 protected:
  void Update() override;
  /// Called each frame the item looks for the pointer.
  virtual void Looking() {}
};

class Stone : public PooledItem<Stone, false> {
 public:
  static constexpr const char* kPoolName = "Tarn.ObjectPool.Stone";
};

class Wood : public PooledItem<Wood, false> {
 public:
  static constexpr const char* kPoolName = "Tarn.ObjectPool.Wood";

 protected:
  void Looking() override;
};

class Crystal : public PooledItem<Crystal, true> {
 public:
  static constexpr const char* kPoolName = "Crystal";
};

/// Makes the three pools when created (stones 10/30, woods 15/40, crystals 5/20, each under
/// its parent) and hands out ten of a kind at each press of S, W or C.
class ItemController : public engine::Component {
 public:
  engine::TemplatePtr stoneTemplate;
  engine::TemplatePtr woodTemplate;
  engine::TemplatePtr crystalTemplate;
  engine::Transform* stoneParent = nullptr;
  engine::Transform* woodParent = nullptr;
  engine::Transform* crystalParent = nullptr;

  static constexpr int kPerPress = 10;

 protected:
  void Awake() override;
  void Update() override;
};

void RegisterPoolDemoComponents(engine::ComponentRegistry& registry);

}  // namespace Tarn::ObjectPool
