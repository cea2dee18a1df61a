#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class GameObject;
}

// The menu camera (on the camera object itself): it glides between three poses of the
// showroom (the main menu's view, the bike up close, the rider up close) and, resting in
// the menu's view, sways slowly about the showroom's centre between yaw 290° and 315°.
// Runs in LateUpdate, after everything else that moves in the menu. The poses and the
// centre are objects whose transforms give the place.
class MainCameraControl : public engine::Component {
 public:
  bool turnBack = false;
  bool turnDriver = false;
  bool turnMotor = false;
  // Which way the sway is turning (set: the yaw is rising towards 315°).
  bool rotateLeft = false;
  bool rotateMain = false;
  engine::Ref<engine::GameObject> rotationCenter;
  // Degrees per second. Negative in the showroom: turning by −speed raises the yaw.
  float rotationSpeed = -4.0f;
  engine::Ref<engine::GameObject> CameraMotorPoint;
  engine::Ref<engine::GameObject> CameraDriverPoint;
  engine::Ref<engine::GameObject> CameraOriginalPoint;

  // Seconds a glide lasts before the sway may take over again.
  static constexpr float kGlideSeconds = 2.0f;

  void MoveToMotor();
  void MoveToDriver();
  void MoveBack();
  // The deferred ends of the three glides: the glide stops, the sway resumes.
  void TurnMotor();
  void TurnDriver();
  void CanRotateMain();

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  void Glide(const engine::Transform& pose, float k);
  // The trace shows how close the camera came to the pose a glide was for.
  void Arrived(const char* pose, const engine::Ref<engine::GameObject>& target);
};
