#pragma once

#include <cstdint>

// Which of the five riders of a race an assembly is. The four colours match the AI roots
// "EnemyBlue", "EnemyPurple", "EnemyYellow" and "EnemyWhite". Stored as a plain 32-bit
// value, so a template may carry a number outside the five (it is then dressed from its
// own indices).
enum class EnemyColorType : std::int32_t {
  EnemyBlue = 0,
  EnemyPurple = 1,
  EnemyYellow = 2,
  EnemyWhite = 3,
  player = 4,
};

// The root name an assembly of this colour answers to; "" for values outside the five.
const char* AssemblyRootName(EnemyColorType type);
