#include "game/camera/change_camera_trigger.h"

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/layer_mask.h"
#include "engine/platform/component_registry.h"
#include "game/camera/camera2d_new.h"

void ChangeCameraTrigger::Start() {
  if (engine::GameObject* cam = engine::GameObject::Find("Main Camera")) camera2DNew = cam->GetComponent<Camera2DNew>();
}

void ChangeCameraTrigger::OnTriggerEnter2D(engine::Collider2D& other) {
  if (other.gameObject().layer() != engine::Layers::Player) return;
  Camera2DNew* cam = camera2DNew.Get();
  if (!cam) return;
  // Every collider of the bike and rider turns the camera again: a zone's angle is
  // chosen knowing how many parts of the bike pass through it.
  cam->transform().Rotate(glm::vec3(0.0f, rotationX, 0.0f), engine::Space::Self);
  if (endValue >= 0.0f) cam->ChangeCamera(endValue, durationTime, offsetX);
}

void RegisterCameraComponents(engine::ComponentRegistry& registry) {
  registry.Register<ChangeCameraTrigger>("ChangeCameraTrigger")
      .Field("endValue", &ChangeCameraTrigger::endValue)
      .Field("durationTime", &ChangeCameraTrigger::durationTime)
      .Field("offsetX", &ChangeCameraTrigger::offsetX)
      .Field("rotationX", &ChangeCameraTrigger::rotationX);
}
