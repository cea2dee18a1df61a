/*
 * Registers the moving mechanisms with the component registry and then adds checks that look for
 * settings a piece cannot work without. Each check reads one component and returns a list of
 * problems, empty when there is nothing to report. Problems built by Refusal carry a true flag and
 * stand for a piece that would do nothing useful; those built without it describe a lesser loss,
 * such as wheels that do not turn. Where a piece collects its partners on waking, its check has to
 * search the same places, so the two must be changed together.
 */
#include "game/level_objects/mechanisms.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/physics/box_collider2d.h"
#include "game/level_objects/carriers.h"
#include "game/level_objects/collision_triggers.h"
#include "game/level_objects/level_object_checks.h"
#include "game/level_objects/road_move.h"
#include "game/level_objects/shuttles.h"
#include "game/level_objects/sun.h"

namespace {

using level_objects::SettingProblem;
using Problems = std::vector<SettingProblem>;

// The piece would be placed and never move: a road that stays broken, a platform that
// never comes. The designer believes it works and the rider meets a gap.
SettingProblem Refusal(const char* field, const char* what) { return {field, what, true}; }

// The checks see a copy that never woke, so what a piece collects when it wakes is looked
// for in the tree the way it will look.
template <class T>
bool AnyAtOrBelow(const engine::GameObject& go) {
  return !go.GetComponentsInChildren<T>(true).empty();
}

void RegisterChecks() {
  using level_objects::RegisterSettingCheck;
  RegisterSettingCheck<RoadMoveCheck>("RoadMoveCheck", [](const RoadMoveCheck& c) {
    // A filled list is accepted as it stands; its entries are not looked at.
    if (!c.roadMove.empty()) return Problems{};
    const engine::GameObject* parent = c.gameObject().parentObject();
    // Follows the search in RoadMoveCheck::Awake: the object's own subtree, then the parent's,
    // which takes in its siblings. An object without a parent has only the first.
    const bool any = AnyAtOrBelow<RoadMove>(c.gameObject()) || (parent && AnyAtOrBelow<RoadMove>(*parent));
    return any ? Problems{} : Problems{Refusal("roadMove", "no RoadMove on the object, below it or beside it; nothing moves")};
  });
  RegisterSettingCheck<RoadMove>("RoadMove", [](const RoadMove& r) {
    // Uses the same child name as RoadMove::Awake. Not a refusal, because the road piece still
    // moves without its gear.
    if (r.hasGear && !r.transform().Find("Gear")) return Problems{{"hasGear", "no child named \"Gear\"; no gear turns"}};
    return Problems{};
  });
  RegisterSettingCheck<MoveBetweenPoints>("MoveBetweenPoints", [](const MoveBetweenPoints& m) {
    // An exact comparison with zero: even a tiny distance such as (0, 0.01, 0) passes.
    if (m.distance == glm::vec3(0.0f)) return Problems{Refusal("distance", "not set; the shuttle has nowhere to go")};
    return Problems{};
  });
  RegisterSettingCheck<AxeListController>("AxeListController", [](const AxeListController& a) {
    return AnyAtOrBelow<MoveBetweenPoints>(a.gameObject())
               ? Problems{}
               : Problems{Refusal("axeMovelist", "no MoveBetweenPoints on the object or below it; no axe swings")};
  });
  RegisterSettingCheck<Semicircle>("Semicircle", [](const Semicircle& s) {
    return s.selfRotate ? Problems{} : Problems{Refusal("selfRotate", "not set; the piece never turns")};
  });
  RegisterSettingCheck<MoveToFinishTruck>("MoveToFinishTruck", [](const MoveToFinishTruck& t) {
    // Problems are gathered rather than returned at the first one, so a single pass reports
    // everything wrong with the truck.
    Problems out;
    // Either source is enough: a collider set by hand or one on the truck itself.
    if (!t.selfBoxCollider && !t.gameObject().GetComponent<engine::BoxCollider2D>()) {
      out.push_back(Refusal("selfBoxCollider", "not set and no BoxCollider2D on the truck; the bike never boards"));
    }
    // Xdistance is compared with the truck's world x, so it is a coordinate and not a length. For
    // a truck at x = 50, values of 40 and 50 are refused and 60 passes.
    if (t.Xdistance <= t.transform().position().x) {
      out.push_back(Refusal("Xdistance", "not beyond the truck; it would stop where it stands"));
    }
    if (t.tyreRotateList.empty()) out.push_back({"tyreRotateList", "empty; the tyres do not turn"});
    return out;
  });
  RegisterSettingCheck<HideObj>("HideObj", [](const HideObj& h) {
    Problems out;
    // The trigger must be on this very object; one on a child does not count.
    if (!h.gameObject().GetComponent<CollisionEventTrigger>()) {
      out.push_back(Refusal("trigger", "no CollisionEventTrigger on the object; nothing is ever hidden"));
    }
    if (h.hideObjs.empty()) out.push_back({"hideObjs", "empty; nothing to hide"});
    return out;
  });
  RegisterSettingCheck<CollisionEventTrigger>("CollisionEventTrigger", [](const CollisionEventTrigger& t) {
    // The layers form a mask, and a mask of zero selects no layer.
    return t.CollisionLayers != 0 ? Problems{}
                                  : Problems{Refusal("CollisionLayers", "no layer; the trigger never fires")};
  });
  RegisterSettingCheck<CollisionTrigger>("CollisionTrigger", [](const CollisionTrigger& c) {
    if (c.collisionEvent) return Problems{};
    const engine::GameObject* parent = c.gameObject().parentObject();
    // With a parent, its subtree is searched, which already includes this object and its siblings.
    // Only an object at the top level searches its own subtree.
    const bool any = parent ? AnyAtOrBelow<CollisionEventTrigger>(*parent) : AnyAtOrBelow<CollisionEventTrigger>(c.gameObject());
    return any ? Problems{}
               : Problems{Refusal("collisionEvent", "not set and no CollisionEventTrigger under the parent; it never moves")};
  });
  RegisterSettingCheck<SunSpawnPoint>("SunSpawnPoint", [](const SunSpawnPoint& s) {
    return s.Sun ? Problems{} : Problems{Refusal("Sun", "not set; no sun is shown")};
  });
}

}  // namespace

void RegisterMechanismComponents(engine::ComponentRegistry& registry) {
  RegisterRoadMoveComponents(registry);
  RegisterShuttleComponents(registry);
  RegisterCarrierComponents(registry);
  RegisterCollisionTriggerComponents(registry);
  RegisterSunComponents(registry);
  RegisterChecks();
}
