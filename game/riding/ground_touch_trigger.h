#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/physics/layer_mask.h"

namespace engine {
class Collider2D;
}

// A wheel's ground contact sensor: a trigger collider on the same object, read once per
// physics step. When the mask holds "Default" (where level triggers live) only contacts
// with solid colliders count, so a boost pad or checkpoint does not read as ground.
class GroundTouchTrigger final : public engine::Component {
 public:
  engine::LayerMask GroundLayers;
  bool IsTouching = false;
  // True for the physics step in which IsTouching changed.
  bool HasChanged = false;
  // Game time of the last change, seconds.
  float lastChangeTime = 0.0f;

  // The sensor's collider: set by the template, else the first collider on the object.
  engine::Ref<engine::Collider2D> sensor;

  // Brings the reading up to date for the current physics step; cheap when it already is.
  // The bike calls it so the order of the two components' steps does not matter.
  void Poll();

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  bool ReadContacts() const;
  double polledAt_ = -1.0;
};
