#pragma once

#include <memory>
#include <vector>

#include "engine/tween/tween.h"

namespace engine {

/// A timeline of tweens, intervals and callbacks that plays as one tween: its ease, loops,
/// delay, clock and controls apply to the whole. The tweens placed in it stop being
/// advanced on their own and ignore control calls; each reads its start values when the
/// sequence reaches it. A sequence can be changed only until it starts playing.
///
/// Nested callbacks (AppendCallback and the nested tweens' own callbacks) fire while the
/// sequence plays forwards, again on every loop; a Yoyo loop running backwards fires none.
/// A nested tween whose target is destroyed drops out; the rest of the sequence plays on.
/// Incremental loops play as Restart loops.
class Sequence final : public Tween {
 public:
  /// Use Tweens::Sequence(), which hands the sequence to the runtime's TweenService.
  Sequence();

  /// Places `tween` at the current end of the timeline.
  SequencePtr Append(const TweenPtr& tween);
  /// Places `tween` at the start, moving everything else later by its length.
  SequencePtr Prepend(const TweenPtr& tween);
  /// Places `tween` at the time of the last tween, interval or callback placed.
  SequencePtr Join(const TweenPtr& tween);
  /// Places `tween` at `atSeconds` from the start of the timeline.
  SequencePtr Insert(float atSeconds, const TweenPtr& tween);
  /// Adds `seconds` of nothing at the end.
  SequencePtr AppendInterval(float seconds);
  /// Adds `seconds` of nothing at the start, moving everything else later.
  SequencePtr PrependInterval(float seconds);
  SequencePtr AppendCallback(TweenCallback fn);
  SequencePtr PrependCallback(TweenCallback fn);
  SequencePtr InsertCallback(float atSeconds, TweenCallback fn);

  // The chainable settings of Tween, returning the sequence so building can go on.
  SequencePtr SetEase(Ease ease) { return Typed(Tween::SetEase(ease)); }
  SequencePtr SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f) {
    return Typed(Tween::SetEase(ease, overshootOrAmplitude, period));
  }
  SequencePtr SetEase(EaseFunction curve) { return Typed(Tween::SetEase(std::move(curve))); }
  SequencePtr SetDelay(float seconds) { return Typed(Tween::SetDelay(seconds)); }
  SequencePtr SetLoops(int loops, LoopType type = LoopType::Restart) { return Typed(Tween::SetLoops(loops, type)); }
  SequencePtr SetUpdate(bool unscaled) { return Typed(Tween::SetUpdate(unscaled)); }
  SequencePtr SetAutoKill(bool autoKill = true) { return Typed(Tween::SetAutoKill(autoKill)); }
  SequencePtr SetId(std::string id) { return Typed(Tween::SetId(std::move(id))); }
  SequencePtr SetTarget(const void* key) { return Typed(Tween::SetTarget(key)); }
  SequencePtr SetTarget(const Object* target) { return Typed(Tween::SetTarget(target)); }
  SequencePtr SetTarget(const Transform* target) { return Typed(Tween::SetTarget(target)); }
  SequencePtr SetLink(const Object* owner) { return Typed(Tween::SetLink(owner)); }
  SequencePtr SetTimeScale(float scale) { return Typed(Tween::SetTimeScale(scale)); }
  SequencePtr OnStart(TweenCallback fn) { return Typed(Tween::OnStart(std::move(fn))); }
  SequencePtr OnUpdate(TweenCallback fn) { return Typed(Tween::OnUpdate(std::move(fn))); }
  SequencePtr OnStepComplete(TweenCallback fn) { return Typed(Tween::OnStepComplete(std::move(fn))); }
  SequencePtr OnComplete(TweenCallback fn) { return Typed(Tween::OnComplete(std::move(fn))); }
  SequencePtr OnKill(TweenCallback fn) { return Typed(Tween::OnKill(std::move(fn))); }

  /// Number of tweens and callbacks placed (tweens that dropped out included).
  int ItemCount() const { return static_cast<int>(items_.size()); }

 protected:
  bool Startup() override { return true; }
  void Apply(double eased, int increments, bool forward, bool nestedCallbacks) override;
  void OnRewound() override { fresh_ = true; }
  void OnLoopStart(int loop) override;
  void OnDied() override;

 private:
  struct Item {
    TweenPtr tween;                                 // or
    std::shared_ptr<const TweenCallback> callback;  // one of the two
    double start = 0.0;                             // seconds into the timeline
    double span = 0.0;                              // delay + all loops of the tween
    bool lost = false;                              // its target was destroyed
  };

  static SequencePtr Typed(const TweenPtr& self) { return std::static_pointer_cast<Sequence>(self); }
  SequencePtr TypedSelf() { return std::static_pointer_cast<Sequence>(shared_from_this()); }
  bool CanChange(const char* what) const;
  bool Accepts(const TweenPtr& tween, const char* what) const;
  Item Adopt(const TweenPtr& tween);
  void Place(Item item);
  void PlaceFirst(Item item);
  void ShiftAll(double seconds);
  void DriveForward(double from, double to, bool callbacks, std::uint32_t generation);
  void DriveBackward(double from, double to, std::uint32_t generation);

  std::vector<Item> items_;  // by start time; equal starts keep the order they were placed in
  double lastPlaced_ = 0.0;  // where Join places
  double cursor_ = 0.0;      // timeline time the children were last brought to
  bool fresh_ = true;        // at the very start of a pass: things placed at 0 are still due
};

}  // namespace engine
