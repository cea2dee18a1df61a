#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

#include <glm/gtc/quaternion.hpp>

class Bike;

// The ghost on screen: a translucent copy of the player's bike and rider, made from their
// meshes once the rider has spawned (posed as they sit at the start), and moved each
// frame to the best run's recorded pose at the same time of the run. It has no bodies
// or colliders, so it cannot touch the player's world. Gone after the best run's finish
// and whenever ghosts are turned off.
class GhostRider : public engine::Component {
 public:
  /// How strongly the ghost shows, 0..1.
  float alpha = 0.38f;

  /// Creates the ghost's object in the active scene.
  static GhostRider* Spawn();

 protected:
  void LateUpdate() override;

 private:
  bool Build();
  void Show(bool on);

  bool built_ = false;
  bool shown_ = true;
  float depth_ = 0.0f;    // the player's bike's z: the ghost rides in the same plane
  glm::quat rest_{1, 0, 0, 0};  // the bike's rotation beside its turn about z
  engine::Ref<engine::GameObject> body_;
};
