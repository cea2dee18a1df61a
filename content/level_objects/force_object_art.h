#pragma once

namespace engine {
class ComponentRegistry;
}

// The looks of the objects that push, lift, launch or steer the bike, drawn from code:
// BoostPadArt, SpringArt, BlastArt, LiftRails, LiftPlatformArt, PlatformGearArt, RisingBlockArt,
// RollingRingArt, ForcePointArt, PushedPlankArt, StoneArt, LiftZoneArt, LeanZoneArt, FireRingArt.
namespace content::level_objects {

/// Describes the art components for level documents.
void RegisterForceObjectArt(engine::ComponentRegistry& registry);

}  // namespace content::level_objects
