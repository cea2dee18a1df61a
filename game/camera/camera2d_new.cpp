#include "game/camera/camera2d_new.h"

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/trace.h"
#include "game/settings/player_settings.h"

#include <glm/common.hpp>

#include <algorithm>
#include <cmath>

namespace {

// The offset parameter of a glide lands this far left of where it says.
constexpr float kOffsetShift = 4.0f;
// The cheering framing raises the camera to this height above the body.
constexpr float kCheerHeight = 4.0f;

float Lerp(float a, float b, float t) { return a + (b - a) * std::clamp(t, 0.0f, 1.0f); }

}  // namespace

glm::quat NlerpRotation(const glm::quat& a, const glm::quat& b, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // q and -q are the same rotation; blend toward the one on a's side of the sphere.
  const glm::quat target = glm::dot(a, b) < 0.0f ? -b : b;
  return glm::normalize(a * (1.0f - t) + target * t);
}

void Camera2DNew::Awake() { startValue = ZoomFactor; }

void Camera2DNew::ChangeCamera(float EndValue, float DurationTime, float OffsetX) {
  startValue = ZoomFactor;
  OffsetXStarValue = Offset.x;
  endValue = EndValue;
  OffsetXEndValue = OffsetX;
  durationTime = DurationTime;
  elapsedTime = 0.0f;
}

void Camera2DNew::Reset() {
  ZoomFactor = 0.0f;
  endValue = 0.0f;
  startValue = 0.0f;
  OffsetXStarValue = 0.5f;
  OffsetXEndValue = 0.5f;
}

void Camera2DNew::SetCameraToRotate() {
  ChangeCamera(1.0f, 1.0f, 2.0f);
  targetY = kCheerHeight;
  // A second cheering spot restarts the tilt from where the camera is now; two tilts
  // pulling at the same rotation would judder.
  if (tilt_) StopCoroutine(tilt_);
  const glm::quat from = transform().rotation();
  const glm::quat to = engine::QuatFromEuler(engine::EulerFromQuat(from) + glm::vec3(30.0f, -3.0f, 0.0f));
  tilt_ = StartCoroutine(Tilt(from, to));
}

engine::Routine Camera2DNew::Tilt(glm::quat from, glm::quat to) {
  float elapsed = 0.0f;
  for (;;) {
    // The blend parameter is the elapsed time itself and the tilt stops at 0.8 s, so the
    // camera settles short of the target: the cheering spot leans in, it does not look down.
    transform().SetRotation(NlerpRotation(from, to, std::min(elapsed, kTiltEnd)));
    if (elapsed >= kTiltEnd) break;
    engine::NextFrame next;
    co_await next;
    elapsed += engine::Time::deltaTime();
  }
  tilt_ = 0;
}

void Camera2DNew::ChangeTimeScale(float scale) {
  if (!(scale > 0.0f) || !std::isfinite(scale)) {
    engine::Log::Warningf("Camera2DNew.ChangeTimeScale: {} would stop or run away with game time; ignored", scale);
    return;
  }
  engine::Time::SetTimeScale(1.0f / scale);
}

void Camera2DNew::SetFinish() {
  startSlowMotionTime = engine::Time::realtimeSinceStartup();
  isFinsihed = true;
  slowMotionOver_ = false;
  engine::Trace::Event("slow_motion", {{"state", "start"}, {"timeScale", engine::Time::timeScale()}});
}

void Camera2DNew::SetCameraToMove(engine::Transform* target) {
  cameraToMove = target ? &target->gameObject() : nullptr;
}

void Camera2DNew::SetObjectToTrack(engine::Rigidbody2D* body) { objectToTrack = body; }

void Camera2DNew::Shake(float amplitude, float seconds) {
  if (!settings::Current().screenShake) return;
  if (!(amplitude > 0.0f) || !(seconds > 0.0f) || !std::isfinite(amplitude) || !std::isfinite(seconds)) return;
  // A second jolt during the first takes over if it is the stronger one.
  if (shakeLeft_ > 0.0f && amplitude < shakeAmplitude_ * (shakeLeft_ / shakeDuration_)) return;
  shakeAmplitude_ = amplitude;
  shakeDuration_ = seconds;
  shakeLeft_ = seconds;
}

void Camera2DNew::LateUpdate() {
  const float dt = engine::Time::deltaTime();

  if (isFinsihed) {
    endSlowMotionTime = engine::Time::realtimeSinceStartup();
    // Once the slow motion has run out the camera keeps game time at full speed for the
    // rest of the scene: the results panel stops time and counts on it coming back.
    if (endSlowMotionTime - startSlowMotionTime > slowMotionDuration) {
      engine::Time::SetTimeScale(1.0f);
      if (!slowMotionOver_) engine::Trace::Event("slow_motion", {{"state", "end"}});
      slowMotionOver_ = true;
    }
  }

  elapsedTime += dt;
  // A zero-length glide is a cut, not a division by zero.
  const float t = durationTime > 0.0f ? std::clamp(elapsedTime / durationTime, 0.0f, 1.0f) : 1.0f;
  ZoomFactor = Lerp(startValue, endValue, t);
  Offset.x = Lerp(OffsetXStarValue, OffsetXEndValue - kOffsetShift, t);
  if (targetY == kCheerHeight) OffsetY = Lerp(OffsetY, kCheerHeight, 3.0f * dt);

  shakeOffset_ = glm::vec2(0.0f);
  if (shakeLeft_ > 0.0f) {
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    // Two unrelated sines rather than random numbers: the same crash shakes the same way,
    // and the jolt fades to nothing instead of stopping on an offset.
    const float fade = shakeLeft_ / shakeDuration_;
    const float phase = (shakeDuration_ - shakeLeft_) * 40.0f;
    shakeOffset_ = shakeAmplitude_ * fade * glm::vec2(std::sin(phase * 1.3f), std::sin(phase * 0.9f + 1.7f));
  }

  engine::GameObject* rig = cameraToMove.Get();
  engine::Rigidbody2D* body = objectToTrack.Get();
  // Only a body that interpolates moves smoothly between physics steps; following one
  // that jumps 50 times a second would shake the whole view.
  if (!rig || !body || body->interpolation() == engine::RigidbodyInterpolation2D::None) return;
  const glm::vec3 p = body->transform().position();
  rig->transform().SetPosition(
      {p.x + Offset.x + shakeOffset_.x, p.y + OffsetY + shakeOffset_.y, Offset.z - ZoomFactor * SpeedZoomOffset.y + p.z});
}
