#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/rigidbody2d.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

// The level camera of the "Game" scene, on "Main Camera". After every other update of the
// frame it puts the camera rig beside the tracked body: a horizontal offset, a height and
// a depth that grows with the zoom. Zoom and offset glide from a start to an end value
// over a duration, so anything in the level can ask for a new framing. It also owns the
// finish-line slow motion and the tilt at cheering spots.
class Camera2DNew : public engine::Component {
 public:
  // x: current horizontal offset (rewritten every frame); z: the rig's base depth from the body.
  glm::vec3 Offset{0.0f, 1.0f, -8.0f};
  // y: extra depth per unit of zoom.
  glm::vec2 SpeedZoomOffset{1.5f, 3.0f};
  // The object that is moved (the rig; usually the camera itself).
  engine::Ref<engine::GameObject> cameraToMove;
  // The followed body: the rider's torso, set by the bike spawner.
  engine::Ref<engine::Rigidbody2D> objectToTrack;
  float ZoomFactor = 0.0f;
  float endValue = 0.0f;
  float durationTime = 2.0f;
  float elapsedTime = 0.0f;
  // Taken from ZoomFactor when the component wakes, so the first glide starts from the
  // zoom the scene was set up with.
  float startValue = 0.0f;
  float OffsetXStarValue = 0.0f;
  float OffsetXEndValue = 0.0f;
  float OffsetY = 0.0f;
  // 4 makes OffsetY ease up to 4 (the cheering-spot framing).
  float targetY = 0.0f;

  // Real-time stamps of the finish slow motion.
  float startSlowMotionTime = 0.0f;
  float endSlowMotionTime = 0.0f;
  bool isFinsihed = false;

  float SlowMotionDuration() const { return slowMotionDuration; }

  // A glide from the current zoom and offset to `EndValue` and the offset parameter
  // `OffsetX` (which lands at OffsetX - 4) over `DurationTime` seconds of game time.
  void ChangeCamera(float EndValue, float DurationTime, float OffsetX);
  // Zoom 0 and offset parameter 0.5 at once; a glide already over stays over, so the
  // revive framing applies on the next frame.
  void Reset();
  // Cheering spot: glide to zoom 1 with offset 2 over 1 s, raise the camera to 4 and tilt
  // it toward pitch +30 / yaw -3 over 0.8 s.
  void SetCameraToRotate();
  // Game time runs at 1 / scale.
  void ChangeTimeScale(float scale);
  // Starts the finish slow motion clock (real time).
  void SetFinish();
  void SetCameraToMove(engine::Transform* target);
  void SetObjectToTrack(engine::Rigidbody2D* body);
  // A jolt of the view that dies away over `seconds` of game time, at most `amplitude`
  // units off the framing. Players who turned screen shake off in the settings get none.
  void Shake(float amplitude, float seconds);
  // Where the current shake has pushed the rig this frame (zero when none).
  glm::vec2 ShakeOffset() const { return shakeOffset_; }

  // The tilt's share of the way to its target rotation: it stops before arriving.
  static constexpr float kTiltEnd = 0.8f;

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Routine Tilt(glm::quat from, glm::quat to);

  // Real seconds of finish slow motion; not a setting.
  float slowMotionDuration = 4.0f;
  engine::RoutineHandle tilt_ = 0;
  bool slowMotionOver_ = false;
  float shakeAmplitude_ = 0.0f;
  float shakeDuration_ = 0.0f;
  float shakeLeft_ = 0.0f;
  glm::vec2 shakeOffset_{0.0f};
};

// Normalised linear blend along the shorter arc; the parameter is clamped to 0..1.
glm::quat NlerpRotation(const glm::quat& a, const glm::quat& b, float t);
