#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

// Keeps a display mesh turned like another object: a mesh that must sit in one place of
// the model (and so cannot be the target's child) still spins with the target.
class FrontWheelMeshFake : public engine::Component {
 public:
  // The object whose world rotation is copied.
  engine::Ref<engine::GameObject> targetrotation;

 protected:
  void Update() override;
};
