#pragma once

#include <string_view>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine {

/// What new tweens start from; one set per runtime, read when a tween is created.
struct TweenSettings {
  Ease defaultEase = Ease::OutQuad;  ///< sequences always start Linear
  float defaultOvershootOrAmplitude = kDefaultOvershoot;
  float defaultPeriod = 0.0f;
  bool defaultAutoKill = true;
  LoopType defaultLoopType = LoopType::Restart;
  bool defaultUnscaled = false;
  float timeScale = 1.0f;  ///< multiplies the clock of every tween, scaled or unscaled
};

/// Owns every live tween of a runtime and advances them once a frame in Phase::Deferred:
/// scaled tweens by the frame's game time (so they freeze while the time scale is 0),
/// unscaled ones by its unscaled time. Tweens advance in the order they were created.
class TweenService final : public Service {
 public:
  explicit TweenService(Runtime& runtime);
  ~TweenService() override;
  TweenService(const TweenService&) = delete;
  TweenService& operator=(const TweenService&) = delete;

  TweenSettings settings;

  /// Takes charge of a new tween and gives it the current settings. It first moves in this
  /// frame's Deferred phase, or the next frame's when added while tweens are advancing.
  void Add(const TweenPtr& tween);

  /// These act on the tweens playing on their own (not the ones inside sequences) and
  /// return how many they affected.
  int Kill(const void* target, bool complete = false);
  int KillById(std::string_view id, bool complete = false);
  int KillAll(bool complete = false);
  int Complete(const void* target, bool withCallbacks = false);
  int Pause(const void* target);
  int Play(const void* target);

  /// Active tweens (sequences count once, their contents not at all).
  int ActiveCount() const;
  /// Active, unpaused and not complete.
  int PlayingCount() const;
  /// Whether an active tween has this target; with `onlyPlaying`, an unpaused one.
  bool IsTweening(const void* target, bool onlyPlaying = false) const;
  std::vector<TweenPtr> TweensOf(const void* target) const;

 private:
  void Advance();
  template <class Fn>
  int ForEachOf(const void* target, Fn fn);

  Runtime& runtime_;
  Runtime::HookId hook_ = 0;
  std::vector<TweenPtr> tweens_;  // in creation order; dead and nested ones leave after a pass
  bool advancing_ = false;
};

}  // namespace engine
