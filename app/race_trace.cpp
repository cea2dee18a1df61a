/*
 * Samples the race standings at the end of a frame and turns them into rounded trace events,
 * pacing itself by a next-sample time that the hook keeps between frames.
 */
#include "app/race_trace.h"

#include <cmath>
#include <memory>

#include "app/ride_trace.h"
#include "engine/core/runtime.h"
#include "engine/platform/trace.h"
#include "game/race/race_standings.h"
#include "game/results/finish.h"
#include "game/state/global_values_manager.h"

namespace app {

void InstallRaceTrace(engine::Runtime& rt) {
  auto nextLine = std::make_shared<double>(0.0);
  rt.AddHook(engine::Phase::EndOfFrame, [&rt, nextLine] {
    if (!engine::Trace::IsOpen()) return;
    const double now = rt.time().time;
    // The 1e-9 slack lets a frame that lands a hair short of a grid point count as on it. At now =
    // 0.5 the next time becomes (1 + 1) * 0.5 = 1.0.
    if (now + 1e-9 < *nextLine) return;
    *nextLine = (std::floor(now / kRideTracePeriod + 1e-9) + 1.0) * kRideTracePeriod;
    // A race is on once its track (and so its finish line) is built.
    if (!GlobalValuesManager::isBattle || !Finish::instance) return;
    for (const RiderStanding& s : CurrentStandings()) {
      engine::Trace::Event("race_rider", {{"rider", s.name},
                                          {"x", std::round(s.x * 100.0) / 100.0},
                                          {"angle", std::round(s.angle * 10.0) / 10.0},
                                          {"place", s.place},
                                          {"finished", s.finished},
                                          {"down", s.down}});
    }
  });
}

}  // namespace app
