/*
 * Keeps a runtime's tweens in one vector and steps them from a Deferred-phase hook. Add puts a
 * tween at the back; Advance moves those present when it starts, then drops the dead and the
 * nested. The bulk calls walk the same vector by index, up to a count taken beforehand, so
 * callbacks may add tweens during a walk. They never erase: removal is left to Advance, which
 * keeps indices and plain pointers valid throughout.
 */
#include "engine/tween/tween_service.h"

#include <algorithm>

#include "engine/core/log.h"

namespace engine {

TweenService::TweenService(Runtime& runtime) : runtime_(runtime) {
  hook_ = runtime_.AddHook(Phase::Deferred, [this] { Advance(); });
}

TweenService::~TweenService() {
  // The hook's lambda captures this, so it has to go before the object does.
  runtime_.RemoveHook(hook_);
  // Silently: the objects the callbacks would talk to are already gone.
  for (const TweenPtr& t : tweens_) t->Die(false);
}

void TweenService::Add(const TweenPtr& tween) {
  if (!tween) return;
  // A second entry for the same tween would advance it twice a frame. The flag is not cleared
  // here, even when the tween leaves the vector.
  if (tween->adopted_) {
    Log::Error("tween: a tween was handed to the tween service twice; ignoring the second time");
    return;
  }
  tween->adopted_ = true;
  tween->InitDefaults(settings);
  tweens_.push_back(tween);
}

void TweenService::Advance() {
  // A nested pass would erase entries while the outer one still relies on its indices and plain
  // pointer.
  if (advancing_) return;
  const TimeState& time = runtime_.time();
  // With a deltaTime of 0.02 and a settings.timeScale of 0.5 the tweens move by 0.01 seconds.
  const double scaled = static_cast<double>(time.deltaTime) * settings.timeScale;
  const double unscaled = static_cast<double>(time.unscaledDeltaTime) * settings.timeScale;
  advancing_ = true;
  // Tweens created by callbacks land past `count` and wait for the next frame. The vector may
  // grow meanwhile, so each tween is reached by index and held by plain pointer: nothing
  // leaves the vector before the pass is over.
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* t = tweens_[i].get();
    // Tested at each tween's turn, because the callbacks of an earlier one may have changed either
    // flag during this pass.
    if (!t->active_ || t->nested_) continue;
    t->Advance(t->unscaled_ ? unscaled : scaled);
  }
  advancing_ = false;
  // The remaining tweens keep their order. A nested one loses only the service's reference here.
  std::erase_if(tweens_, [](const TweenPtr& t) { return !t->active_ || t->nested_; });
}

template <class Fn>
int TweenService::ForEachOf(const void* target, Fn fn) {
  int affected = 0;
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* t = tweens_[i].get();
    if (!t->IsActive() || t->nested_ || t->target_ != target) continue;
    fn(*t);
    ++affected;
  }
  return affected;
}

int TweenService::Kill(const void* target, bool complete) {
  // Null returns at once, so it can't match tweens whose own target_ is null.
  if (!target) return 0;
  return ForEachOf(target, [&](Tween& t) { t.Kill(complete); });
}

int TweenService::KillById(std::string_view id, bool complete) {
  int affected = 0;
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* t = tweens_[i].get();
    if (!t->IsActive() || t->nested_ || t->id_ != id) continue;
    t->Kill(complete);
    ++affected;
  }
  return affected;
}

int TweenService::KillAll(bool complete) {
  int affected = 0;
  const size_t count = tweens_.size();
  for (size_t i = 0; i < count; ++i) {
    Tween* t = tweens_[i].get();
    // A tween that died through an earlier one's callback is neither killed again nor counted.
    if (!t->IsActive() || t->nested_) continue;
    t->Kill(complete);
    ++affected;
  }
  return affected;
}

int TweenService::Complete(const void* target, bool withCallbacks) {
  if (!target) return 0;
  return ForEachOf(target, [&](Tween& t) { t.Complete(withCallbacks); });
}

int TweenService::Pause(const void* target) {
  if (!target) return 0;
  return ForEachOf(target, [](Tween& t) { t.Pause(); });
}

int TweenService::Play(const void* target) {
  if (!target) return 0;
  return ForEachOf(target, [](Tween& t) { t.Play(); });
}

int TweenService::ActiveCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) { return !t->nested_ && t->IsActive(); }));
}

int TweenService::PlayingCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const TweenPtr& t) { return !t->nested_ && t->IsPlaying(); }));
}

bool TweenService::IsTweening(const void* target, bool onlyPlaying) const {
  if (!target) return false;
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const TweenPtr& t) {
    return !t->nested_ && t->target_ == target && (onlyPlaying ? t->IsPlaying() : t->IsActive());
  });
}

std::vector<TweenPtr> TweenService::TweensOf(const void* target) const {
  std::vector<TweenPtr> out;
  if (!target) return out;
  for (const TweenPtr& t : tweens_) {
    // Each entry shares ownership, so the result stays usable after a later pass drops the tween.
    if (!t->nested_ && t->target_ == target && t->IsActive()) out.push_back(t);
  }
  return out;
}

}  // namespace engine
