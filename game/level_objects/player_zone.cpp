/*
 * Turns the separate enter and exit events of the player's shapes into one arrival. It keeps the
 * list of shapes now inside, and an arrival is an entry into an empty list: three shapes entering
 * in turn give true, false, false.
 */
#include "game/level_objects/player_zone.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"

bool PlayerZone::Enter(engine::Collider2D& other) {
  if (other.gameObject().layer() != engine::Layers::Player) return false;
  // Shapes destroyed inside never sent their exit to a zone that was not listening yet.
  std::erase_if(inside_, [](const engine::Ref<engine::Collider2D>& c) { return !c; });
  // Taken after dead entries are dropped and before the new one is added; a leftover dead entry
  // would hide the next arrival.
  const bool first = inside_.empty();
  if (std::none_of(inside_.begin(), inside_.end(), [&](const auto& c) { return c.Get() == &other; })) {
    inside_.emplace_back(&other);
  }
  return first;
}

void PlayerZone::Exit(engine::Collider2D& other) {
  std::erase_if(inside_, [&](const engine::Ref<engine::Collider2D>& c) { return !c || c.Get() == &other; });
}

int PlayerZone::inside() const {
  return static_cast<int>(std::count_if(inside_.begin(), inside_.end(), [](const auto& c) { return bool(c); }));
}
