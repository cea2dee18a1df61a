/*
 * Creates the tweens that move, turn and scale a Transform. Plain values and single axes go
 * through Tweens::To with a getter and a setter, while rotations, punches and paths have their own
 * Tween classes. Those classes read the transform in Startup, so a delayed or sequenced tween
 * begins from the state it finds then, and Apply computes each value from that stored start
 * instead of adding to the last one. Each factory sets the transform as the tween's target, which
 * is the key that DOKill and DOComplete pass on. The tweens hold a plain pointer to the transform
 * and do not own it.
 */
#include "engine/tween/transform_tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/tween/tweens.h"

namespace engine {
namespace {

// Hands a transform tween to the service, keyed to the transform and dying with its object.
TweenPtr Adopt(const TweenPtr& tween, Transform& transform) {
  // Tweens made here with make_shared are handed to the service at this point; those from
  // Tweens::To go through Keyed, which only sets the target.
  Runtime::Current().GetService<TweenService>().Add(tween);
  return tween->SetTarget(&transform);
}

TweenPtr Keyed(TweenPtr tween, Transform& transform) { return tween->SetTarget(&transform); }

// Each axis the short way round: the result lies in [-180, 180].
glm::vec3 ShortestTurn(const glm::vec3& degrees) {
  glm::vec3 out;
  for (int i = 0; i < 3; ++i) {
    // fmod keeps the sign and leaves a value between -360 and 360, so one correction is enough:
    // 270 becomes -90, -450 becomes -90, and 180 stays 180.
    float d = std::fmod(degrees[i], 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d < -180.0f) d += 360.0f;
    out[i] = d;
  }
  return out;
}

// Turns a transform in world or local space. The Fast modes interpolate Euler angles from the
// start; the Add modes build a separate turn and multiply it with the start rotation.
class RotateTween final : public Tween {
 public:
  RotateTween(Transform& transform, const glm::vec3& endValue, float duration, RotateMode mode, bool local)
      : Tween(duration), transform_(&transform), end_(endValue), mode_(mode), local_(local) {}

 protected:
  bool Startup() override {
    start_ = local_ ? transform_->localRotation() : transform_->rotation();
    startEuler_ = EulerFromQuat(start_);
    const glm::vec3 to = isRelative() ? startEuler_ + end_ : end_;
    switch (mode_) {
      case RotateMode::Fast:
        // Applies to relative turns as well: a relative 270 on one axis becomes a turn of -90.
        change_ = ShortestTurn(to - startEuler_);
        break;
      case RotateMode::FastBeyond360:
        // Whole turns are kept, so going from 0 to 750 really turns 750 degrees.
        change_ = to - startEuler_;
        break;
      case RotateMode::WorldAxisAdd:
      case RotateMode::LocalAxisAdd:
        // The Add modes take the value as the turn itself, so `to` and the relative setting play
        // no part.
        change_ = end_;
        break;
    }
    return true;
  }

  void Apply(double eased, int increments, bool, bool) override {
    glm::quat q = start_;
    // With no progress the stored quaternion is written back as it was, without a round trip
    // through Euler angles.
    if (increments != 0 || eased != 0.0) {
      // Finished incremental loops count as whole changes: a change of 90 with 2 increments and
      // eased 0.5 gives 225 degrees.
      const glm::vec3 turned = change_ * static_cast<float>(increments + eased);
      switch (mode_) {
        case RotateMode::Fast:
        case RotateMode::FastBeyond360:
          q = QuatFromEuler(startEuler_ + turned);
          break;
        case RotateMode::WorldAxisAdd:
          // Multiplying on the left turns about the axes of the surrounding space; for a local
          // rotation that is the parent's space.
          q = QuatFromEuler(turned) * start_;
          break;
        case RotateMode::LocalAxisAdd:
          // Multiplying on the right turns about the object's own axes, as they stood at the
          // start.
          q = start_ * QuatFromEuler(turned);
          break;
      }
    }
    if (local_) {
      transform_->SetLocalRotation(q);
    } else {
      transform_->SetRotation(q);
    }
  }

 private:
  Transform* transform_;
  glm::vec3 end_;
  RotateMode mode_;
  bool local_;
  // The constructor takes w first, so this is the identity rotation.
  glm::quat start_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 startEuler_{0.0f};
  glm::vec3 change_{0.0f};
};

// Swings the local scale or position around its start value and ends back on it. Loop increments
// are ignored, so repeated punches do not drift.
class PunchTween final : public Tween {
 public:
  PunchTween(Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity, bool scale)
      : Tween(duration), transform_(&transform), punch_(punch), scale_(scale) {
    // NaN fails both comparisons and would pass through std::clamp unchanged, so it is tested
    // separately and becomes 1.
    if (elasticity < 0.0f || elasticity > 1.0f || std::isnan(elasticity)) {
      Log::Warningf("tween: punch elasticity {} is outside 0–1; clamping", elasticity);
      elasticity = std::isnan(elasticity) ? 1.0f : std::clamp(elasticity, 0.0f, 1.0f);
    }
    elasticity_ = elasticity;
    // Truncated, with a floor of two so that there is one swing out and one back: vibrato 10 gives
    // 5 swings over 0.5 s, and 2 over 0.1 s, where the product is only 1.
    swings_ = std::max(2, static_cast<int>(static_cast<float>(std::max(vibrato, 0)) * duration));
  }

 protected:
  bool Startup() override {
    start_ = scale_ ? transform_->localScale() : transform_->localPosition();
    return true;
  }

  void Apply(double eased, int, bool, bool) override {
    glm::vec3 value = start_;
    // An ease may leave the 0 to 1 range; at 1.1 the fade would be -0.1 and flip the swing, so the
    // plain start is written there and at both ends.
    if (eased > 0.0 && eased < 1.0) value += punch_ * Swing(static_cast<float>(eased));
    if (scale_) {
      transform_->SetLocalScale(value);
    } else {
      transform_->SetLocalPosition(value);
    }
  }

 private:
  // Out along the punch, back past the start, out again..., fading linearly to rest.
  float Swing(float t) const {
    // Each swing is half a sine wave. With 5 swings, t = 0.1 is the first peak at 0.9 of the
    // punch; t = 0.3 is the first return peak, at -0.7 times the elasticity.
    const float s = std::sin(t * static_cast<float>(swings_) * std::numbers::pi_v<float>);
    const float fade = 1.0f - t;
    // Only the return side is scaled, so an elasticity of 0 makes the value rest at the start
    // between outward swings.
    return s >= 0.0f ? fade * s : fade * elasticity_ * s;
  }

  Transform* transform_;
  glm::vec3 punch_;
  bool scale_;
  float elasticity_ = 1.0f;
  int swings_ = 2;
  glm::vec3 start_{0.0f};
};

// Follows a TweenPath that can only be built once the start position is known, so Startup must run
// before Apply uses it.
class PathTween final : public Tween {
 public:
  PathTween(Transform& transform, std::vector<glm::vec3> waypoints, float duration, PathType type, int subdivisions,
            bool local)
      : Tween(duration),
        transform_(&transform),
        waypoints_(std::move(waypoints)),
        type_(type),
        subdivisions_(subdivisions),
        local_(local) {}

 protected:
  bool Startup() override {
    const glm::vec3 start = local_ ? transform_->localPosition() : transform_->position();
    std::vector<glm::vec3> points;
    points.reserve(waypoints_.size() + 1);
    // The start is point 0, so a single waypoint already makes a segment, and with no waypoints
    // the path is one point with a zero offset.
    points.push_back(start);
    // Relative waypoints are all measured from the start, not from each other: with a start x of
    // 1, offsets 2 and 4 give 3 and 5.
    for (const glm::vec3& w : waypoints_) points.push_back(isRelative() ? start + w : w);
    // Taken before `points` is moved into the path on the next statement.
    offset_ = points.back() - points.front();
    path_.emplace(std::move(points), type_, subdivisions_);
    return true;
  }

  void Apply(double eased, int increments, bool, bool) override {
    // PointAtFraction clamps, so an overshooting ease waits at the end of the path instead of
    // running past it.
    glm::vec3 p = path_->PointAtFraction(static_cast<float>(eased));
    // Each finished incremental loop shifts the whole path: an offset of 4 on x with 2 increments
    // adds 8.
    if (increments != 0) p += offset_ * static_cast<float>(increments);
    if (local_) {
      transform_->SetLocalPosition(p);
    } else {
      transform_->SetPosition(p);
    }
  }

 private:
  Transform* transform_;
  std::vector<glm::vec3> waypoints_;
  PathType type_;
  int subdivisions_;
  bool local_;
  glm::vec3 offset_{0.0f};
  std::optional<TweenPath> path_;
};

TweenPtr MakePath(Transform& transform, std::vector<glm::vec3> waypoints, float duration, PathType type, PathMode mode,
                  int subdivisions, bool local) {
  (void)mode;  // Full3D is the only mode, and it does not orient the object
  // Only a warning: the tween is still created, so the caller gets a handle it can chain on or
  // place in a sequence.
  if (waypoints.empty()) Log::Warning("tween: a path without waypoints keeps its object where it is");
  return Adopt(std::make_shared<PathTween>(transform, std::move(waypoints), duration, type, subdivisions, local),
               transform);
}

}  // namespace

// The lambdas run long after this call returns, so they copy the pointer; the transform itself has
// to outlive them.
TweenPtr DOMove(Transform& transform, const glm::vec3& endValue, float duration) {
  Transform* t = &transform;
  return Keyed(Tweens::To([t] { return t->position(); }, [t](glm::vec3 v) { t->SetPosition(v); }, endValue, duration),
               transform);
}

TweenPtr DOMoveX(Transform& transform, float endValue, float duration) {
  Transform* t = &transform;
  return Keyed(Tweens::To([t] { return t->position().x; },
                          [t](float v) {
                            // Read afresh on every step, so y and z keep whatever other tweens or
                            // game code wrote; a position saved at the start would undo those
                            // changes.
                            glm::vec3 p = t->position();
                            p.x = v;
                            t->SetPosition(p);
                          },
                          endValue, duration),
               transform);
}

TweenPtr DOMoveY(Transform& transform, float endValue, float duration) {
  Transform* t = &transform;
  return Keyed(Tweens::To([t] { return t->position().y; },
                          [t](float v) {
                            glm::vec3 p = t->position();
                            p.y = v;
                            t->SetPosition(p);
                          },
                          endValue, duration),
               transform);
}

TweenPtr DOMoveZ(Transform& transform, float endValue, float duration) {
  Transform* t = &transform;
  return Keyed(Tweens::To([t] { return t->position().z; },
                          [t](float v) {
                            glm::vec3 p = t->position();
                            p.z = v;
                            t->SetPosition(p);
                          },
                          endValue, duration),
               transform);
}

// Reads and writes both stay in the parent's space, so the object still follows its parent while
// it moves.
TweenPtr DOLocalMove(Transform& transform, const glm::vec3& endValue, float duration) {
  Transform* t = &transform;
  return Keyed(
      Tweens::To([t] { return t->localPosition(); }, [t](glm::vec3 v) { t->SetLocalPosition(v); }, endValue, duration),
      transform);
}

TweenPtr DOLocalMoveX(Transform& transform, float endValue, float duration) {
  Transform* t = &transform;
  return Keyed(Tweens::To([t] { return t->localPosition().x; },
                          [t](float v) {
                            // The getter and setter must use the same space; mixing world and
                            // local would make the object jump when it has a moved parent.
                            glm::vec3 p = t->localPosition();
                            p.x = v;
                            t->SetLocalPosition(p);
                          },
                          endValue, duration),
               transform);
}

TweenPtr DOLocalMoveY(Transform& transform, float endValue, float duration) {
  Transform* t = &transform;
  return Keyed(Tweens::To([t] { return t->localPosition().y; },
                          [t](float v) {
                            glm::vec3 p = t->localPosition();
                            p.y = v;
                            t->SetLocalPosition(p);
                          },
                          endValue, duration),
               transform);
}

TweenPtr DOLocalMoveZ(Transform& transform, float endValue, float duration) {
  Transform* t = &transform;
  return Keyed(Tweens::To([t] { return t->localPosition().z; },
                          [t](float v) {
                            glm::vec3 p = t->localPosition();
                            p.z = v;
                            t->SetLocalPosition(p);
                          },
                          endValue, duration),
               transform);
}

TweenPtr DORotate(Transform& transform, const glm::vec3& endValue, float duration, RotateMode mode) {
  // The last argument picks world rotation; DOLocalRotate passes true for the same class.
  return Adopt(std::make_shared<RotateTween>(transform, endValue, duration, mode, false), transform);
}

TweenPtr DOLocalRotate(Transform& transform, const glm::vec3& endValue, float duration, RotateMode mode) {
  return Adopt(std::make_shared<RotateTween>(transform, endValue, duration, mode, true), transform);
}

TweenPtr DOScale(Transform& transform, const glm::vec3& endValue, float duration) {
  Transform* t = &transform;
  return Keyed(
      Tweens::To([t] { return t->localScale(); }, [t](glm::vec3 v) { t->SetLocalScale(v); }, endValue, duration),
      transform);
}

TweenPtr DOScale(Transform& transform, float endValue, float duration) {
  // All three axes get the same end value, so an uneven scale evens out: (1, 2, 3) towards 2 ends
  // at (2, 2, 2).
  return DOScale(transform, glm::vec3(endValue), duration);
}

TweenPtr DOScaleX(Transform& transform, float endValue, float duration) {
  Transform* t = &transform;
  return Keyed(Tweens::To([t] { return t->localScale().x; },
                          [t](float v) {
                            // Fetching the whole scale again lets tweens on different axes run
                            // side by side.
                            glm::vec3 s = t->localScale();
                            s.x = v;
                            t->SetLocalScale(s);
                          },
                          endValue, duration),
               transform);
}

TweenPtr DOScaleY(Transform& transform, float endValue, float duration) {
  Transform* t = &transform;
  return Keyed(Tweens::To([t] { return t->localScale().y; },
                          [t](float v) {
                            glm::vec3 s = t->localScale();
                            s.y = v;
                            t->SetLocalScale(s);
                          },
                          endValue, duration),
               transform);
}

TweenPtr DOScaleZ(Transform& transform, float endValue, float duration) {
  Transform* t = &transform;
  return Keyed(Tweens::To([t] { return t->localScale().z; },
                          [t](float v) {
                            glm::vec3 s = t->localScale();
                            s.z = v;
                            t->SetLocalScale(s);
                          },
                          endValue, duration),
               transform);
}

TweenPtr DOPunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  // The last argument picks what is punched: true for the local scale, false for the local
  // position.
  return Adopt(std::make_shared<PunchTween>(transform, punch, duration, vibrato, elasticity, true), transform);
}

TweenPtr DOPunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato, float elasticity) {
  return Adopt(std::make_shared<PunchTween>(transform, punch, duration, vibrato, elasticity, false), transform);
}

TweenPtr DOPath(Transform& transform, std::vector<glm::vec3> waypoints, float duration, PathType type, PathMode mode,
                int subdivisionsPerSegment) {
  // The list is taken by value and moved along into the tween, so a caller that passes a temporary
  // pays for no copy.
  return MakePath(transform, std::move(waypoints), duration, type, mode, subdivisionsPerSegment, false);
}

TweenPtr DOLocalPath(Transform& transform, std::vector<glm::vec3> waypoints, float duration, PathType type,
                     PathMode mode, int subdivisionsPerSegment) {
  return MakePath(transform, std::move(waypoints), duration, type, mode, subdivisionsPerSegment, true);
}

// The key is the transform's address, so this reaches move, turn, scale, punch and path tweens
// alike, not just one kind.
int DOKill(Transform& transform, bool complete) { return Tweens::Kill(&transform, complete); }

int DOComplete(Transform& transform) { return Tweens::Complete(&transform); }

}  // namespace engine
