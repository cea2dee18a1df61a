/*
 * Maps a rider's colour value to the name of its assembly's root.
 */
#include "game/riding/enemy_color_type.h"

const char* AssemblyRootName(EnemyColorType type) {
  switch (type) {
    case EnemyColorType::EnemyBlue:
      return "EnemyBlue";
    case EnemyColorType::EnemyPurple:
      return "EnemyPurple";
    case EnemyColorType::EnemyYellow:
      return "EnemyYellow";
    case EnemyColorType::EnemyWhite:
      return "EnemyWhite";
    case EnemyColorType::player:
      return "BikeAndCharacter";
  }
  // Reached by stored numbers outside the enum, such as 7.
  return "";
}
