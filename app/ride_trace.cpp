#include "app/ride_trace.h"

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/platform/trace.h"
#include "game/riding/bike.h"
#include "game/state/global_values_manager.h"

#include <cmath>
#include <memory>

namespace app {

namespace {

struct RideTraceState {
  double nextLine = 0.0;
  int lastFlips = 0;
  engine::Ref<Bike> bike;
};

// Rounded to `digits` decimals so a trace diff shows motion, not float noise.
double Round(double v, int digits) {
  const double scale = std::pow(10.0, digits);
  return std::round(v * scale) / scale;
}

Bike* PlayerBike(RideTraceState& s) {
  if (Bike* b = s.bike.Get(); b && b->gameObject().activeInHierarchy()) return b;
  s.bike.Reset();
  if (engine::GameObject* root = engine::GameObject::Find("BikeAndCharacter")) {
    if (engine::Transform* bike = root->transform().Find("Bike")) s.bike = bike->gameObject().GetComponent<Bike>();
  }
  return s.bike.Get();
}

}  // namespace

void InstallRideTrace(engine::Runtime& rt) {
  auto state = std::make_shared<RideTraceState>();
  // After the frame's updates and physics, before anything is drawn.
  rt.AddHook(engine::Phase::EndOfFrame, [&rt, state] {
    if (!engine::Trace::IsOpen()) return;
    if (GlobalValuesManager::flips != state->lastFlips) {
      if (GlobalValuesManager::flips > state->lastFlips) {
        engine::Trace::Event("flip", {{"flips", GlobalValuesManager::flips}});
      }
      state->lastFlips = GlobalValuesManager::flips;
    }
    const double now = rt.time().time;
    const double nextOnTheGrid = (std::floor(now / kRideTracePeriod + 1e-9) + 1.0) * kRideTracePeriod;
    if (now + 1e-9 < state->nextLine) return;
    // Menus and loading screens have no ride to report; lines keep to the 0.5 s grid when a
    // bike turns up between two of its points.
    Bike* bike = PlayerBike(*state);
    if (!bike) {
      state->nextLine = nextOnTheGrid;
      return;
    }
    state->nextLine = nextOnTheGrid;

    nlohmann::ordered_json line;
    line["scene"] = rt.activeScene().name();
    const glm::vec3 p = bike->transform().position();
    line["x"] = Round(p.x, 3);
    line["y"] = Round(p.y, 3);
    line["angle"] = Round(bike->transform().eulerAngles().z, 2);
    line["speed"] = Round(bike->Velocity(), 3);
    line["motorSpeed"] = Round(bike->motorSpeed, 1);
    line["touchingGround"] = bike->IsTouchingGround();
    line["flips"] = GlobalValuesManager::flips;
    line["isGameOver"] = GlobalValuesManager::isGameOver;
    engine::Trace::Event("ride", std::move(line));
  });
}

}  // namespace app
