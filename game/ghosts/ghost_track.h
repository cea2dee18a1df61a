#pragma once

#include "game/ghosts/run_record.h"

#include <optional>
#include <vector>

/// A recorded run's pose track, read two ways: where the ghost is at a time of the run
/// (interpolated between samples), and when the run first got as far as a distance (the
/// bike's world x), which is what the live delta compares against.
class GhostTrack final {
 public:
  explicit GhostTrack(std::vector<RunPose> poses, double finishTime);

  bool empty() const { return poses_.empty(); }
  double finishTime() const { return finishTime_; }

  /// The pose at `time` seconds of the run; nullopt before the first sample and after the
  /// finish (the ghost is gone then).
  std::optional<RunPose> PoseAt(double time) const;

  /// Seconds into the run when it first reached world x `x`, interpolated; nullopt when it
  /// never got that far before its finish (then the player is ahead of all of it).
  std::optional<double> TimeAtDistance(float x) const;

  /// The live delta: the player's time minus the run's time at the same distance.
  /// Negative is ahead; nullopt when the run has nothing to say at `x`.
  std::optional<double> Delta(double playerTime, float x) const;

 private:
  std::vector<RunPose> poses_;
  // Running maximum of x over the poses: the first time a distance was reached.
  std::vector<float> reach_;
  double finishTime_ = 0.0;
};
