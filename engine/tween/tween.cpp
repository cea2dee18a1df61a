/*
 * Moves a tween along its own timeline and turns each position into an eased value that a subclass
 * writes. Frame time (Advance), control calls (Complete, GoToStart) and a driving sequence
 * (SeekFromParent) all end in MoveTo, which sets loop_ and loopPos_ and passes the fraction
 * through ApplyAtLoop or ApplyFraction to the virtual Apply. Begin has to run Startup before a
 * tween's first forward move. Apply and callbacks may kill or restart the tween in the middle of a
 * move, so callers remember generation_ beforehand and stop as soon as Alive says it has changed.
 */
#include "engine/tween/tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/tween/tween_service.h"

namespace engine {
namespace {

constexpr double kEpsilon = kTweenTimeEpsilon;

// An empty function becomes a null pointer, which Fire skips. Sharing lets a running callback
// outlive its own replacement.
std::shared_ptr<const TweenCallback> Share(TweenCallback fn) {
  if (!fn) return nullptr;
  return std::make_shared<const TweenCallback>(std::move(fn));
}

}  // namespace

Tween::Tween(float duration) {
  // Written as a negated comparison so that NaN, which fails every comparison, is caught along
  // with negative values.
  if (!(duration >= 0.0f) || std::isinf(duration)) {
    Log::Warningf("tween: duration {} is not a length of time; using 0", duration);
    duration = 0.0f;
  }
  duration_ = duration;
}

Tween::~Tween() = default;

// Overwrites the fields unconditionally, so it must run before the chained setters or it would
// undo them. Tweens flagged as sequences keep the ease they already have.
void Tween::InitDefaults(const TweenSettings& settings) {
  if (!isSequence_) {
    ease_ = settings.defaultEase;
    overshoot_ = settings.defaultOvershootOrAmplitude;
    period_ = settings.defaultPeriod;
  }
  autoKill_ = settings.defaultAutoKill;
  loopType_ = settings.defaultLoopType;
  unscaled_ = settings.defaultUnscaled;
}

// --- Settings ----------------------------------------------------------------------------

TweenPtr Tween::SetEase(Ease ease) {
  ease_ = ease;
  // EaseAt prefers curve_ to the named ease, so the new ease would have no effect while a curve is
  // still set.
  curve_ = nullptr;
  return Self();
}

TweenPtr Tween::SetEase(Ease ease, float overshootOrAmplitude, float period) {
  ease_ = ease;
  overshoot_ = overshootOrAmplitude;
  period_ = period;
  curve_ = nullptr;
  return Self();
}

TweenPtr Tween::SetEase(EaseFunction curve) {
  curve_ = std::move(curve);
  return Self();
}

bool Tween::LockedBySequence(const char* what) const {
  if (!nested_) return false;
  Log::Warningf("tween: {} ignored: the tween belongs to a sequence, which has already placed it", what);
  return true;
}

// started_ is not cleared by GoToStart, so these settings stay locked after a rewind or restart
// too.
bool Tween::AlreadyStarted(const char* what) const {
  if (!started_) return false;
  Log::Warningf("tween: {} ignored: the tween has already started", what);
  return true;
}

TweenPtr Tween::SetDelay(float seconds) {
  if (LockedBySequence("SetDelay") || AlreadyStarted("SetDelay")) return Self();
  if (!(seconds >= 0.0f) || std::isinf(seconds)) {
    Log::Warningf("tween: delay {} is not a length of time; using 0", seconds);
    seconds = 0.0f;
  }
  delay_ = seconds;
  return Self();
}

TweenPtr Tween::SetLoops(int loops, LoopType type) {
  if (LockedBySequence("SetLoops") || AlreadyStarted("SetLoops")) return Self();
  if (loops < -1) {
    Log::Warningf("tween: {} loops is not a count; playing endlessly", loops);
    loops = -1;
  }
  loops_ = loops == 0 ? 1 : loops;
  loopType_ = type;
  return Self();
}

TweenPtr Tween::SetUpdate(bool unscaled) {
  unscaled_ = unscaled;
  return Self();
}

TweenPtr Tween::SetRelative(bool relative) {
  if (AlreadyStarted("SetRelative")) return Self();
  relative_ = relative;
  return Self();
}

TweenPtr Tween::SetAutoKill(bool autoKill) {
  autoKill_ = autoKill;
  return Self();
}

TweenPtr Tween::SetId(std::string id) {
  id_ = std::move(id);
  return Self();
}

TweenPtr Tween::SetTarget(const void* key) {
  target_ = key;
  return Self();
}

TweenPtr Tween::SetTarget(const Object* target) {
  target_ = target;
  // Guards add up: setting another target replaces the key, but the tween still dies with the
  // earlier object as well.
  Guard(target);
  return Self();
}

TweenPtr Tween::SetTarget(const Transform* target) {
  target_ = target;
  if (target) Guard(&target->gameObject());
  return Self();
}

TweenPtr Tween::SetLink(const Object* owner) {
  Guard(owner);
  return Self();
}

TweenPtr Tween::SetTimeScale(float scale) {
  if (!(scale >= 0.0f) || std::isinf(scale)) {
    Log::Warningf("tween: time scale {} is not a speed; using 1", scale);
    scale = 1.0f;
  }
  timeScale_ = scale;
  return Self();
}

TweenPtr Tween::OnStart(TweenCallback fn) {
  onStart_ = Share(std::move(fn));
  return Self();
}

TweenPtr Tween::OnUpdate(TweenCallback fn) {
  onUpdate_ = Share(std::move(fn));
  return Self();
}

TweenPtr Tween::OnStepComplete(TweenCallback fn) {
  onStepComplete_ = Share(std::move(fn));
  return Self();
}

TweenPtr Tween::OnComplete(TweenCallback fn) {
  onComplete_ = Share(std::move(fn));
  return Self();
}

TweenPtr Tween::OnKill(TweenCallback fn) {
  onKill_ = Share(std::move(fn));
  return Self();
}

// Holds a share of the life token rather than the object, so the alive flag can still be read
// after the object is destroyed. Null is ignored and a repeated owner is stored once.
void Tween::Guard(const Object* owner) {
  if (!owner) return;
  const auto& life = owner->LifeToken();
  if (std::find(lives_.begin(), lives_.end(), life) == lives_.end()) lives_.push_back(life);
}

// --- Control -----------------------------------------------------------------------------

void Tween::Kill(bool complete) {
  if (!active_) return;
  if (LockedBySequence("Kill")) return;
  if (!TargetAlive()) {
    Die(false);
    return;
  }
  // Complete may already end in Die through auto-kill; the second Die then returns at once, so
  // OnKill fires a single time. An endless tween ignores Complete and is killed where it stands.
  if (complete) Complete(false);
  Die(true);
}

void Tween::Complete(bool withCallbacks) {
  if (!active_ || complete_) return;
  if (LockedBySequence("Complete")) return;
  if (!TargetAlive()) {
    Die(false);
    return;
  }
  if (EffectiveLoops() < 0) return;  // an endless tween has no end to jump to
  // Stops a MoveTo further up the stack when Complete is called from one of this tween's
  // callbacks.
  ++generation_;
  delayElapsed_ = delay_;
  // Completing a tween that never started still reads its start values, but OnStart stays silent,
  // as do OnUpdate and OnStepComplete in the jump below.
  if (!started_ && !Begin(false)) return;
  MoveTo(TotalDuration(), true, Calls{false, withCallbacks, true});
}

void Tween::Pause() {
  if (!active_ || LockedBySequence("Pause")) return;
  playing_ = false;
}

void Tween::Play() {
  if (!active_ || LockedBySequence("Play")) return;
  playing_ = true;
}

void Tween::TogglePause() {
  if (!active_ || LockedBySequence("TogglePause")) return;
  playing_ = !playing_;
}

void Tween::Restart(bool includeDelay) {
  if (!active_ || LockedBySequence("Restart")) return;
  GoToStart(includeDelay);
}

void Tween::Rewind(bool includeDelay) {
  if (!active_ || LockedBySequence("Rewind")) return;
  GoToStart(includeDelay);
  // GoToStart leaves the tween playing, so the pause has to come after it.
  if (active_) playing_ = false;
}

void Tween::GoToStart(bool includeDelay) {
  ++generation_;
  // A tween that has not started has written nothing, so there is nothing to put back. Writing the
  // start values can find the target gone and kill the tween, hence the check that follows.
  if (started_) MoveTo(0.0, false, Calls{});
  if (!active_) return;
  complete_ = false;
  loop_ = 0;
  loopPos_ = 0.0;
  // Without includeDelay the counter is kept: a delay already served is not repeated, and one
  // still running goes on from where it was.
  if (includeDelay) delayElapsed_ = 0.0;
  playing_ = true;
}

// --- State -------------------------------------------------------------------------------

bool Tween::TargetAlive() const {
  for (const auto& life : lives_) {
    if (!life->alive) return false;
  }
  return true;
}

bool Tween::IsActive() const { return active_ && TargetAlive(); }

bool Tween::IsPlaying() const { return IsActive() && playing_ && !complete_; }

// A zero-length tween counts as one loop even when set to endless; its loops would otherwise never
// use up any time.
int Tween::EffectiveLoops() const { return duration_ <= 0.0 ? 1 : loops_; }

double Tween::TotalDuration() const {
  const int loops = EffectiveLoops();
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return duration_ * loops;
}

// A loop boundary has two forms with the same result: with 2 s loops, loop 0 at 2 s and loop 1 at
// 0 s both give 2.
double Tween::FullPosition() const {
  if (duration_ <= 0.0) return 0.0;
  return duration_ * loop_ + loopPos_;
}

// Delay plus all loops, with an endless tween counted as one loop so the result stays finite. A
// 0.5 s delay and three 2 s loops give 6.5.
double Tween::Span() const { return delay_ + duration_ * std::max(1, EffectiveLoops()); }

int Tween::CompletedLoops() const {
  if (duration_ <= 0.0) return complete_ ? 1 : 0;
  return loop_ + (loopPos_ >= duration_ ? 1 : 0);
}

float Tween::Elapsed(bool includeLoops) const { return static_cast<float>(includeLoops ? FullPosition() : loopPos_); }

float Tween::Duration(bool includeLoops) const {
  return static_cast<float>(includeLoops ? TotalDuration() : duration_);
}

float Tween::ElapsedPercentage(bool includeLoops) const {
  if (includeLoops && EffectiveLoops() < 0) return 0.0f;
  const double total = includeLoops ? TotalDuration() : duration_;
  // A zero-length tween would divide zero by zero, so the complete flag decides instead.
  if (total <= 0.0) return complete_ ? 1.0f : 0.0f;
  return static_cast<float>(std::clamp((includeLoops ? FullPosition() : loopPos_) / total, 0.0, 1.0));
}

double Tween::EaseAt(double fraction) const {
  // Linear keeps full precision: a sequence maps its time through it onto its timeline.
  if (curve_) return curve_(static_cast<float>(fraction));
  if (ease_ == Ease::Linear) return fraction;
  return Evaluate(ease_, static_cast<float>(fraction), overshoot_, period_);
}

// --- Time --------------------------------------------------------------------------------

void Tween::Advance(double seconds) {
  if (!active_) return;
  if (!TargetAlive()) {
    Die(false);
    return;
  }
  if (!playing_ || complete_) return;
  double dt = seconds * timeScale_;
  if (!(dt > 0.0)) return;  // a frozen clock moves nothing, not even a zero-length tween
  const std::uint32_t generation = generation_;
  // Time left over from the delay goes into the first loop: with a 0.5 s delay, 0.4 s already
  // waited and a 0.2 s frame, the tween starts 0.1 s in. The tolerance can end the wait slightly
  // early, which is why the remainder is kept from going negative.
  if (delayElapsed_ < delay_) {
    delayElapsed_ += dt;
    if (delayElapsed_ + kEpsilon < delay_) return;
    dt = std::max(0.0, delayElapsed_ - delay_);
    delayElapsed_ = delay_;
  }
  if (!started_ && !Begin(true)) return;
  // Begin takes its generation only after Startup; this check also covers control calls made
  // during Startup.
  if (!Alive(generation)) return;
  MoveTo(FullPosition() + dt, true, Calls{true, true, true});
}

bool Tween::Begin(bool fireStart) {
  // Set before Startup and never cleared here, so start values are read once and a restart reuses
  // them.
  started_ = true;
  if (!Startup()) {
    Die(false);
    return false;
  }
  if (!fireStart) return true;
  return Fire(onStart_, generation_);
}

// `target` is seconds of play across all loops, delay excluded, and Begin must have run. Forward
// moves walk loop by loop so every boundary value is written and counted; backward moves jump
// straight to the place and fire none of this tween's callbacks.
void Tween::MoveTo(double target, bool forward, Calls calls) {
  const std::uint32_t generation = generation_;
  const double d = duration_;

  if (d <= 0.0) {
    // A zero-length tween has a single point in time: arriving there completes it,
    // going back to it rewinds it.
    if (!forward) {
      complete_ = false;
      ApplyFraction(0.0, 0, false, false);
      if (Alive(generation)) OnRewound();
      return;
    }
    if (complete_) return;
    complete_ = true;
    ApplyFraction(1.0, 0, true, calls.nested);
    if (!Alive(generation)) return;
    if (calls.own && (!Fire(onUpdate_, generation) || !Fire(onStepComplete_, generation))) return;
    if (calls.complete && !Fire(onComplete_, generation)) return;
    if (autoKill_ && !nested_) Die(true);
    return;
  }

  const int loops = EffectiveLoops();
  const double total = TotalDuration();
  target = std::clamp(target, 0.0, total);
  const double current = FullPosition();

  if (!forward || target < current) {
    complete_ = false;
    int loop = 0;
    double pos = 0.0;
    if (target > 0.0) {
      // With 2 s loops, 5 s is loop 2 at 1 s, while 4 s first gives loop 2 at 0 s and becomes loop
      // 1 at 2 s.
      loop = static_cast<int>(std::floor(target / d));
      pos = target - d * loop;
      // A loop boundary shows the end of the loop before it.
      if (pos <= 0.0 && loop > 0) {
        --loop;
        pos = d;
      }
      // Rounding can leave a tiny positive rest at the very end, which would name a loop past the
      // last one.
      if (loops >= 0 && loop >= loops) {
        loop = loops - 1;
        pos = d;
      }
    }
    loop_ = loop;
    loopPos_ = std::clamp(pos, 0.0, d);
    ApplyAtLoop(loop_, loopPos_, false, false);
    if (Alive(generation) && target <= 0.0) OnRewound();
    return;
  }
  // No movement means no callbacks, so a finished tween does not report completion twice.
  if (target <= current) return;

  double remaining = target - current;
  int stepsEnded = 0;
  bool finished = false;
  // With three 1 s loops, moving 1.3 s from 0.9 s uses 0.1 s to end loop 0, 1 s to end loop 1, and
  // stops 0.2 s into loop 2 with stepsEnded at 2.
  for (;;) {
    if (loopPos_ >= d) {
      // The previous stop was exactly at the end of a loop; only now does the next begin.
      ++loop_;
      loopPos_ = 0.0;
      OnLoopStart(loop_);
      if (!Alive(generation)) return;
    }
    const double toEnd = d - loopPos_;
    if (remaining + kEpsilon < toEnd) {
      loopPos_ = std::max(0.0, loopPos_ + remaining);
      ApplyAtLoop(loop_, loopPos_, true, calls.nested);
      if (!Alive(generation)) return;
      break;
    }
    remaining -= toEnd;
    loopPos_ = d;
    ApplyAtLoop(loop_, d, true, calls.nested);
    if (!Alive(generation)) return;
    ++stepsEnded;
    if (loops >= 0 && loop_ + 1 >= loops) {
      complete_ = true;
      finished = true;
      break;
    }
    // Rests at the end of this loop instead of the start of the next, so the end value is what
    // shows until the tween moves again.
    if (remaining <= kEpsilon) break;
  }

  // Callbacks wait until the walk is over: one OnUpdate per move, then one OnStepComplete per loop
  // ended, then OnComplete, then auto-kill. A callback that kills or restarts the tween cancels
  // the rest.
  if (calls.own) {
    if (!Fire(onUpdate_, generation)) return;
    for (int i = 0; i < stepsEnded; ++i) {
      if (!Fire(onStepComplete_, generation)) return;
    }
  }
  if (!finished) return;
  if (calls.complete && !Fire(onComplete_, generation)) return;
  // A nested tween stays alive after completing, so its sequence can still seek it back or play it
  // again.
  if (autoKill_ && !nested_) Die(true);
}

void Tween::ApplyAtLoop(int loop, double position, bool forward, bool nestedCallbacks) {
  double fraction = position / duration_;
  // Mirrored before easing, so the way back retraces the same curve: a quarter into loop 1 reads
  // the value at 0.75.
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) fraction = 1.0 - fraction;
  const int increments = loopType_ == LoopType::Incremental ? loop : 0;
  ApplyFraction(fraction, increments, forward, nestedCallbacks);
}

void Tween::ApplyFraction(double fraction, int increments, bool forward, bool nestedCallbacks) {
  // Checked before each write, since a callback earlier in the same move may have destroyed the
  // target.
  if (!TargetAlive()) {
    Die(false);
    return;
  }
  Apply(EaseAt(std::clamp(fraction, 0.0, 1.0)), increments, forward, nestedCallbacks);
}

void Tween::SeekFromParent(double local, bool forward, bool callbacks) {
  if (!active_) return;
  if (!TargetAlive()) {
    Die(false);
    return;
  }
  // `local` counts from the start of the tween's slot, delay included: with a 0.5 s delay, 2 s is
  // 1.5 s of play. The tween's own pause state and time scale play no part here.
  const double t = local - delay_;
  if (t < 0.0 || (!forward && t <= 0.0)) {
    // Before its own start: a tween that already played goes back to its start values.
    if (started_) MoveTo(0.0, false, Calls{});
    return;
  }
  // When callbacks are off, OnStart is skipped for good, because Begin does not run again.
  if (!started_ && !Begin(callbacks)) return;
  MoveTo(t, forward, Calls{callbacks, callbacks, callbacks});
}

void Tween::Die(bool fireKill) {
  if (!active_) return;
  // Cleared first, so a Kill or Complete made from OnDied or OnKill returns at once instead of
  // running this again.
  active_ = false;
  playing_ = false;
  ++generation_;
  SharedCallback onKill = std::move(onKill_);
  // Callbacks often hold handles to tweens, this one included; dropping them now breaks
  // such cycles. A callback that is running keeps its own copy alive until it returns.
  onStart_.reset();
  onUpdate_.reset();
  onStepComplete_.reset();
  onComplete_.reset();
  OnDied();
  // Runs last, after OnDied has released what the tween drives, and no member is touched
  // afterwards.
  if (fireKill && onKill) (*onKill)();
}

// Returns false when the callback killed, completed or restarted the tween, and the caller must
// then stop. A missing callback counts as having run.
bool Tween::Fire(const SharedCallback& fn, std::uint32_t generation) {
  if (fn) {
    const SharedCallback keep = fn;  // the callback may replace or drop itself
    (*keep)();
  }
  return Alive(generation);
}

}  // namespace engine
