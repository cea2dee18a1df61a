#pragma once

#include <string>
#include <string_view>

// What the player is told when a level or race track cannot be started, and how many
// builds failed this run.
//
// The game never opens a level it has no content for, and never stays in one that could
// not be built: it stays in (or goes back to) the menu, which shows the waiting notice as a
// toast, in the player's language. Each call also logs one line and writes a trace event.
// Nothing here touches the preference store: saved progress that points past the content
// (a level a later version brings) stays as it is.
class LevelNotice {
 public:
  // `who` starts the log line: the part of the game that refused ("MainPanel").
  // Trace: "level_refused" / "track_refused".
  static void NoLevel(int level, std::string_view who);
  static void NoTrack(int track, std::string_view who);
  // The build failed (its own error names what is missing); counted for the exit code.
  // Trace: none here, the game root writes "level_failed" / "track_failed".
  static void LevelFailed(int level);
  static void TrackFailed(int track);

  // The player's text for each case, from the text table in the player's language.
  static std::string NoLevelText(int level);
  static std::string NoTrackText(int track);
  static std::string LevelFailedText(int level);
  static std::string TrackFailedText(int track);

  // The notice waiting for the menu, handed out once; empty when none waits.
  static std::string TakePending();
  static bool HasPending() { return !pending_.empty(); }
  // Level and track builds that failed since the start of the run (or the last Reset).
  static int failedBuilds() { return failedBuilds_; }
  static void Reset();

 private:
  static inline std::string pending_;
  static inline int failedBuilds_ = 0;
};
