/*
 * Takes contacts between riders out of the physics for each pairing of the two rider layers,
 * leaving all other pairings alone.
 */
#include "game/riding/rider_layers.h"

#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"

void ConfigureRiderCollisions() {
  namespace Layers = engine::Layers;
  using engine::Physics2D;
  Physics2D::IgnoreLayerCollision(Layers::Player, Layers::Player, true);
  Physics2D::IgnoreLayerCollision(Layers::Enemy, Layers::Enemy, true);
  Physics2D::IgnoreLayerCollision(Layers::Enemy, Layers::Player, true);
}
