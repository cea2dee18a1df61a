#pragma once

#include <vector>

#include "engine/core/object.h"

namespace engine {
class Collider2D;
}

/// Tells a trigger when the player rides in. The bike and the rider are a dozen shapes,
/// each entering a zone on its own, often in the same few steps; a zone that acts "each
/// time the player enters" means each time the player arrives, not each time one more of
/// the shapes does. A player that leaves the zone whole and comes back arrives again.
class PlayerZone {
 public:
  /// A shape entered: true when it is the first of the player's shapes in the zone.
  bool Enter(engine::Collider2D& other);
  /// A shape left.
  void Exit(engine::Collider2D& other);
  /// Player shapes in the zone now.
  int inside() const;

 private:
  std::vector<engine::Ref<engine::Collider2D>> inside_;
};
