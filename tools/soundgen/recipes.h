#pragma once

// One recipe per clip family. A recipe gets its clip's variant number and a generator
// seeded from the clip's name and returns the raw clip; the finishing passes (fades, DC,
// loop point, level) are applied by the generator afterwards.

#include "tools/soundgen/buffer.h"
#include "tools/soundgen/synth.h"

#include <string>

namespace soundgen {

struct VoiceOptions;

struct RecipeContext {
  std::string name;
  int variant = 0;
  Rng rng{0};
  const VoiceOptions* voice = nullptr;
};

using RecipeFn = Clip (*)(RecipeContext&);

// Music (recipes_music.cpp)
Clip MenuMusic(RecipeContext&);
Clip RideMusic(RecipeContext&);  // variant 0..2

// Bike (recipes_bike.cpp)
Clip EngineDrive(RecipeContext&);     // variant: 0 single, 1 twin
Clip EngineIdle(RecipeContext&);
Clip EngineIgnition(RecipeContext&);  // variant 0..1
Clip BrakeSqueal(RecipeContext&);     // variant 0..1
Clip GasWhoosh(RecipeContext&);       // variant 0..1

// Ground contact and touches (recipes_ground.cpp)
Clip GroundGrass(RecipeContext&);
Clip GroundSnow(RecipeContext&);
Clip GroundSand(RecipeContext&);
Clip GroundVolcanic(RecipeContext&);
Clip GroundBeach(RecipeContext&);
Clip WoodTouch(RecipeContext&);
Clip MetalTouch(RecipeContext&);

// Level objects (recipes_impacts.cpp)
Clip Explosion(RecipeContext&);
Clip ImpactWood(RecipeContext&);
Clip ImpactMetal(RecipeContext&);
Clip ImpactWater(RecipeContext&);
Clip ImpactWoodBarrel(RecipeContext&);
Clip StoneDown(RecipeContext&);
Clip RotatingDevice(RecipeContext&);
Clip LiftUp(RecipeContext&);
Clip TruckDriveOff(RecipeContext&);
Clip FireRing(RecipeContext&);
Clip SpeedPad(RecipeContext&);
Clip Spring(RecipeContext&);
Clip WoodPileCollapse(RecipeContext&);
Clip MachineLoop(RecipeContext&);

// Celebrations and results (recipes_celebration.cpp)
Clip Fireworks(RecipeContext&);
Clip Salute(RecipeContext&);
Clip Cheer(RecipeContext&);
Clip GameWin(RecipeContext&);
Clip GameOver(RecipeContext&);

// Interface (recipes_ui.cpp)
Clip ButtonClick(RecipeContext&);
Clip CoinPing(RecipeContext&);
Clip CoinCounting(RecipeContext&);
Clip LotteryWheel(RecipeContext&);
Clip StartCountdown(RecipeContext&);
Clip StarChime(RecipeContext&);
Clip ClockTick(RecipeContext&);  // variant 0 normal, 1 hurried
Clip Heartbeat(RecipeContext&);  // variant 0 resting, 1 racing
Clip MatchSuccess(RecipeContext&);
Clip CountJump(RecipeContext&);
Clip Unlock(RecipeContext&);
Clip CheckPoint(RecipeContext&);

// Rider voices (recipes_voice.cpp)
Clip VoiceMaleDead(RecipeContext&);
Clip VoiceFemaleDead(RecipeContext&);
Clip VoiceMaleFlip(RecipeContext&);
Clip VoiceFemaleFlip(RecipeContext&);
Clip VoiceMaleFly(RecipeContext&);
Clip VoiceFemaleFly(RecipeContext&);
Clip VoiceMaleBoost(RecipeContext&);
Clip VoiceFemaleBoost(RecipeContext&);

}  // namespace soundgen
