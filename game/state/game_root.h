#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

// The root of the "Game" scene. At its first frame it starts the level ambience and
// builds the content under itself: the current solo level with its background, obstacles
// and solo UI root, or a race track drawn at random with the race UI root.
class GameRoot : public engine::Component {
 public:
  // The race track for this run: 1 to 10 until both early race wins are in, 11 to 32 after.
  static int DrawPVELevel();

  static constexpr int kFirstTracks = 10;

 protected:
  void Start() override;

 private:
  engine::Routine BuildLevel();
};
