#pragma once

#include "game/ghosts/best_run_store.h"
#include "game/ghosts/ghost_track.h"
#include "game/ghosts/run_record.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace engine {
class Runtime;
}

/// The ghost side of a solo run. From the frame after the "Game" scene of a solo level
/// loads it records every frame's unscaled time step with the controls the rider root
/// latched in it, plus a pose track of the bike; at the finish the run is offered to the
/// store of bests beside the preferences, and a level's best is loaded as the ghost to
/// ride against. With a replay armed it feeds a recorded run instead: the runner takes
/// each frame's time step from it and the rider root takes the controls.
///
/// Static like the rest of the riding state: the rider root polls it, the finish line
/// hands it the finished run, the runners ask it for the next time step.
class GhostSession final {
 public:
  /// Where the bests are kept ("" for memory only); called once at start-up.
  static void Configure(const std::string& folder);
  static BestRunStore& store();
  /// Listens for the solo "Game" scene and latches each frame's time step.
  static void Install(engine::Runtime& rt);

  /// A solo level starts: a fresh recording from the next frame (with the physics clock's
  /// carried time), and the level's best (when usable and ghosts are on) as the ghost.
  static void BeginRun(int level, std::uint64_t contentHash, int bike, int rider, double carriedTime,
                       const std::array<double, 4>& clocks = {});
  /// The run is dropped (a race, the menu).
  static void EndRun();
  static bool recording() { return recording_; }

  /// The controls the bike gets this frame: `live` normally, the recorded ones in a
  /// replay. Records them and, while the level timer runs (`runTime` >= 0), the bike's pose.
  static std::uint8_t LatchControls(std::uint8_t live, double runTime, float x, float y, float angle);

  struct FinishOutcome {
    bool newBest = false;
    std::optional<double> previousBest;  ///< seconds; unset for a first finish
    double time = 0.0;
  };
  /// The finish line was crossed at `runTime` with the bike at (x, y): the run is offered
  /// to the store (not in a replay) and recording stops.
  static FinishOutcome Finish(double runTime, float x, float y);
  /// The outcome of the last finish, for the finish card.
  static const std::optional<FinishOutcome>& lastFinish() { return lastFinish_; }

  /// The best being ridden against, or null (none, ghosts off, or a replay).
  static const GhostTrack* ghost() { return ghost_.get(); }
  /// The live delta this frame: seconds behind (+) or ahead (-) of the best at the bike's
  /// x. Read where the pose track is written, so a run and its ghost are sampled alike.
  static std::optional<double> Delta() { return delta_; }

  /// Ghosts shown and measured against (the settings toggle).
  static bool enabled();
  static void SetEnabled(bool on);

  /// The runners pass every frame's time step through here before the tick: a running
  /// replay answers with its own, and the step is what the recording keeps.
  static double FrameDt(double clockDt);

  /// --replay: the run to feed once its level's scene loads.
  static void ArmReplay(RunRecord run);
  static bool replaying() { return replay_ != nullptr; }
  /// The time step of the next frame of a running replay, or nullopt (no replay yet, or
  /// its frames are used up: then the runner goes back to its own clock).
  static std::optional<double> NextReplayDt();
  /// Why the replay cannot be ridden (level content, bike, rider or version differ): the
  /// runner stops the run with this. "" while all is well.
  static const std::string& replayProblem() { return replayProblem_; }
  /// The replay crossed the finish line and every recorded frame was fed.
  static bool replayDone() { return replayDone_; }

  /// Seconds between two samples of the pose track.
  static constexpr float kPoseInterval = 0.1f;

  /// The level's content hash: FNV-1a over the files its level and reset templates are
  /// read from; 0 when neither exists.
  static std::uint64_t LevelContentHash(int level);

 private:
  static void FrameStarted(double dt);

  static inline std::unique_ptr<BestRunStore> store_;
  static inline RunRecord run_;
  static inline bool recording_ = false;
  // The frame being lived: its time step, and the controls latched in it so far.
  static inline bool framePending_ = false;
  static inline double frameDt_ = 0.0;
  // The step the runner gave the coming tick; unset when something else drives the ticks.
  static inline std::optional<double> givenDt_;
  static inline std::uint8_t frameControls_ = 0;
  static inline double nextPoseAt_ = 0.0;
  static inline std::unique_ptr<GhostTrack> ghost_;
  static inline std::optional<FinishOutcome> lastFinish_;
  static inline std::optional<double> delta_;

  static inline std::unique_ptr<RunRecord> replay_;
  static inline bool replayStarted_ = false;
  static inline bool replayDone_ = false;
  static inline std::string replayProblem_;
  // Index of the next replay frame to hand out, within the current run of frames.
  static inline std::size_t replayRun_ = 0;
  static inline std::uint32_t replayInRun_ = 0;
  static inline std::uint8_t replayControls_ = 0;
};
