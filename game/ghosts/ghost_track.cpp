/*
 * Answers where a recorded run was at a given time and when it first reached a given x, by binary
 * search and linear interpolation between samples. The time lookup needs the poses in time order.
 * The distance lookup searches a running maximum of x, because x itself falls when the bike rolls
 * back.
 */
#include "game/ghosts/ghost_track.h"

#include <algorithm>

GhostTrack::GhostTrack(std::vector<RunPose> poses, double finishTime)
    : poses_(std::move(poses)), finishTime_(finishTime) {
  reach_.reserve(poses_.size());
  float best = 0.0f;
  for (std::size_t i = 0; i < poses_.size(); ++i) {
    // Positions 1, 3, 2, 4 give the reaches 1, 3, 3, 4.
    best = i == 0 ? poses_[i].x : std::max(best, poses_[i].x);
    reach_.push_back(best);
  }
}

std::optional<RunPose> GhostTrack::PoseAt(double time) const {
  if (poses_.empty() || time < poses_.front().time || time > finishTime_) return std::nullopt;
  // Finds the first sample later than the time; the check above ensures that one sample lies
  // before it.
  auto after = std::upper_bound(poses_.begin(), poses_.end(), time,
                                [](double t, const RunPose& p) { return t < p.time; });
  // Between the last sample and the finish time the last pose is held.
  if (after == poses_.end()) return poses_.back();
  const RunPose& b = *after;
  const RunPose& a = *(after - 1);
  const float span = b.time - a.time;
  const float f = span > 0.0f ? static_cast<float>((time - a.time) / span) : 0.0f;
  return RunPose{static_cast<float>(time), a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f,
                 a.angle + (b.angle - a.angle) * f};
}

std::optional<double> GhostTrack::TimeAtDistance(float x) const {
  if (poses_.empty()) return std::nullopt;
  if (x <= reach_.front()) return poses_.front().time;
  // Takes the first of equal reaches. With 1, 3, 3, 4, an x of 3 gives index 1, while 3.5 gives
  // index 3 and lies halfway from the old maximum 3 to 4.
  auto it = std::lower_bound(reach_.begin(), reach_.end(), x);
  if (it == reach_.end()) return std::nullopt;
  const std::size_t i = static_cast<std::size_t>(it - reach_.begin());
  // reach_[i] >= x > reach_[i - 1], and reach_[i] is poses_[i].x (it rose there).
  const RunPose& a = poses_[i - 1];
  const RunPose& b = poses_[i];
  const float from = reach_[i - 1];
  const float f = b.x > from ? (x - from) / (b.x - from) : 1.0f;
  return a.time + (b.time - a.time) * static_cast<double>(f);
}

std::optional<double> GhostTrack::Delta(double playerTime, float x) const {
  const std::optional<double> at = TimeAtDistance(x);
  if (!at) return std::nullopt;
  return playerTime - *at;
}
