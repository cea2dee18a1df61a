#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/tween/ease.h"

namespace engine {

class Transform;
class Tween;
class Sequence;
class TweenService;
struct TweenSettings;

using TweenPtr = std::shared_ptr<Tween>;
using SequencePtr = std::shared_ptr<Sequence>;
using TweenCallback = std::function<void()>;

/// Seconds within which a tween counts a point in time as reached. Frame times are floats
/// added up in double, so sixty frames of 1/60 s can end a hair short of 1 s.
inline constexpr double kTweenTimeEpsilon = 1e-6;

/// How a tween with several loops plays each loop after the first.
enum class LoopType {
  Restart,      ///< every loop runs from the start value to the end value
  Yoyo,         ///< every other loop runs backwards, so an even count ends at the start
  Incremental,  ///< every loop continues from where the previous one ended
};

/// One animation of a value over time. Tweens are created by the factories (Tweens::To,
/// DOMove, Tweens::Sequence, ...), owned by the runtime's TweenService and advanced once a
/// frame after Update; the TweenPtr a factory returns is a handle that stays safe to use
/// after the tween has died (it then reads as inactive and ignores control calls).
///
/// Start values are read when the tween starts (after its delay), not when it is created.
/// A tween bound to an engine object (its target or link) dies silently, with no callback
/// at all, once that object is destroyed, and never touches it afterwards.
///
/// Callbacks may kill, complete or restart any tween, including the one calling them, and
/// may create new tweens; a tween created while tweens are being advanced starts moving on
/// the next frame.
class Tween : public std::enable_shared_from_this<Tween> {
 public:
  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // --- Settings (chainable) ------------------------------------------------------------

  /// Shapes progress over each loop; Back and Elastic use the service's default overshoot.
  TweenPtr SetEase(Ease ease);
  /// `overshootOrAmplitude` for Back and Elastic, `period` (seconds fraction) for Elastic.
  TweenPtr SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f);
  /// A custom progress curve (time fraction in, value fraction out) replaces the named ease.
  TweenPtr SetEase(EaseFunction curve);
  // Delay, loops and relativity shape how the tween starts; once it has, they are locked.

  /// Seconds to wait before the first loop starts; counted again only by Restart.
  TweenPtr SetDelay(float seconds);
  /// Number of loops, -1 for endless (0 counts as 1).
  TweenPtr SetLoops(int loops, LoopType type = LoopType::Restart);
  /// true: advances on unscaled time, so it keeps running while the time scale is 0.
  TweenPtr SetUpdate(bool unscaled);
  /// The end value becomes an offset from the start value.
  TweenPtr SetRelative(bool relative = true);
  /// false: the tween stays alive once complete, so it can be restarted.
  TweenPtr SetAutoKill(bool autoKill = true);
  TweenPtr SetId(std::string id);
  /// Key for Tweens::Kill(target) and its relatives; does not bind the tween's life.
  TweenPtr SetTarget(const void* key);
  /// Key and life: the tween also dies silently when the object is destroyed.
  TweenPtr SetTarget(const Object* target);
  /// Key is the transform; the tween dies silently with the transform's object.
  TweenPtr SetTarget(const Transform* target);
  /// Dies silently with `owner` as well; the target key is left as it is.
  TweenPtr SetLink(const Object* owner);
  /// Speed of this tween relative to its clock (1 = normal).
  TweenPtr SetTimeScale(float scale);

  /// Once, when the tween first starts after its delay.
  TweenPtr OnStart(TweenCallback fn);
  /// Every frame the tween moves, after the new value is written.
  TweenPtr OnUpdate(TweenCallback fn);
  /// At the end of every loop.
  TweenPtr OnStepComplete(TweenCallback fn);
  /// Once the last loop ends, or on Complete(); never for an endless tween.
  TweenPtr OnComplete(TweenCallback fn);
  /// When the tween is killed or auto-killed, but not when its target was destroyed.
  TweenPtr OnKill(TweenCallback fn);

  // --- Control -------------------------------------------------------------------------

  /// Stops the tween for good; with `complete` it first jumps to the end (see Complete).
  void Kill(bool complete = false);
  /// Jumps to the end value and fires OnComplete (and kills the tween when auto-kill is on).
  /// For sequences, `withCallbacks` also fires the callbacks of what it skips over.
  /// Ignored for endless tweens.
  void Complete(bool withCallbacks = false);
  void Pause();
  void Play();
  void TogglePause();
  /// Back to the start values and playing; the delay runs again when `includeDelay`.
  void Restart(bool includeDelay = true);
  /// Back to the start values, paused.
  void Rewind(bool includeDelay = true);

  // --- State ---------------------------------------------------------------------------

  /// Not killed, and its target (if any) still exists.
  bool IsActive() const;
  /// Active, not paused and not complete (true during the delay).
  bool IsPlaying() const;
  bool IsComplete() const { return complete_; }
  /// Owned and driven by a sequence; such a tween ignores control calls.
  bool IsNested() const { return nested_; }
  int CompletedLoops() const;
  /// Loops as set (-1 = endless).
  int Loops() const { return loops_; }
  float Delay() const { return delay_; }
  /// Seconds played, delay excluded; all loops or only the current one.
  float Elapsed(bool includeLoops = true) const;
  /// Seconds of one loop, or of all loops (infinity when endless); delay excluded.
  float Duration(bool includeLoops = true) const;
  /// Elapsed / Duration in [0, 1].
  float ElapsedPercentage(bool includeLoops = true) const;
  const std::string& id() const { return id_; }
  const void* target() const { return target_; }
  bool isUnscaled() const { return unscaled_; }
  bool isRelative() const { return relative_; }
  float timeScale() const { return timeScale_; }

 protected:
  /// `duration` is one loop, in seconds; negative or NaN values become 0 with a warning.
  explicit Tween(float duration);

  /// Reads the values the tween starts from; false when there is nothing left to animate.
  virtual bool Startup() = 0;
  /// Writes the value at `eased` progress of the current pass. `increments` counts the
  /// whole passes already added by Incremental loops. `forward` tells the direction in
  /// which the tween's own time moves, `nestedCallbacks` whether nested callbacks may fire.
  virtual void Apply(double eased, int increments, bool forward, bool nestedCallbacks) = 0;
  /// The tween went back to its very beginning.
  virtual void OnRewound() {}
  /// Loop `loop` (counted from 0) is about to play after the previous one ended.
  virtual void OnLoopStart(int loop) { (void)loop; }
  /// The tween was killed; release what it drives.
  virtual void OnDied() {}

  /// Binds the tween's life to an object it writes into; used by the factories.
  void Guard(const Object* owner);

 private:
  friend class Sequence;
  friend class TweenService;

  struct Calls {
    bool own = false;       // OnUpdate and OnStepComplete
    bool nested = false;    // callbacks of what a sequence drives
    bool complete = false;  // OnComplete
  };
  using SharedCallback = std::shared_ptr<const TweenCallback>;

  void InitDefaults(const TweenSettings& settings);
  void Advance(double seconds);
  bool Begin(bool fireStart);
  void MoveTo(double target, bool forward, Calls calls);
  void ApplyAtLoop(int loop, double position, bool forward, bool nestedCallbacks);
  void ApplyFraction(double fraction, int increments, bool forward, bool nestedCallbacks);
  void SeekFromParent(double local, bool forward, bool callbacks);
  void Die(bool fireKill);
  bool Fire(const SharedCallback& fn, std::uint32_t generation);
  bool Alive(std::uint32_t generation) const { return active_ && generation == generation_; }
  bool TargetAlive() const;
  bool LockedBySequence(const char* what) const;
  bool AlreadyStarted(const char* what) const;
  void GoToStart(bool includeDelay);
  TweenPtr Self() { return shared_from_this(); }
  int EffectiveLoops() const;
  double TotalDuration() const;
  double FullPosition() const;
  double Span() const;
  double EaseAt(double fraction) const;

  double duration_ = 0.0;  // one loop, seconds
  float delay_ = 0.0f;
  double delayElapsed_ = 0.0;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  int loop_ = 0;          // index of the loop being played
  double loopPos_ = 0.0;  // seconds into that loop, up to duration_
  float timeScale_ = 1.0f;

  Ease ease_ = Ease::OutQuad;
  float overshoot_ = kDefaultOvershoot;
  float period_ = 0.0f;
  EaseFunction curve_;

  bool active_ = true;
  bool playing_ = true;
  bool started_ = false;
  bool complete_ = false;
  bool nested_ = false;
  bool unscaled_ = false;
  bool relative_ = false;
  bool autoKill_ = true;
  bool isSequence_ = false;
  bool adopted_ = false;          // handed to a TweenService
  std::uint32_t generation_ = 0;  // bumped by control calls so a move in progress stops

  std::string id_;
  const void* target_ = nullptr;
  std::vector<std::shared_ptr<detail::Life>> lives_;

  SharedCallback onStart_;
  SharedCallback onUpdate_;
  SharedCallback onStepComplete_;
  SharedCallback onComplete_;
  SharedCallback onKill_;
};

}  // namespace engine
