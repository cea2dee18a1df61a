/*
 * Ends the run on contact with a blade, and sends a saw along a path of way points. SawBlade only
 * hands the object it hit to TouchedBy. For the path, Awake must have turned the way points into
 * positions before OnEnable builds the tween from them; MoveSawBlade sets this going simply by
 * enabling the path component.
 */
#include "game/level_objects/saw_blade.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/collision2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/platform/component_registry.h"
#include "engine/platform/trace.h"
#include "engine/tween/transform_tweens.h"
#include "game/level_objects/hazard_fields.h"
#include "game/riding/head_collison_even.h"

void SawBlade::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!isActiveAndEnabled() || !collision.gameObject) return;
  TouchedBy(*collision.gameObject);
}

void SawBladePath::Awake() {
  waypoints.clear();
  waypoints.reserve(wayPointsTR.size());
  for (size_t i = 0; i < wayPointsTR.size(); ++i) {
    // An empty entry is logged and dropped, not treated as the origin: five entries with one empty
    // give a path through four points. Positions are copied here, so moving a way point afterwards
    // does not bend the path.
    if (!wayPointsTR[i]) {
      engine::Log::Warningf("SawBladePath \"{}\": way point {} is empty and left out of the path", gameObject().Path(),
                            i);
      continue;
    }
    waypoints.push_back(wayPointsTR[i]->position());
  }
}

void SawBladePath::OnEnable() {
  if (started_) return;
  // Set before the target is checked, so a path without a target warns once and is not tried again
  // when switched off and on.
  started_ = true;
  if (!target) {
    engine::Log::Warningf("SawBladePath \"{}\": no target to move", gameObject().Path());
    return;
  }
  // Only a warning: the tween below is still made with this time.
  if (duratime <= 0.0f) {
    engine::Log::Warningf("SawBladePath \"{}\": a travel time of {} s puts the target at the end at once",
                          gameObject().Path(), duratime);
  }
  firstRun = engine::DOPath(*target, waypoints, duratime, pathType, engine::PathMode::Full3D, kSubdivisions)
                 ->SetEase(engine::Ease::Linear);
  engine::Trace::Event("saw_path_started", {{"path", gameObject().name}, {"target", target->gameObject().name}});
}

void MoveSawBlade::Update() {
  if (!TestMode) return;
  TestMode = false;
  StartPath();
}

void MoveSawBlade::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().layer() == engine::Layers::Player) StartPath();
}

void MoveSawBlade::StartPath() {
  // Repeated entries need no guard here, because the path's OnEnable ignores every switch-on after
  // the first.
  if (SawBladePath* path = sawBladePath.Get()) path->SetEnabled(true);
}

void RegisterSawBladeComponents(engine::ComponentRegistry& registry) {
  registry.Register<SawBlade>("SawBlade").Field("headCollisonEven", &SawBlade::headCollisonEven);

  registry.Register<SawBladePath>("SawBladePath")
      .Field("target", &SawBladePath::target)
      .Enum("pathType", &SawBladePath::pathType, hazard_fields::PathTypeNames(), engine::PathType::CatmullRom)
      .Field("wayPointsTR", &SawBladePath::wayPointsTR)
      .Property<hazard_fields::AboveZero>("duratime",
                                          [](SawBladePath& p, hazard_fields::AboveZero v) { p.duratime = v.value; });

  registry.Register<MoveSawBlade>("MoveSawBlade")
      .Field("sawBladePath", &MoveSawBlade::sawBladePath)
      .Field("TestMode", &MoveSawBlade::TestMode, false);
}
