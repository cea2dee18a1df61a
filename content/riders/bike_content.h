#pragma once

// Everything of the bike's for the content registration: the BikeConfig loader
// ("Configs/BikeConfig_1".."_5"), the bike's component types for template documents (once
// per process) and the tuning rig "Sandbox/BikeRig". Building a bike subtree makes sure of
// the first two by itself; the rig is only there once this has run (again after
// Resources::Reset).
namespace content::riders {
void RegisterBikeContent();
// The loader and the component types alone, each described once per process.
void EnsureBikeContent();
}  // namespace content::riders
