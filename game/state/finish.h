#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

// The finish line placed in every level and race track. The class-wide `instance` is the
// live one: the rider's head-hit test asks it whether the player is already through.
// What happens at the line itself (celebration, results, race order) builds on this class.
class Finish : public engine::Component {
 public:
  // Taken by the first finish line made while none is held or the held one has gone
  // with its scene, so every fresh "Game" scene hands it to its own line.
  static inline engine::Ref<Finish> instance;

  Finish();

  // The player has crossed the line.
  bool hasFinish = false;
};
