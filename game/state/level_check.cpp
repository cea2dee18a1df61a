#include "game/state/level_check.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "game/results/finish.h"
#include "game/riding/bike_spawn_position.h"
#include "game/state/terrain_shape.h"

#include <fmt/format.h>

namespace {

// Live once the level is: the object and every ancestor up to the level's root switched on.
bool LiveIn(const engine::GameObject& o, const engine::GameObject& level) {
  for (const engine::GameObject* at = &o; at; at = at->parentObject()) {
    if (!at->activeSelf()) return false;
    if (at == &level) return true;
  }
  return true;
}

bool Live(const engine::Component& c, const engine::GameObject& level) {
  return c.enabled() && LiveIn(c.gameObject(), level);
}

// "Tunnel/Roof": the object's path inside the level, as the level document names it.
std::string PathIn(const engine::GameObject& o, const engine::GameObject& level) {
  if (&o == &level) return ".";
  std::string path = o.name;
  for (const engine::GameObject* at = o.parentObject(); at && at != &level; at = at->parentObject()) {
    path = at->name + "/" + path;
  }
  return path;
}

}  // namespace

std::vector<std::string> MissingForPlay(const engine::GameObject& level) {
  std::vector<std::string> missing;

  bool spawn = false;
  for (const BikeSpawnPosition* s : level.GetComponentsInChildren<BikeSpawnPosition>(true)) {
    if (!Live(*s, level)) continue;
    if (*BikeSpawnPosition::RiderTemplatePath(s->bikeAndCharacterType) == '\0') {
      missing.push_back(fmt::format("spawn point \"{}\" has rider type {} (0 to 2 exist)",
                                    PathIn(s->gameObject(), level), s->bikeAndCharacterType));
      continue;
    }
    spawn = true;
  }
  // A bad type already says the spawn point is there; "none" would only add noise.
  if (!spawn && missing.empty()) missing.push_back("no spawn point (a BikeSpawnPosition component)");

  bool finish = false;
  for (const Finish* f : level.GetComponentsInChildren<Finish>(true)) finish = finish || Live(*f, level);
  if (!finish) missing.push_back("no finish (a Finish component)");

  bool ground = false;
  std::vector<std::string> emptyTerrain;
  for (const TerrainShape* t : level.GetComponentsInChildren<TerrainShape>(true)) {
    if (!Live(*t, level)) continue;
    // The least a shape can be drawn and collided with: a segment, or a triangle.
    const size_t needed = t->closed ? 3 : 2;
    if (t->points.size() < needed) {
      emptyTerrain.push_back(fmt::format("terrain \"{}\" has {} point{} (a {} needs {})",
                                         PathIn(t->gameObject(), level), t->points.size(),
                                         t->points.size() == 1 ? "" : "s", t->closed ? "closed shape" : "surface",
                                         needed));
      continue;
    }
    ground = ground || t->gameObject().layer() == engine::Layers::Ground;
  }
  // Ground laid out with plain colliders rides as well as terrain does.
  for (const engine::Collider2D* c : level.GetComponentsInChildren<engine::Collider2D>(true)) {
    if (ground) break;
    ground = Live(*c, level) && !c->isTrigger() && c->gameObject().layer() == engine::Layers::Ground &&
             !c->gameObject().GetComponent<TerrainShape>();
  }
  if (!ground) missing.push_back("no ground (a TerrainShape with points, or a solid collider, on layer Ground)");
  missing.insert(missing.end(), emptyTerrain.begin(), emptyTerrain.end());
  return missing;
}
