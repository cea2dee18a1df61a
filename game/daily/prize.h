#pragma once

#include <string>

// One segment of the lucky wheel. Names beginning with "Prize" are the ordinary prizes,
// drawn by weight; names beginning with "Grand Prize" are the bike and rider segments,
// drawn only by the guarantee.
struct Prize {
  std::string name;
  float probability = 0.0f;  ///< relative weight among the ordinary prizes
};
