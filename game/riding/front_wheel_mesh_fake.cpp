/*
 * Turns this object to the target's rotation each frame; without a target it stays as it is.
 */
#include "game/riding/front_wheel_mesh_fake.h"

#include "engine/core/transform.h"

void FrontWheelMeshFake::Update() {
  if (engine::GameObject* target = targetrotation.Get()) transform().SetRotation(target->transform().rotation());
}
