#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "engine/tween/path.h"
#include "engine/tween/tween.h"

namespace engine {

class Transform;

/// How a rotation tween turns from its start to `endValue` (Euler degrees).
enum class RotateMode {
  Fast,           ///< to the end orientation the short way round, each axis at most 180°
  FastBeyond360,  ///< by the literal difference of the angles: 0 → 750 is two turns and 30°
  WorldAxisAdd,   ///< adds `endValue` to the start rotation about the world axes
  LocalAxisAdd,   ///< adds `endValue` to the start rotation about the object's own axes
};

// Transform tweens. Each is keyed to the transform (Tweens::Kill(&transform), DOKill) and
// dies silently with its game object. Positions are world units, angles degrees, durations
// seconds; the axis variants leave the other axes free for other tweens or game code.

TweenPtr DOMove(Transform& transform, const glm::vec3& endValue, float duration);
TweenPtr DOMoveX(Transform& transform, float endValue, float duration);
TweenPtr DOMoveY(Transform& transform, float endValue, float duration);
TweenPtr DOMoveZ(Transform& transform, float endValue, float duration);
TweenPtr DOLocalMove(Transform& transform, const glm::vec3& endValue, float duration);
TweenPtr DOLocalMoveX(Transform& transform, float endValue, float duration);
TweenPtr DOLocalMoveY(Transform& transform, float endValue, float duration);
TweenPtr DOLocalMoveZ(Transform& transform, float endValue, float duration);

/// Turns the world rotation to (or, in the Add modes, by) `endValue` Euler degrees.
TweenPtr DORotate(Transform& transform, const glm::vec3& endValue, float duration, RotateMode mode = RotateMode::Fast);
/// The same on the local rotation.
TweenPtr DOLocalRotate(Transform& transform, const glm::vec3& endValue, float duration,
                       RotateMode mode = RotateMode::Fast);

/// Tweens the local scale.
TweenPtr DOScale(Transform& transform, const glm::vec3& endValue, float duration);
TweenPtr DOScale(Transform& transform, float endValue, float duration);
TweenPtr DOScaleX(Transform& transform, float endValue, float duration);
TweenPtr DOScaleY(Transform& transform, float endValue, float duration);
TweenPtr DOScaleZ(Transform& transform, float endValue, float duration);

/// Kicks the local scale by `punch` and lets it swing back to where it started:
/// `vibrato` swings per second (at least two in all), each return swing `elasticity`
/// (0–1) as far past the start as the outward one, all fading to nothing by the end.
TweenPtr DOPunchScale(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                      float elasticity = 1.0f);
/// The same kick applied to the local position.
TweenPtr DOPunchPosition(Transform& transform, const glm::vec3& punch, float duration, int vibrato = 10,
                         float elasticity = 1.0f);

/// Moves along `waypoints` (world positions), starting from wherever the transform is when
/// the tween starts, at constant speed along the path's length. Relative: the waypoints
/// are offsets from that start. Incremental loops shift the path by its end-to-start offset.
TweenPtr DOPath(Transform& transform, std::vector<glm::vec3> waypoints, float duration,
                PathType type = PathType::Linear, PathMode mode = PathMode::Full3D, int subdivisionsPerSegment = 10);
/// The same with local positions.
TweenPtr DOLocalPath(Transform& transform, std::vector<glm::vec3> waypoints, float duration,
                     PathType type = PathType::Linear, PathMode mode = PathMode::Full3D,
                     int subdivisionsPerSegment = 10);

/// Kills the tweens keyed to the transform; returns how many.
int DOKill(Transform& transform, bool complete = false);
/// Completes the tweens keyed to the transform; returns how many.
int DOComplete(Transform& transform);

}  // namespace engine
