#pragma once

namespace engine {
class Runtime;
}

namespace app {

/// Writes a race into the trace: every 0.5 s of game time while a race is on, one
/// "race_rider" line per rider present (rider, x, place, finished, down), places as the
/// standings give them (CurrentStandings). The crossings themselves are "race_crossed"
/// lines from the finish line. Does nothing while no trace file is open.
void InstallRaceTrace(engine::Runtime& rt);

}  // namespace app
