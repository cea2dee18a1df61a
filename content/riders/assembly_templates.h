#pragma once

// The rider-and-bike assemblies: a root carrying BikeAndCharacter and SkinManager at the
// game's scale of 1.5, with "Bike" (the bike side's subtree, all five bike models hidden)
// and "Character" (the ragdoll, all five rider models hidden). Registered as templates:
//
//   "BikeAndCharacter", "Sand/BikeAndCharacter", "Snow/BikeAndCharacter"   the player's
//   "Prefabs/Riders/EnemyBlue", ".../EnemyPurple", ".../EnemyYellow", ".../EnemyWhite"
//
// A copy answers to its plain name ("BikeAndCharacter", "EnemyBlue") once it has woken;
// see BikeAndCharacter.

#include "game/riding/enemy_color_type.h"

#include <string>

namespace engine {
class GameObject;
}

namespace content::riders {

// The rider root's uniform scale. Checkpoints turn their world position into the bike's
// local position by dividing by it.
inline constexpr float kAssemblyScale = 1.5f;

// The ground a themed player assembly is dressed for: the colour of the dust its wheels
// and its wreck throw up.
enum class RiderTheme { Grass, Sand, Snow };

struct AssemblyOptions {
  bool isEnemy = false;
  EnemyColorType colour = EnemyColorType::player;
  // An AI rider that holds lean forward.
  bool isRotate = false;
  RiderTheme theme = RiderTheme::Grass;
};

// Builds an assembly on `root` (a fresh template root).
void BuildAssembly(engine::GameObject& root, const AssemblyOptions& options);

// The template path of an AI colour's assembly; "" for the player or values outside the four.
std::string EnemyTemplatePath(EnemyColorType colour);

// Registers the seven templates, the rider tuning's loader and the spawn point's document
// name. Call after Resources::Reset as well.
void RegisterRiderContent();

}  // namespace content::riders
