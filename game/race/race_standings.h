#pragma once

#include <string>
#include <vector>

// Where each rider of a race stands right now, for the trace and for tests: the riders who
// have crossed the line in the order they crossed, then the rest by how far right their
// bikes are (ties in the order player, blue, purple, yellow, white), as the standings rank
// them. Riders missing from the scene are left out.
struct RiderStanding {
  // "Player", "EnemyBlue", "EnemyPurple", "EnemyYellow", "EnemyWhite".
  std::string name;
  // World x of the rider's "Bike".
  float x = 0.0f;
  // Its frame's angle in degrees, -180 to 180 (counter-clockwise: nose up).
  float angle = 0.0f;
  // 1 to 5.
  int place = 0;
  bool finished = false;
  // Off its bike just now (an AI waiting to be put back, or the player down).
  bool down = false;
};

std::vector<RiderStanding> CurrentStandings();
