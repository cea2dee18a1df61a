#pragma once

#include "content/backgrounds/background_art.h"

namespace content::bg {

// Resource paths of the background templates, in the order of the catalogue's list: solo
// levels use entries 0 to 4 (levels 1-10 the grass), race tracks 1 to 6 entries 0 to 5.
inline constexpr const char* kSnowPath = "Prefabs/Level/Background/Bg_Snow";
inline constexpr const char* kSandPath = "Prefabs/Level/Background/Bg_Sand";
inline constexpr const char* kGrassPath = "Prefabs/Level/Background/Bg_Grass";
inline constexpr const char* kVolcanicPath = "Prefabs/Level/Background/Bg_Volcanic";
inline constexpr const char* kBeachPath = "Prefabs/Level/Background/Bg_Beach";
inline constexpr const char* kRacePath = "Prefabs/Level/Background/Bg_Race";

Art MakeGrassArt();
Art MakeSnowArt();
Art MakeSandArt();
Art MakeVolcanicArt();
Art MakeBeachArt();
Art MakeRaceArt();

/// Registers the six background templates under the paths above.
void RegisterBackgrounds();

}  // namespace content::bg
