#pragma once

#include <functional>
#include <glm/glm.hpp>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/tween/sequence.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_service.h"

namespace engine {

/// The kinds of value Tweens::To can animate.
template <class T>
inline constexpr bool kTweenable = std::is_same_v<T, float> || std::is_same_v<T, int> || std::is_same_v<T, glm::vec2> ||
                                   std::is_same_v<T, glm::vec3> || std::is_same_v<T, glm::vec4>;

/// Entry points of the tween library, acting on the current runtime's TweenService.
class Tweens final {
 public:
  Tweens() = delete;

  /// Animates any value through a getter and a setter, from the value the getter returns
  /// when the tween starts to `endValue`, over `duration` seconds. The value kind follows
  /// the getter's return type: float, int (rounded half away from zero at every step, so
  /// the setter always receives whole numbers), glm::vec2, glm::vec3 or glm::vec4 (colours).
  /// With a `target`, the tween is keyed to it and dies silently when it is destroyed; the
  /// getter and setter are never called after that. UI helpers are thin wrappers, e.g.:
  ///   Tweens::To([g] { return g->color().a; }, [g](float a) { g->SetAlpha(a); }, 0.0f, 0.3f, g);
  template <class Getter, class Setter, class Value>
  static TweenPtr To(Getter getter, Setter setter, const Value& endValue, float duration,
                     const Object* target = nullptr) {
    using T = std::remove_cvref_t<std::invoke_result_t<Getter&>>;
    static_assert(kTweenable<T>, "Tweens::To animates float, int, glm::vec2, glm::vec3 or glm::vec4 values");
    return ToValue<T>(std::function<T()>(std::move(getter)), std::function<void(T)>(std::move(setter)),
                      static_cast<T>(endValue), duration, target);
  }

  /// An empty timeline, ready for Append, Join, Insert and the rest.
  static std::shared_ptr<engine::Sequence> Sequence();

  /// Kills the tweens keyed to `target`; returns how many.
  static int Kill(const void* target, bool complete = false);
  static int KillById(std::string_view id, bool complete = false);
  static int KillAll(bool complete = false);
  /// Completes the tweens keyed to `target`; returns how many.
  static int Complete(const void* target, bool withCallbacks = false);
  static int Pause(const void* target);
  static int Play(const void* target);
  static bool IsTweening(const void* target, bool onlyPlaying = false);
  static int ActiveCount();
  static int PlayingCount();
  /// The current runtime's settings for new tweens.
  static TweenSettings& Settings();

 private:
  template <class T>
  static TweenPtr ToValue(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration,
                          const Object* target);
};

}  // namespace engine
