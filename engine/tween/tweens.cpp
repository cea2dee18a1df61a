/*
 * Creates value tweens and sequences and hands them to the current runtime's TweenService. ToValue
 * wraps a getter and a setter in a ValueTween, which reads its starting value in Startup and from
 * then on writes interpolated values through the setter in Apply. The remaining functions forward
 * to the service, looked up anew on each call, so they act on whichever runtime is current at that
 * moment.
 */
#include "engine/tween/tweens.h"

#include <cmath>

#include "engine/core/log.h"

namespace engine {
namespace {

TweenService& CurrentService() { return Runtime::Current().GetService<TweenService>(); }

template <class T>
class ValueTween final : public Tween {
 public:
  ValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration)
      : Tween(duration), getter_(std::move(getter)), setter_(std::move(setter)), end_(endValue) {}

 protected:
  bool Startup() override {
    start_ = getter_ ? getter_() : T{};
    // A relative end value is an offset: starting at 10 with 5 given, end_ becomes 15 and is
    // absolute from here on.
    if (isRelative()) end_ = start_ + end_;
    return true;
  }

  void Apply(double eased, int increments, bool, bool) override {
    // Calling an empty std::function would throw.
    if (!setter_) return;
    setter_(ValueAt(eased, increments));
  }

 private:
  T ValueAt(double eased, int increments) const {
    if constexpr (std::is_same_v<T, int>) {
      // Doubles keep the subtraction from overflowing int and hold every int exactly. From 0 to 5
      // at eased 0.5, 2.5 rounds to 3; with one increment, 7.5 rounds to 8.
      const double change = static_cast<double>(end_) - start_;
      return static_cast<int>(std::lround(start_ + change * (increments + eased)));
    } else {
      // The end points are written as given, not recomputed, so a tween lands exactly.
      if (increments == 0 && eased == 1.0) return end_;
      // Each increment shifts the result by one whole change: from 2 to 6 with increments 1 and
      // eased 0.5 gives 2 + 4 * 1.5 = 8.
      const T change = end_ - start_;
      return start_ + change * static_cast<float>(increments + eased);
    }
  }

  std::function<T()> getter_;
  std::function<void(T)> setter_;
  T start_{};
  T end_;
};

}  // namespace

template <class T>
TweenPtr Tweens::ToValue(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration,
                         const Object* target) {
  // Has to be tested before the moves below, which leave both functions in an unspecified state.
  if (!getter || !setter) Log::Error("tween: To needs both a getter and a setter; the tween will write nothing");
  auto tween = std::make_shared<ValueTween<T>>(std::move(getter), std::move(setter), endValue, duration);
  CurrentService().Add(tween);
  if (target) tween->SetTarget(target);
  return tween;
}

// The template's body is visible only in this file, so each kind that kTweenable admits needs an
// instantiation here, or callers of To fail to link.
template TweenPtr Tweens::ToValue<float>(std::function<float()>, std::function<void(float)>, float, float,
                                         const Object*);
template TweenPtr Tweens::ToValue<int>(std::function<int()>, std::function<void(int)>, int, float, const Object*);
template TweenPtr Tweens::ToValue<glm::vec2>(std::function<glm::vec2()>, std::function<void(glm::vec2)>, glm::vec2,
                                             float, const Object*);
template TweenPtr Tweens::ToValue<glm::vec3>(std::function<glm::vec3()>, std::function<void(glm::vec3)>, glm::vec3,
                                             float, const Object*);
template TweenPtr Tweens::ToValue<glm::vec4>(std::function<glm::vec4()>, std::function<void(glm::vec4)>, glm::vec4,
                                             float, const Object*);

// Inside Tweens the plain name Sequence means this function, hence the engine:: qualifier on the
// class.
std::shared_ptr<engine::Sequence> Tweens::Sequence() {
  auto sequence = std::make_shared<engine::Sequence>();
  CurrentService().Add(sequence);
  return sequence;
}

int Tweens::Kill(const void* target, bool complete) { return CurrentService().Kill(target, complete); }
int Tweens::KillById(std::string_view id, bool complete) { return CurrentService().KillById(id, complete); }
int Tweens::KillAll(bool complete) { return CurrentService().KillAll(complete); }
int Tweens::Complete(const void* target, bool withCallbacks) {
  return CurrentService().Complete(target, withCallbacks);
}
int Tweens::Pause(const void* target) { return CurrentService().Pause(target); }
int Tweens::Play(const void* target) { return CurrentService().Play(target); }
bool Tweens::IsTweening(const void* target, bool onlyPlaying) {
  return CurrentService().IsTweening(target, onlyPlaying);
}
int Tweens::ActiveCount() { return CurrentService().ActiveCount(); }
int Tweens::PlayingCount() { return CurrentService().PlayingCount(); }
// A live reference: new defaults reach only tweens added later, while timeScale is read on every
// pass and so affects running ones too.
TweenSettings& Tweens::Settings() { return CurrentService().settings; }

}  // namespace engine
