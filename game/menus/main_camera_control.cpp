/*
 * Glides the menu camera between three poses and sways it about a centre once a glide has ended.
 * Each Move method raises one glide flag and books the end of that glide by name. LateUpdate reads
 * the flags and closes on the chosen pose until the booked method drops the flag, sets rotateMain
 * and traces how near the camera came.
 */
#include "game/menus/main_camera_control.h"

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/platform/trace.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

void MainCameraControl::Awake() {
  // Invoke finds these by name, so each string must match the one the Move methods pass.
  RegisterMethod("TurnMotor", [this] { TurnMotor(); });
  RegisterMethod("TurnDriver", [this] { TurnDriver(); });
  RegisterMethod("CanRotateMain", [this] { CanRotateMain(); });
}

// A new glide cancels the end of the one before: a quick garage-and-back must not let a
// stale end start the sway halfway through the glide home.
void MainCameraControl::MoveToMotor() {
  CancelInvoke();
  rotateMain = turnBack = turnDriver = false;
  turnMotor = true;
  Invoke("TurnMotor", kGlideSeconds);
}

void MainCameraControl::MoveToDriver() {
  CancelInvoke();
  rotateMain = turnBack = turnMotor = false;
  turnDriver = true;
  Invoke("TurnDriver", kGlideSeconds);
}

void MainCameraControl::MoveBack() {
  CancelInvoke();
  rotateMain = turnMotor = turnDriver = false;
  turnBack = true;
  Invoke("CanRotateMain", kGlideSeconds);
}

void MainCameraControl::TurnMotor() {
  turnMotor = false;
  rotateMain = true;
  Arrived("motor", CameraMotorPoint);
}

void MainCameraControl::TurnDriver() {
  turnDriver = false;
  rotateMain = true;
  Arrived("driver", CameraDriverPoint);
}

void MainCameraControl::CanRotateMain() {
  turnBack = false;
  rotateMain = true;
  Arrived("original", CameraOriginalPoint);
}

void MainCameraControl::Arrived(const char* pose, const engine::Ref<engine::GameObject>& target) {
  const engine::GameObject* go = target.Get();
  if (!go) return;
  const engine::Transform* p = &go->transform();
  const float distance = glm::distance(transform().localPosition(), p->position());
  // q and -q are the same rotation, hence the absolute value; rounding can lift the dot above 1,
  // where acos gives NaN. A dot of 0.9962 reads as about 10 degrees.
  const float dot = std::min(1.0f, std::abs(glm::dot(transform().localRotation(), p->rotation())));
  engine::Trace::Event("menu_camera", {{"pose", pose},
                                       {"distance", distance},
                                       {"degrees", glm::degrees(2.0f * std::acos(dot))}});
}

void MainCameraControl::Glide(const engine::Transform& pose, float k) {
  engine::Transform& t = transform();
  // Each step covers a share of what remains, so the glide slows as it nears. At 60 fps k is about
  // 0.067, and two seconds leave under 0.03% of the distance.
  t.SetLocalPosition(t.localPosition() + (pose.position() - t.localPosition()) * k);
  glm::quat to = pose.rotation();
  // The short way round.
  if (glm::dot(t.localRotation(), to) < 0.0f) to = -to;
  t.SetLocalRotation(glm::normalize(glm::mix(t.localRotation(), to, k)));
}

void MainCameraControl::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  // A frame of a quarter second or longer gives 1, which lands on the pose instead of overshooting
  // it.
  const float k = std::clamp(4.0f * dt, 0.0f, 1.0f);
  const engine::Ref<engine::GameObject>* pose = turnMotor    ? &CameraMotorPoint
                                               : turnDriver ? &CameraDriverPoint
                                               : turnBack   ? &CameraOriginalPoint
                                                            : nullptr;
  if (pose) {
    if (const engine::GameObject* p = pose->Get()) Glide(p->transform(), k);
  }

  float yaw = transform().eulerAngles().y;
  if (rotateMain) {
    if (const engine::GameObject* c = rotationCenter.Get()) {
      const engine::Transform* centre = &c->transform();
      const glm::vec3 up(0.0f, 1.0f, 0.0f);
      if (yaw < 315.0f && rotateLeft) {
        transform().RotateAround(centre->position(), up, -rotationSpeed * dt);
      } else if (yaw > 290.0f && !rotateLeft) {
        transform().RotateAround(centre->position(), up, rotationSpeed * dt);
      }
      yaw = transform().eulerAngles().y;
    }
  }
  // The rising turn ends just past 314 and the falling one just under 290. At 4 degrees a second a
  // 60 fps frame turns about 0.07 degrees, far less than either window, so the yaw cannot jump
  // over one.
  if (yaw > 314.0f && yaw < 316.0f) rotateLeft = false;
  if (yaw > 289.0f && yaw < 290.0f) rotateLeft = true;
}
