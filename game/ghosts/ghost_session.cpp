/*
 * Records a solo run frame by frame, loads the level's best run as the ghost, and can feed a
 * recorded run back in place of the clock and the live controls. A frame passes through FrameDt,
 * then the FrameStart hook, which stores the previous frame and opens a new one, then
 * LatchControls, which fills in the open frame's controls; Finish stores the last open frame. The
 * state is static and outlives scenes, so BeginRun clears what the former run left. A replay has
 * to be armed before its scene loads, because BeginRun checks and starts it.
 */
#include "game/ghosts/ghost_session.h"

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/core/scene.h"
#include "engine/platform/resources.h"
#include "engine/platform/trace.h"
#include "game/ghosts/ghost_rider.h"
#include "game/settings/player_settings.h"
#include "game/state/global_values_manager.h"
#include "game/state/level_config.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

void GhostSession::Configure(const std::string& folder) { store_ = std::make_unique<BestRunStore>(folder); }

BestRunStore& GhostSession::store() {
  if (!store_) store_ = std::make_unique<BestRunStore>("");
  return *store_;
}

bool GhostSession::enabled() { return settings::Current().ghosts; }
void GhostSession::SetEnabled(bool on) {
  settings::SetGhosts(on);
  // Turning ghosts off drops the ghost at once. Turning them on loads nothing here: the best is
  // read in BeginRun, so a ghost comes back with the next run.
  if (!on) ghost_.reset();
}

std::uint64_t GhostSession::LevelContentHash(int level) {
  std::uint64_t hash = Fnv1a64({});
  bool any = false;
  // The hash is chained: the second template continues from the first one's result, so the order
  // of the two paths matters. A template that cannot be read is skipped.
  for (const std::string& path : {LevelConfig::LevelObjPath(level), LevelConfig::LevelResetObjPath(level)}) {
    std::string text;
    if (!engine::Resources::ReadFile(path, {".json"}, text)) continue;
    // The path goes in too, so moving content between the two templates changes the hash.
    hash = Fnv1a64(path, hash);
    hash = Fnv1a64(text, hash);
    any = true;
  }
  // Without this, a level with no readable template would return the hash's starting value, which
  // looks like a real content hash.
  return any ? hash : 0;
}

void GhostSession::Install(engine::Runtime& rt) {
  rt.AddSceneLoadedListener([&rt](engine::Scene& scene) {
    if (scene.name() != "Game" || GlobalValuesManager::isBattle) {
      EndRun();
      return;
    }
    const int level = GlobalValuesManager::currentLevel;
    engine::TimeState& t = rt.time();
    // Has to be read before BeginRun, which sets replayStarted_. Together the two values tell
    // whether this very load started the replay; the clocks are set back in that case alone.
    const bool replayStarts = replay_ && !replayStarted_;
    BeginRun(level, LevelContentHash(level), GlobalValuesManager::choseBike, GlobalValuesManager::choseCharacter,
             rt.fixedAccumulator(), {t.time, t.fixedTime, t.unscaledTime, t.realtimeSinceStartup});
    if (ghost_) GhostRider::Spawn();
    // A replay starts from the clocks its run started from: the physics steps fall on the
    // same frames and every time the bike compares rounds as it did.
    if (replayStarts && replayStarted_) {
      rt.SetFixedAccumulator(replay_->carriedTime);
      t.time = replay_->clocks[0];
      t.fixedTime = replay_->clocks[1];
      t.unscaledTime = replay_->clocks[2];
      t.realtimeSinceStartup = replay_->clocks[3];
      // BeginRun stored the live clocks in run_; they are replaced so that the new record holds
      // the values the run really starts from.
      run_.carriedTime = replay_->carriedTime;
      run_.clocks = replay_->clocks;
    }
  });
  rt.AddHook(engine::Phase::FrameStart, [&rt] {
    // What the tick was given (capped as the tick caps it), so feeding it again is exact.
    const double dt = givenDt_ ? std::min(*givenDt_, static_cast<double>(rt.time().maximumDeltaTime))
                               : static_cast<double>(rt.time().unscaledDeltaTime);
    // Used once: a later tick that did not come through FrameDt then falls back to the engine's
    // own step and not to a stale one.
    givenDt_.reset();
    FrameStarted(dt);
  });
}

void GhostSession::BeginRun(int level, std::uint64_t contentHash, int bike, int rider, double carriedTime,
                            const std::array<double, 4>& clocks) {
  run_ = RunRecord{};
  run_.level = level;
  run_.contentHash = contentHash;
  run_.bike = bike;
  run_.rider = rider;
  run_.carriedTime = carriedTime;
  run_.clocks = clocks;
  recording_ = true;
  // No frame is open yet, so the first recorded frame is the one opened by the next FrameStart.
  framePending_ = false;
  nextPoseAt_ = 0.0;
  lastFinish_.reset();
  ghost_.reset();
  delta_.reset();

  if (replay_ && !replayStarted_) {
    // Checked here, where the bike and rider of the saved progress are known.
    replayProblem_ = RunMismatch(*replay_, {level, contentHash, bike, rider});
    // A refused replay leaves replayStarted_ false, so NextReplayDt hands out nothing and the live
    // controls stay in force.
    if (!replayProblem_.empty()) {
      engine::Log::Errorf("replay: {}; the replay stops", replayProblem_);
      recording_ = false;
      return;
    }
    replayStarted_ = true;
    engine::Trace::Event("replay_started", {{"level", level}, {"frames", replay_->FrameCount()}});
    return;
  }
  if (!enabled()) return;
  BestRunStore::LoadResult best = store().Load({level, contentHash, bike, rider});
  if (!best.error.empty()) engine::Log::Warningf("ghost: the best run of level {} is not used: {}", level, best.error);
  if (best.best) {
    ghost_ = std::make_unique<GhostTrack>(std::move(best.best->poses), best.best->finishTime);
    engine::Trace::Event("ghost_loaded", {{"level", level}, {"time", ghost_->finishTime()}});
  }
}

// Leaves lastFinish_ alone, so the outcome of a finished run can still be read after the scene has
// changed; the next BeginRun clears it.
void GhostSession::EndRun() {
  recording_ = false;
  delta_.reset();
  framePending_ = false;
  ghost_.reset();
}

// Call it once per frame, before the tick: a call during a replay uses up one recorded frame. When
// the replay has no more frames, the clock's step is passed through.
double GhostSession::FrameDt(double clockDt) {
  const std::optional<double> replayed = NextReplayDt();
  givenDt_ = replayed ? *replayed : clockDt;
  return *givenDt_;
}

// A frame is stored one frame late, because its controls are latched after it has begun. If frame
// A starts with a step of 0.02 and latches controls 1, the start of frame B stores (0.02, 1). A
// frame in which nothing was latched is stored with controls 0.
void GhostSession::FrameStarted(double dt) {
  if (!recording_) return;
  if (framePending_) run_.AddFrame(frameDt_, frameControls_);
  framePending_ = true;
  frameDt_ = dt;
  frameControls_ = 0;
}

std::uint8_t GhostSession::LatchControls(std::uint8_t live, double runTime, float x, float y, float angle) {
  // In a replay the live input is ignored; NextReplayDt set replayControls_ when it handed out
  // this frame's time step, so the two belong together.
  const std::uint8_t controls = replayStarted_ && replay_ ? replayControls_ : (live & kRunControlMask);
  if (!recording_) return controls;
  frameControls_ = controls;
  delta_ = ghost_ && runTime >= 0.0 ? ghost_->Delta(runTime, x) : std::nullopt;
  // The + 1 keeps a place free for the closing pose that Finish adds. With a limit of 10, sampling
  // stops at 9 poses and Finish makes it 10.
  if (runTime >= 0.0 && runTime >= nextPoseAt_ && run_.poses.size() + 1 < RunRecordLimits::kMaxPoses) {
    // Unwrapped, so a ghost turning through half a circle does not spin back between samples.
    if (!run_.poses.empty()) {
      const float last = run_.poses.back().angle;
      // Adds the shortest turn from the last sample. From 3.1 to -3.1 the difference is -6.2,
      // whose remainder is about 0.083, so 3.183 is stored.
      angle = last + std::remainder(angle - last, 6.28318530718f);
    }
    run_.poses.push_back({static_cast<float>(runTime), x, y, angle});
    // Counted from this sample's real time and not from a fixed grid: a sample at 0.104 s puts the
    // next one at 0.204 s or later.
    nextPoseAt_ = runTime + kPoseInterval;
  }
  return controls;
}


GhostSession::FinishOutcome GhostSession::Finish(double runTime, float x, float y) {
  FinishOutcome outcome;
  outcome.time = runTime;
  // With no recording under way, as on a second call for the same run, the caller gets just the
  // time; the store and lastFinish_ are not touched.
  if (!recording_) return outcome;
  recording_ = false;
  delta_.reset();
  // The finishing frame counts: its physics steps carried the bike over the line.
  if (framePending_) run_.AddFrame(frameDt_, frameControls_);
  framePending_ = false;
  run_.finishTime = runTime;
  run_.finalX = x;
  run_.finalY = y;
  // The pose track ends on the line, so the ghost and the delta reach the finish too.
  run_.poses.push_back({static_cast<float>(runTime), x, y, run_.poses.empty() ? 0.0f : run_.poses.back().angle});

  if (replay_ && replayStarted_) {
    // Compared without a tolerance: the replay was fed the recorded steps, controls and starting
    // clocks, so it counts as exact only if it ends on the very same values.
    const bool exact = runTime == replay_->finishTime && x == replay_->finalX && y == replay_->finalY &&
                       run_.FrameCount() == replay_->FrameCount();
    engine::Trace::Event("replay_finished", {{"level", run_.level},
                                             {"time", runTime},
                                             {"x", x},
                                             {"y", y},
                                             {"recorded_time", replay_->finishTime},
                                             {"recorded_x", replay_->finalX},
                                             {"recorded_y", replay_->finalY},
                                             {"frames", run_.FrameCount()},
                                             {"recorded_frames", replay_->FrameCount()},
                                             {"exact", exact}});
    if (exact) {
      engine::Log::Infof("replay: level {} finished in {:.3f} s, as recorded", run_.level, runTime);
    } else {
      engine::Log::Errorf("replay: level {} finished in {:.3f} s at ({}, {}); the run was recorded at {:.3f} s at ({}, {})",
                          run_.level, runTime, x, y, replay_->finishTime, replay_->finalX, replay_->finalY);
    }
    replayDone_ = true;
    lastFinish_ = outcome;
    // Returns before the store is reached, so a replayed run is never offered as a best.
    return outcome;
  }

  BestRunStore::OfferResult offer = store().Offer(run_);
  if (!offer.error.empty()) engine::Log::Warningf("ghost: the run of level {} was not kept: {}", run_.level, offer.error);
  outcome.newBest = offer.saved;
  outcome.previousBest = offer.previousTime;
  lastFinish_ = outcome;
  nlohmann::ordered_json fields = {{"level", run_.level}, {"time", runTime}, {"new_best", offer.saved},
                                   {"frames", run_.FrameCount()}};
  if (offer.previousTime) fields["previous"] = *offer.previousTime;
  if (offer.saved) fields["file"] = store().PathOf(run_.level);
  engine::Trace::Event("run_finished", std::move(fields));
  return outcome;
}

// Only loads the run and rewinds the position in it; feeding begins when BeginRun accepts the run.
void GhostSession::ArmReplay(RunRecord run) {
  replay_ = std::make_unique<RunRecord>(std::move(run));
  replayStarted_ = false;
  replayDone_ = false;
  replayProblem_.clear();
  replayRun_ = 0;
  replayInRun_ = 0;
  replayControls_ = 0;
}

std::optional<double> GhostSession::NextReplayDt() {
  if (!replay_ || !replayStarted_) return std::nullopt;
  // replayRun_ picks the run of equal frames and replayInRun_ counts those already handed out of
  // it. With runs of 2 frames and 1 frame, the calls return the first step twice, the second step
  // once, then nullopt.
  while (replayRun_ < replay_->frames.size() && replayInRun_ >= replay_->frames[replayRun_].frames) {
    ++replayRun_;
    replayInRun_ = 0;
  }
  if (replayRun_ >= replay_->frames.size()) {
    // Releases the controls, so the last recorded input is not held down after the frames run out.
    replayControls_ = 0;
    return std::nullopt;
  }
  const RunFrames& f = replay_->frames[replayRun_];
  ++replayInRun_;
  replayControls_ = f.controls;
  return f.dt;
}
