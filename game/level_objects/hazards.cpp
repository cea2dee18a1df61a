/*
 * Makes the hazard components known to the registry and adds the checks that look for settings a
 * hazard cannot act without. RegisterHazardComponents calls the registration of each hazard
 * family, then RegisterChecks, which stores one lambda per component type in level_objects. Each
 * lambda runs later, when a level tree is checked, and returns a list of problems that is empty
 * when the component is in order. Nearly all problems are refusals; the missing "Brickthorns"
 * child of Obstacle_3 is only a reported gap.
 */
#include "game/level_objects/hazards.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/rigidbody2d.h"
#include "game/level_objects/acanthosphere.h"
#include "game/level_objects/barrel.h"
#include "game/level_objects/brickthorns.h"
#include "game/level_objects/gear.h"
#include "game/level_objects/level_object_checks.h"
#include "game/level_objects/rotate_icon.h"
#include "game/level_objects/saw_blade.h"
#include "game/level_objects/stone.h"

#include <algorithm>
#include <vector>

namespace {

using level_objects::SettingProblem;
using Problems = std::vector<SettingProblem>;

// A problem that refuses the level: the hazard would be placed and never act, a trap the
// designer believes is there and the rider never meets.
SettingProblem Refusal(const char* field, const char* what) { return {field, what, true}; }

// The checks see a copy that never woke, so what a hazard collects when it wakes (its
// barrels, its blocks, its columns) is looked for in the tree the way it will look.
template <class T>
bool AnyBelow(const engine::Component& c) {
  // The search takes in the component's own object as well as those below it, so a Barrel sitting
  // beside OilBarrels is enough.
  return !c.gameObject().GetComponentsInChildren<T>(true).empty();
}

void RegisterChecks() {
  using level_objects::RegisterSettingCheck;
  RegisterSettingCheck<SawBladePath>("SawBladePath", [](const SawBladePath& p) {
    // The target and the way points are tested separately, so a path lacking both gives two
    // problems in one pass and the designer sees them together.
    Problems out;
    if (!p.target) out.push_back(Refusal("target", "not set; nothing travels the path"));
    if (p.wayPointsTR.empty()) {
      // Emptiness needs its own test, because the search for a null in an empty list finds nothing
      // and would let the path through. A list of A, null, B is refused by the second branch, with
      // one problem however many nulls it holds.
      out.push_back(Refusal("wayPointsTR", "empty; the path goes nowhere"));
    } else if (std::find(p.wayPointsTR.begin(), p.wayPointsTR.end(), nullptr) != p.wayPointsTR.end()) {
      out.push_back(Refusal("wayPointsTR", "holds an empty way point; the path would skip it"));
    }
    return out;
  });
  RegisterSettingCheck<MoveSawBlade>("MoveSawBlade", [](const MoveSawBlade& m) {
    // Looks only at the reference to the path; whether that path has a target and way points is
    // left to the SawBladePath check.
    return m.sawBladePath ? Problems{} : Problems{Refusal("sawBladePath", "not set; the trigger sends no saw")};
  });
  RegisterSettingCheck<AcanthosphereMove>("AcanthosphereMove", [](const AcanthosphereMove& a) {
    return a.BarrelBlowExplosion ? Problems{}
                                 : Problems{Refusal("BarrelBlowExplosion", "not set; the ball never climbs")};
  });
  RegisterSettingCheck<OilBarrels>("OilBarrels", [](const OilBarrels& o) {
    return AnyBelow<Barrel>(o) ? Problems{}
                               : Problems{Refusal("barrels", "no Barrel on the object or below it; nothing blows")};
  });
  RegisterSettingCheck<Obstacle_3>("Obstacle_3", [](const Obstacle_3& o) {
    Problems out;
    if (!AnyBelow<Barrel>(o)) out.push_back(Refusal("Barrels", "no Barrel on the object or below it; nothing blows"));
    if (!o.transform().Find("Brickthorns")) {
      // The third member, refuses, is left at its default of false, so this is reported but does
      // not stop the level, unlike the missing Barrel above.
      out.push_back({"Brickthorns_", "no child named \"Brickthorns\"; the wall stays after the blow"});
    }
    return out;
  });
  RegisterSettingCheck<Brickthorns>("Brickthorns", [](const Brickthorns& b) {
    return AnyBelow<engine::Rigidbody2D>(b)
               ? Problems{}
               : Problems{Refusal("bodies", "no Rigidbody2D on the object or below it; nothing falls")};
  });
  RegisterSettingCheck<StoneColumnController>("StoneColumnController", [](const StoneColumnController& s) {
    const auto& children = s.gameObject().children();
    // Only direct children count here, unlike AnyBelow: a StoneColumn on a grandchild, or on the
    // controller's own object, does not satisfy the check.
    const bool any = std::any_of(children.begin(), children.end(),
                                 [](const auto& child) { return child->template GetComponent<StoneColumn>() != nullptr; });
    return any ? Problems{}
               : Problems{Refusal("stoneColumnList", "no StoneColumn on a direct child; nothing rises")};
  });
}

}  // namespace

void RegisterHazardComponents(engine::ComponentRegistry& registry) {
  RegisterSawBladeComponents(registry);
  RegisterAcanthosphereComponents(registry);
  RegisterGearComponents(registry);
  RegisterBarrelComponents(registry);
  RegisterBrickthornsComponents(registry);
  RegisterStoneComponents(registry);
  RegisterRotateComponents(registry);
  // The checks are keyed by C++ type and take nothing from the registry. Running this again
  // replaces each check and does not double the reports.
  RegisterChecks();
}
