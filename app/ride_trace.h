#pragma once

namespace engine {
class Runtime;
}

namespace app {

/// Writes the player's ride into the trace: every 0.5 s of game time while the player's
/// bike exists, a "ride" line (scene, the bike's x / y / angle / speed / motor speed,
/// touching ground, flips, game over), and a "flip" line whenever the flip counter goes up. Crash lines ("head_hit",
/// "throw_off", "put_back") come from the riders themselves. Does nothing while no trace
/// file is open.
void InstallRideTrace(engine::Runtime& rt);

/// Seconds of game time between two "ride" lines.
inline constexpr double kRideTracePeriod = 0.5;

}  // namespace app
