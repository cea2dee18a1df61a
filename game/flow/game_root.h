#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

// The root of the "Game" scene. At its first frame it starts the level ambience and
// builds the content under itself: the current solo level with its background, obstacles
// and solo UI root, or a race track (drawn at random, or the one asked for) with the race
// UI root.
//
// A level or track that cannot be built, or a solo level that places no rider, is not
// played: the failure is counted and noticed (LevelNotice) and the game goes back to the
// menu scene.
class GameRoot : public engine::Component {
 public:
  // The race track for this run: 1 to 10 until both early race wins are in, 11 to 32 after,
  // among the tracks with content (LevelConfig::HasTrack); when none of those has content,
  // any track that does.
  static int DrawPVELevel();

  // The track the next race is on instead of a draw (--race); 0 draws. Used once.
  static inline int requestedTrack = 0;

  static constexpr int kFirstTracks = 10;
  static constexpr const char* kMenuScene = "Main";

 protected:
  void Start() override;

 private:
  engine::Routine BuildLevel();
  void BackToMenu();
};
